#!/bin/sh
# Runs Neovim headless as the language server's client (tests/lsp/neovim_test.lua)
# on a copy of a scenario with a mistyped keyword and a signal missing its last value.
# Neovim starts the server by the recipe the documentation gives for init.lua,
# with the tool under test first on the PATH.
# Usage: neovim_test.sh SCENARIO_TOOL SCENARIO_DIR
set -eu
tool=$1
scenario=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/brevanto-nvim-XXXXXX)
trap 'rm -rf "$work"' EXIT

cp "$scenario/linea.txt" "$work/Prova_linea.txt"
# Line 23 holds the signal at 2300 m, line 24 the one at 3400 m.
sed -e 's/^segnale,    2300,/segnal,    2300,/' \
    -e 's/^\(segnale,    3400,.*\), 255$/\1/' "$scenario/treno.txt" > "$work/Prova_P1-.txt"

# The recipe: the Lua block of the documentation that starts scenario-tool.
config=$(mktemp -d /tmp/brevanto-nvim-config-XXXXXX)
trap 'rm -rf "$work" "$config"' EXIT
for doc in "$here/../../README.md" "$here"/../../docs/*.md; do
  awk '/^```lua$/ { block = ""; inside = 1; next }
       /^```$/ { if (inside && block ~ /scenario-tool/) { printf "%s", block; found = 1; exit } inside = 0; next }
       inside { block = block $0 "\n" }
       END { exit !found }' "$doc" >"$config/init.lua" && break
done
[ -s "$config/init.lua" ] || { echo "no Neovim recipe found in the documentation"; exit 1; }

bin=$(mktemp -d /tmp/brevanto-nvim-bin-XXXXXX)
trap 'rm -rf "$work" "$config" "$bin"' EXIT
ln -s "$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")" "$bin/scenario-tool"

cd "$work"
nvim --version | head -1
PATH="$bin:$PATH" SCENARIO_WORK=$work timeout 120 \
  nvim --headless -u "$config/init.lua" -i NONE -n -c "luafile $here/neovim_test.lua" >"$work/nvim.log" 2>&1 \
  || { cat "$work/nvim.log"; exit 1; }
cat "$work/nvim.log"
# Nothing may have been written next to the sources.
[ "$(ls "$work" | tr '\n' ' ')" = "Prova_P1-.txt Prova_linea.txt nvim.log " ] \
  || { echo "files written: $(ls "$work")"; exit 1; }
