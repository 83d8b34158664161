#!/usr/bin/env bash
# End-to-end checks of the Windows programs under Wine, against the Linux
# programs' outputs. Needs a display for the windows (make test-windows runs
# CTest under xvfb-run).
# Usage: run_checks.sh CHECK LINUX_BIN_DIR BREVANTO_EXE SCENARIO_TOOL_EXE PROBE_EXE [SCENARIO_DIR]
#   CHECK: install | large_build | held_file | waiting | errore (BREVANTO_EXE: an installer
#   whose scenario fails the integrity check) | package | damaged_package (SCENARIO_DIR: the
#   scenario folder to package) | authoring_package
set -euo pipefail
check=$1 linux=$2 brevanto_exe=$3 tool_exe=$4 probe=$5 scenario=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Arguments reach a Windows program through the Unix locale's character set.
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Every file of folder $1 must be in folder $2 with the same bytes, and the
# two folders must hold the same names besides the programs.
same_files() {
  local a b
  a=$(cd "$1" && ls -A | grep -v -e '^brevanto$' -e '\.exe$' || true)
  b=$(cd "$2" && ls -A | grep -v -e '^brevanto$' -e '\.exe$' || true)
  [ "$a" = "$b" ] || fail "$1 holds [$a], $2 holds [$b]"
  for f in $a; do cmp "$1/$f" "$2/$f" || fail "$f differs"; done
}

# The Linux installer's six files, for comparison.
reference() {
  mkdir linux
  cp "$linux/brevanto" linux/
  (cd linux && ./brevanto >/dev/null)
  [ "$(ls linux | wc -l)" = 7 ] || fail "the Linux installer did not write six files"
}

install_windows() {
  mkdir -p windows
  cp "$brevanto_exe" windows/
  wine windows/brevanto.exe || fail "brevanto.exe ended with status $?"
}

