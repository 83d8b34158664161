#!/bin/sh
# The plan of the installed scenario is well-formed XML and names every station.
# usage: check_svg.sh INSTALLER SCENARIO_TOOL SCENARIO_DIR
set -eu
installer=$1
tool=$2
scenario=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

name=$(sed -n 1p "$scenario/identity.txt" | tr -d '\r')
code=$(sed -n 2p "$scenario/identity.txt" | tr -d '\r')
cp "$installer" "$work/installer"
(cd "$work" && ./installer >/dev/null)
"$tool" plan --dir "$work" --name "$name" --code "$code" -o "$work/plan.svg"

if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$work/plan.svg"
elif command -v python3 >/dev/null 2>&1; then
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/plan.svg"
else
  echo "no XML parser to check the SVG with: install libxml2-utils (xmllint)" >&2
  exit 1
fi

# Station names are the 17th value of the service description's station lines.
stations=$(awk -F, '/^[ \t]*stazione[ \t]*,/ { print $18 }' "$scenario/treno.txt" |
  sed 's/^[ \t]*//; s/[ \t\r]*$//; s/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g; s/"/\&quot;/g' | sed "s/'/\\&apos;/g")
[ -n "$stations" ] || { echo "no stations found in $scenario/treno.txt" >&2; exit 1; }
echo "$stations" | while IFS= read -r station; do
  grep -qF ">$station</text>" "$work/plan.svg" || { echo "plan lacks station '$station'" >&2; exit 1; }
done
echo "plan.svg is well-formed and names $(echo "$stations" | wc -l) stations"
