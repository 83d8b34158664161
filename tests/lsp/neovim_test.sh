#!/bin/sh
# Runs Neovim headless as the language server's client (tests/lsp/neovim_test.lua)
# on a copy of a scenario with a mistyped keyword and a signal missing its last value.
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

cd "$work"
SCENARIO_TOOL=$tool SCENARIO_WORK=$work timeout 120 \
  nvim --headless -u NONE -i NONE -n -c "luafile $here/neovim_test.lua" >"$work/nvim.log" 2>&1 \
  || { cat "$work/nvim.log"; exit 1; }
cat "$work/nvim.log"
# Nothing may have been written next to the sources.
[ "$(ls "$work" | tr '\n' ' ')" = "Prova_P1-.txt Prova_linea.txt nvim.log " ] \
  || { echo "files written: $(ls "$work")"; exit 1; }