case "$check" in
  install)
    # Into an empty folder, then over the files of the first run.
    reference
    install_windows
    same_files linux windows
    install_windows
    same_files linux windows
    ;;
  large_build)
    # The largest scenario the format allows, under a name outside ASCII:
    # the same file names and the same bytes on both systems.
    name='Città' code='G1'
    mkdir sources
    "$linux/scenario-tool" generate --dir sources --name "$name" --code "$code" >/dev/null
    cp -r sources linux
    cp -r sources windows
    "$linux/scenario-tool" build --dir linux --name "$name" --code "$code" >/dev/null
    cp "$tool_exe" windows/
    out=$(cd windows && wine scenario-tool.exe build --name "$name" --code "$code") ||
      fail "scenario-tool.exe build ended with status $?"
    [ "$(printf %s "$out" | tr -d '\r')" = ok ] || fail "scenario-tool.exe printed '$out'"
    same_files linux windows
    [ -s "windows/${name}_linea.dat" ] || fail "no geometry file"
    ;;
  held_file)
    # Another program holds the track file open without sharing it: the run
    # stops with the message naming the file, exit status 3, and every file
    # stays whole, the held one as the earlier run wrote it.
    reference
    install_windows
    report=$(wine "$probe" --hold windows/Brevanto_L47100.dat windows/brevanto.exe | tr -d '\r')
    echo "$report"
    grep -qx 'waiting window: brevanto' <<<"$report" || fail "no waiting window labelled Attendere"
    grep -q "^message box: brevanto: cannot replace '.*\\\\Brevanto_L47100.dat': another program holds the file open" \
      <<<"$report" || fail "no message box naming the held file"
    grep -qx 'exit status: 3' <<<"$report" || fail "exit status is not 3"
    same_files linux windows
    ;;
  waiting)
    # Another run holds the folder: the installer waits with its window up,
    # then does its work once the folder is free, and shows no message.
    reference
    mkdir windows
    cp "$brevanto_exe" windows/
    report=$(wine "$probe" --lock windows windows/brevanto.exe | tr -d '\r')
    echo "$report"
    grep -qx 'waiting window: brevanto' <<<"$report" || fail "no waiting window while waiting"
    [ "$(grep -x -e 'waiting window: brevanto' -e 'lock released' <<<"$report" | head -1)" = \
      'waiting window: brevanto' ] || fail "the run did not wait for the folder"
    ! grep -q '^message box' <<<"$report" || fail "a message box for a run that went well"
    grep -qx 'exit status: 0' <<<"$report" || fail "exit status is not 0"
    same_files linux windows
    ;;
  errore)
    # The integrity check fails: " Errore n. 1250" in a message box that the
    # user closes, exit status 1, and no compiled file.
    mkdir windows
    cp "$brevanto_exe" windows/
    report=$(wine "$probe" "windows/$(basename "$brevanto_exe")" | tr -d '\r')
    echo "$report"
    grep -q '^waiting window: ' <<<"$report" || fail "no waiting window labelled Attendere"
    grep -qx 'message box:  Errore n. 1250' <<<"$report" || fail "no message box for 1250"
    grep -qx 'exit status: 1' <<<"$report" || fail "exit status is not 1"
    ! ls windows | grep -q -e '\.dat$' -e '\.sim$' || fail "a compiled file was written"
    ;;
  package)
    # The scenario folder packaged with the Windows installer, by the Linux
    # tool and by the Windows tool beside it: the same file, the stock
    # installer and the same payload as the Linux package; run in an empty
    # folder, it writes the Linux package's six files byte for byte.
    mkdir linux windows tool
    "$linux/scenario-tool" package "$scenario" -o linux/brevanto >/dev/null 2>&1 ||
      fail "the Linux package was not made"
    (cd linux && ./brevanto >/dev/null) || fail "the Linux package ended with status $?"
    "$linux/scenario-tool" package "$scenario" -o windows/package.exe \
      --installer "$brevanto_exe" >/dev/null 2>&1 || fail "the Windows package was not made"
    tail_bytes=$(($(stat -c %s linux/brevanto) - $(stat -c %s "$linux/brevanto")))
    [ "$(stat -c %s windows/package.exe)" = $(($(stat -c %s "$brevanto_exe") + tail_bytes)) ] ||
      fail "the Windows package is not the stock installer and the payload"
    cp "$brevanto_exe" "$tool_exe" tool/
    cp -r "$scenario" tool/scenario
    (cd tool && wine scenario-tool.exe package scenario -o package.exe >/dev/null 2>&1) ||
      fail "scenario-tool.exe package ended with status $?"
    cmp tool/package.exe windows/package.exe || fail "the two tools made different packages"
    wine windows/package.exe || fail "package.exe ended with status $?"
    same_files linux windows
    ;;
  authoring_package)
    # The author's folder as new writes it, packaged with the Windows
    # installer: under Wine it writes the compiled files that the Linux build
    # of the folder makes, and the folder's documents byte for byte.
    mkdir windows
    "$linux/scenario-tool" new --dir author --name Prova --code P1 >/dev/null ||
      fail "new ended with status $?"
    cp -r author built
    "$linux/scenario-tool" build --dir built --name Prova --code P1 >/dev/null ||
      fail "build ended with status $?"
    "$linux/scenario-tool" package --dir author --name Prova --code P1 -o windows/prova.exe \
      --installer "$brevanto_exe" >/dev/null || fail "the Windows package was not made"
    wine windows/prova.exe || fail "prova.exe ended with status $?"
    for f in Prova_linea.dat Prova_P1.sim Prova_P1.dat; do
      cmp built/$f windows/$f || fail "$f differs from the build's"
    done
    for f in Prova_P1_scheda_treno.txt Prova_P1_rallentamenti.txt Prova_P1_note.txt; do
      cmp author/$f windows/$f || fail "$f differs from the folder's"
    done
    [ "$(ls -A windows | wc -l)" = 7 ] || fail "not six files beside the package: $(ls -A windows)"
    ;;
  damaged_package)
    # A package cut short, cut where its program ends, or stripped: the
    # message box, which begins with the package's own name, says it is
    # damaged and why; exit status 3, and nothing is written beside it.
    "$linux/scenario-tool" package "$scenario" -o whole.exe --installer "$brevanto_exe" \
      >/dev/null 2>&1 || fail "the Windows package was not made"
    cut_end='its end is missing: the file was cut or changed'
    missing='its scenario is missing: the file was cut where its program ends, or stripped'
    for damage in cut_short cut_at_program_end stripped; do
      rm -rf windows && mkdir windows
      case $damage in
        cut_short) head -c -100 whole.exe >windows/package.exe; why=$cut_end ;;
        cut_at_program_end)
          head -c "$(stat -c %s "$brevanto_exe")" whole.exe >windows/package.exe; why=$missing ;;
        stripped) x86_64-w64-mingw32-strip -o windows/package.exe whole.exe; why=$missing ;;
      esac
      report=$(wine "$probe" windows/package.exe | tr -d '\r')
      echo "$damage: $report"
      grep -qxF "message box: package: this scenario package is damaged ($why); nothing was installed: download it again" \
        <<<"$report" || fail "$damage: no message box saying the package is damaged"
      grep -qx 'exit status: 3' <<<"$report" || fail "$damage: exit status is not 3"
      [ "$(ls -A windows)" = package.exe ] || fail "$damage: files were written: $(ls -A windows)"
    done
    ;;
  *)
    fail "unknown check $check"
    ;;
esac
echo "$check: ok"
