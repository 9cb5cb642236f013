#!/bin/sh
# The Windows stage: builds the Windows package (scripts/build-windows.sh) and
# runs adeduze-cli.exe under Wine against both builds of the virtual phone,
# gbp.dll in stdcall and in cdecl (and the stdcall one with decorated export
# names). Every command runs three times, with the Windows program, with the
# Linux one (build/bin, built beforehand) on libgbp.so, and with the Linux one
# on the same gbp.dll through the bridge (adeduze-gbp-host.exe under Wine),
# each on its own copy of the same demo phone; their exit statuses, outputs,
# the files they write and the bytes left in the phone folders must match.
# Then the bridge's faults: a library that ends its process mid-call, one
# missing a function, one that is not there, and no Wine on the PATH; and the
# window's full refresh and upload through the bridge.
# ADEDUZE_SKIP_WINDOWS_BUILD=1 reuses the Windows build already made.
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"
start="$(date +%s)"
[ "${ADEDUZE_SKIP_WINDOWS_BUILD:-}" = 1 ] || ./scripts/build-windows.sh
[ -x build/bin/adeduze-cli ] && [ -f build/bin/libgbp.so ] && [ -x build/bin/app_window_tests ] || {
  echo "Build the Linux programs first (cmake --build --preset default)." >&2
  exit 1
}

scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$scratch"; }
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -p 60 2>/dev/null || true # kept running between the many short runs

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Inputs taken from the demo phone: a UFIF 2.0 program, a UFIF 2.1 program,
# a UFIF2 library; and a PRG3 library definition text.
./build/bin/adeduze-demo-phone "$scratch/demo" >/dev/null
inputs="$scratch/inputs"
mkdir -p "$inputs"
cp "$scratch/demo/COM1/nvm/18-9" "$inputs/snake.prg"
cp "$scratch/demo/COM1/nvm/18-10" "$inputs/calc.prg"
cp "$scratch/demo/COM1/nvm/2-10" "$inputs/ufif2.lib"
printf 'RELEASE=3\n00A01234 first\n# comment\n' > "$inputs/lib.txt"
printf '[Manager]\nCOM-Port=0\n' > "$inputs/settings.INI"

# run SIDE ARGS...: one command on one side, in that side's work folder,
# with the settings file $settings.
settings=settings.INI
run() {
  side="$1"; shift
  dir="$scratch/$side"
  set +e
  if [ "$side" = linux ]; then
    (cd "$dir/work" && GBP_PHONE_DIR="$dir/phone" "$root/build/bin/adeduze-cli" -s "$settings" "$@" \
      >"$dir/out" 2>"$dir/err" </dev/null)
  elif [ "$side" = bridge ]; then
    (cd "$dir/work" && GBP_PHONE_DIR="Z:$dir/phone" "$dir/bin/adeduze-cli" -s "$settings" \
      --dll "$dir/bin/gbp.dll" "$@" >"$dir/out" 2>"$dir/err" </dev/null)
  else
    (cd "$dir/work" && GBP_PHONE_DIR="Z:$dir/phone" wine "$dir/bin/adeduze-cli.exe" -s "$settings" "$@" \
      >"$dir/out" 2>"$dir/err" </dev/null)
  fi
  echo $? >"$dir/status"
  set -e
  tr -d '\r' <"$dir/out" >"$dir/out.txt"
  tr -d '\r' <"$dir/err" >"$dir/err.txt"
}

# same ARGS...: runs every side and compares what they answered.
same() {
  for side in $sides; do
    run "$side" "$@"
    [ "$side" = linux ] && continue
    for what in status out.txt err.txt; do
      if ! cmp -s "$scratch/linux/$what" "$scratch/$side/$what"; then
        fail "$convention, $side: '$*': $what differs"
        diff "$scratch/linux/$what" "$scratch/$side/$what" | head -n 10 >&2 || true
      fi
    done
  done
  if [ "$(cat "$scratch/linux/status")" != 0 ]; then
    fail "$convention: '$*' ended with status $(cat "$scratch/linux/status")"
    head -n 5 "$scratch/linux/err.txt" >&2
  fi
}

