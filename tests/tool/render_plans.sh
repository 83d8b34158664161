#!/bin/sh
# The plans of the installed scenario and of the longest generated line,
# whole and in part, render to PNG pictures 1600 pixels wide; they are kept in
# OUT_DIR for a person to look at.
# usage: render_plans.sh INSTALLER SCENARIO_TOOL SCENARIO_DIR OUT_DIR
set -eu
installer=$1
tool=$2
scenario=$3
out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/embedded" "$work/large"

name=$(sed -n 1p "$scenario/identity.txt" | tr -d '\r')
code=$(sed -n 2p "$scenario/identity.txt" | tr -d '\r')
cp "$installer" "$work/embedded/installer"
(cd "$work/embedded" && ./installer >/dev/null)
"$tool" plan --dir "$work/embedded" --name "$name" --code "$code" -o "$work/embedded.svg"

"$tool" generate --dir "$work/large" --name Grande --code G1 >/dev/null
"$tool" build --dir "$work/large" --name Grande --code G1 >/dev/null
"$tool" plan --dir "$work/large" --name Grande --code G1 -o "$work/large.svg"
"$tool" plan --dir "$work/large" --name Grande --code G1 --from 500 --to 520 -o "$work/large-500-520.svg"

for svg in "$work"/*.svg; do
  png="$out/$(basename "$svg" .svg).png"
  rsvg-convert "$svg" -o "$png"
  # An 8-byte signature, then the IHDR chunk whose first field is the width.
  signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
  width=$(od -An -tu1 -j16 -N4 "$png" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  [ "$signature" = "89504e470d0a1a0a" ] || { echo "$png is no PNG picture" >&2; exit 1; }
  [ "$width" = 1600 ] || { echo "$png is $width pixels wide, not 1600" >&2; exit 1; }
  echo "$png: $(wc -c <"$png") bytes"
done