sides="linux windows bridge"
for convention in stdcall cdecl decorated; do
  rm -rf "$scratch/linux" "$scratch/windows" "$scratch/bridge"
  for side in $sides; do
    mkdir -p "$scratch/$side/bin" "$scratch/$side/work"
    cp -r "$scratch/demo" "$scratch/$side/phone"
    cp "$inputs"/* "$scratch/$side/work/"
  done
  cp build-win32/bin/adeduze-cli.exe "$scratch/windows/bin/"
  case "$convention" in
    stdcall) dll=build-win32/bin/gbp.dll ;;
    cdecl) dll=build-win32/bin/cdecl/gbp.dll ;;
    decorated) dll=build-win32/bin/decorated/gbp.dll ;;
  esac
  cp "$dll" "$scratch/windows/bin/gbp.dll"
  cp "$dll" "$scratch/bridge/bin/gbp.dll"
  cp build/bin/adeduze-cli build-win32/bin/adeduze-gbp-host.exe "$scratch/bridge/bin/"

  same --json list
  same upload 18-16 snake.prg --convert --firmware 4
  same upload 18-21 calc.prg --lzo
  same download 18-17 tetris.bin
  same clear 18-10
  same convert 18-9 --firmware 2
  same --json prefs
  same prefs-set --menu all --library 2-17 --autorun 18-9
  same prefs
  same --yes ufif2-lib ufif2.lib
  same prg3-lib lib.txt
  same backup saved
  same clear 18-9
  same --yes restore saved
  same diff saved
  same --json list

  # The backups are equal but for the time they were made.
  for side in $sides; do
    grep -v '"created":' "$scratch/$side/work/saved/manifest.json" >"$scratch/$side/manifest.txt"
    rm "$scratch/$side/work/saved/manifest.json"
  done
  for side in windows bridge; do
    diff -r "$scratch/linux/phone" "$scratch/$side/phone" >/dev/null ||
      fail "$convention, $side: the phone folders differ: $(diff -rq "$scratch/linux/phone" "$scratch/$side/phone" | head -n 5)"
    for file in tetris.bin temp.prg; do
      cmp -s "$scratch/linux/work/$file" "$scratch/$side/work/$file" ||
        fail "$convention, $side: $file differs"
    done
    cmp -s "$scratch/linux/manifest.txt" "$scratch/$side/manifest.txt" ||
      fail "$convention, $side: the backup manifests differ"
    diff -r "$scratch/linux/work/saved" "$scratch/$side/work/saved" >/dev/null ||
      fail "$convention, $side: the backed-up slots differ"
  done
  echo "Wine, $convention gbp.dll, directly and through the bridge: done"
done

# Names outside ASCII, on the last round's sides: a backup folder, a
# settings file and a downloaded file named in Cyrillic reach the disk under
# the same UTF-8 names on every side, and the backup reads back whole. (Wine
# maps file names and arguments through the locale, a UTF-8 one here as on a
# person's system.)
convention="Cyrillic names"
for side in $sides; do
  cp "$scratch/$side/work/settings.INI" "$scratch/$side/work/настройки.INI"
done
settings=настройки.INI
export LC_ALL=C.UTF-8
same backup тест
same diff тест
same restore тест --dry-run
same download 18-17 тетрис.bin
same download 18-17 plain.bin
settings=settings.INI
for side in $sides; do
  work="$scratch/$side/work"
  [ -f "$work/тест/manifest.json" ] || fail "$side: no folder тест with manifest.json: $(ls "$work" | tr '\n' ' ')"
  cmp -s "$work/тетрис.bin" "$work/plain.bin" || fail "$side: тетрис.bin does not hold the slot"
  [ "$(ls -a "$scratch/linux/work")" = "$(ls -a "$work")" ] ||
    fail "$side: the work folder holds other names than on Linux: $(ls -a "$work" | tr '\n' ' ')"
done
unset LC_ALL
echo "Cyrillic names: done"

# On Windows the recovery records of the conversions above are kept in
# %LOCALAPPDATA%/adeduze/recovery (emptied again once each write-back took),
# not under the work folder.
ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local/adeduze/recovery >/dev/null 2>&1 ||
  fail "no recovery folder in the prefix's %LOCALAPPDATA%: $(ls -a "$scratch/windows/work" | tr '\n' ' ')"

# Where the Windows program reads its settings: from
# %APPDATA%\adeduze\adeduze.INI when installed in Program Files (whose
# folder Wine lets anyone write), else beside adeduze-cli.exe. The file meant
# names port 2 (COM-Port=1), the other one port 1, and only COM2 answers.
appdata="$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming)"
installed="$WINEPREFIX/drive_c/Program Files/adeduze"
carried="$scratch/carried"
mkdir -p "$appdata/adeduze" "$installed" "$carried" "$scratch/com2"
cp -r "$scratch/demo/COM1" "$scratch/com2/COM2"
for dir in "$installed" "$carried"; do
  cp build-win32/bin/adeduze-cli.exe build-win32/bin/gbp.dll "$dir/"
done
for case in "$installed:0:1" "$carried:1:0"; do
  dir="${case%%:*}"; rest="${case#*:}"
  printf '[Manager]\nCOM-Port=%s\n' "${rest%:*}" >"$dir/adeduze.INI"
  printf '[Manager]\nCOM-Port=%s\n' "${rest#*:}" >"$appdata/adeduze/adeduze.INI"
  (cd "$scratch" && GBP_PHONE_DIR="Z:$scratch/com2" wine "$dir/adeduze-cli.exe" list \
    >/dev/null 2>"$scratch/settings.err" </dev/null) ||
    fail "$dir: the wrong settings file was read: $(head -n 2 "$scratch/settings.err")"
done
echo "Settings places: done"

# The bridge's faults, with the Linux program and the host of the last round.
# expect STATUS TEXT COMMAND...: the run ends with STATUS and its stderr
# holds TEXT.
bridge="$scratch/bridge/bin"
expect() {
  want_status="$1"; want_text="$2"; shift 2
  set +e
  (cd "$scratch/bridge/work" && "$@" >"$scratch/fault.out" 2>"$scratch/fault.err" </dev/null)
  status=$?
  set -e
  [ "$status" = "$want_status" ] || fail "'$*': exit status $status, not $want_status"
  [ -z "$want_text" ] || grep -qF -- "$want_text" "$scratch/fault.err" ||
    fail "'$*': no '$want_text' in: $(head -n 3 "$scratch/fault.err")"
}
cp build-win32/bin/standin/standin_exiting.dll build-win32/bin/standin/standin_noread.dll "$bridge/"
# A library that ends its process mid-call: the call fails, the command
# fails, and nothing is reported as done.
for call in InitGBPMode GetNVMFileSize ReadNVMFile; do
  ADEDUZE_STANDIN_EXIT_AT=$call expect 1 "ERROR" "$bridge/adeduze-cli" -p 1 \
    --dll "$bridge/standin_exiting.dll" download 18-9 crashed.bin
  [ ! -e "$scratch/bridge/work/crashed.bin" ] || fail "host ended at $call: crashed.bin written"
done
ADEDUZE_STANDIN_EXIT_AT=WriteNVMFile expect 1 "ERROR" "$bridge/adeduze-cli" -p 1 \
  --dll "$bridge/standin_exiting.dll" upload 18-9 snake.prg --no-convert
# Ending at EndGBPMode comes after the slot was read whole: the download is
# whole, as with a library whose EndGBPMode fails.
for call in none EndGBPMode; do
  rm -f "$scratch/bridge/work/whole.bin"
  ADEDUZE_STANDIN_EXIT_AT=$call expect 0 "" "$bridge/adeduze-cli" -p 1 \
    --dll "$bridge/standin_exiting.dll" download 18-9 whole.bin
  [ "$(od -An -tx1 -v "$scratch/bridge/work/whole.bin" 2>/dev/null | tr -d ' \n')" = \
    "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a" ] || fail "host ended at $call: the slot did not come whole"
done
expect 3 "standin_noread.dll: the library does not export ReadNVMFile" \
  "$bridge/adeduze-cli" --dll "$bridge/standin_noread.dll" list
expect 3 "ERROR: $bridge/missing.dll: " "$bridge/adeduze-cli" --dll "$bridge/missing.dll" list
expect 3 "ERROR: Wine is not installed: install the packages wine and wine32 to use a Windows gbp.dll" \
  env PATH=/nonexistent "$bridge/adeduze-cli" --dll "$bridge/gbp.dll" list
echo "Bridge faults: done"

# The window through the bridge: a full refresh and an upload, with the host
# beside the test program for the length of the run.
cp build-win32/bin/adeduze-gbp-host.exe build/bin/
for dll in build-win32/bin/gbp.dll build-win32/bin/cdecl/gbp.dll; do
  ADEDUZE_TEST_GBP_DLL="$root/$dll" QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$scratch/data" \
    ./build/bin/app_window_tests --gtest_filter='RealWindowTest.ThroughTheBridge*' \
    >"$scratch/window.log" 2>&1 && grep -q "\[  PASSED  \] 1 test" "$scratch/window.log" ||
    { fail "the window through the bridge on $dll"; tail -n 20 "$scratch/window.log" >&2; }
done
rm -f build/bin/adeduze-gbp-host.exe
echo "Window through the bridge: done"

# Without gbp.dll beside it (nor on the PATH) the program cannot start.
mkdir -p "$scratch/nodll"
cp build-win32/bin/adeduze-cli.exe "$scratch/nodll/"
set +e
(cd "$scratch/nodll" && wine ./adeduze-cli.exe list >/dev/null 2>"$scratch/nodll/err")
status=$?
set -e
[ "$status" = 3 ] || fail "without gbp.dll: exit status $status, not 3"
grep -q "Unable to open GPB.DLL" "$scratch/nodll/err" || fail "without gbp.dll: no 'Unable to open GPB.DLL'"

echo "Windows stage: $(($(date +%s) - start)) s; adeduze-cli.exe $(stat -c %s build-win32/bin/adeduze-cli.exe) bytes"
[ "$failures" = 0 ] || { echo "$failures Windows check(s) failed" >&2; exit 1; }
echo "Windows stage passed"
