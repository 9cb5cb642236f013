#!/bin/sh
# The Windows stage: builds the Windows package (scripts/build-windows.sh) and
# runs adeduze-cli.exe under Wine against both builds of the virtual phone,
# gbp.dll in stdcall and in cdecl. Every command runs twice, once with the
# Windows program and once with the Linux one (build/bin, built beforehand),
# each on its own copy of the same demo phone; their exit statuses, outputs,
# the files they write and the bytes left in the phone folders must match.
# ADEDUZE_SKIP_WINDOWS_BUILD=1 reuses the Windows build already made.
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"
start="$(date +%s)"
[ "${ADEDUZE_SKIP_WINDOWS_BUILD:-}" = 1 ] || ./scripts/build-windows.sh
[ -x build/bin/adeduze-cli ] && [ -f build/bin/libgbp.so ] || {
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

# run SIDE ARGS...: one command on one side, in that side's work folder.
run() {
  side="$1"; shift
  dir="$scratch/$side"
  set +e
  if [ "$side" = linux ]; then
    (cd "$dir/work" && GBP_PHONE_DIR="$dir/phone" "$root/build/bin/adeduze-cli" -s settings.INI "$@" \
      >"$dir/out" 2>"$dir/err" </dev/null)
  else
    (cd "$dir/work" && GBP_PHONE_DIR="Z:$dir/phone" wine "$dir/bin/adeduze-cli.exe" -s settings.INI "$@" \
      >"$dir/out" 2>"$dir/err" </dev/null)
  fi
  echo $? >"$dir/status"
  set -e
  tr -d '\r' <"$dir/out" >"$dir/out.txt"
  tr -d '\r' <"$dir/err" >"$dir/err.txt"
}

# same ARGS...: runs both sides and compares what they answered.
same() {
  run linux "$@"
  run windows "$@"
  for what in status out.txt err.txt; do
    if ! cmp -s "$scratch/linux/$what" "$scratch/windows/$what"; then
      fail "$convention: '$*': $what differs"
      diff "$scratch/linux/$what" "$scratch/windows/$what" | head -n 10 >&2 || true
    fi
  done
  if [ "$(cat "$scratch/linux/status")" != 0 ]; then
    fail "$convention: '$*' ended with status $(cat "$scratch/linux/status")"
    head -n 5 "$scratch/linux/err.txt" >&2
  fi
}

for convention in stdcall cdecl; do
  rm -rf "$scratch/linux" "$scratch/windows"
  for side in linux windows; do
    mkdir -p "$scratch/$side/bin" "$scratch/$side/work"
    cp -r "$scratch/demo" "$scratch/$side/phone"
    cp "$inputs"/* "$scratch/$side/work/"
  done
  cp build-win32/bin/adeduze-cli.exe "$scratch/windows/bin/"
  if [ "$convention" = stdcall ]; then
    cp build-win32/bin/gbp.dll "$scratch/windows/bin/"
  else
    cp build-win32/bin/cdecl/gbp.dll "$scratch/windows/bin/"
  fi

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

  diff -r "$scratch/linux/phone" "$scratch/windows/phone" >/dev/null ||
    fail "$convention: the phone folders differ: $(diff -rq "$scratch/linux/phone" "$scratch/windows/phone" | head -n 5)"
  for file in tetris.bin temp.prg; do
    cmp -s "$scratch/linux/work/$file" "$scratch/windows/work/$file" ||
      fail "$convention: $file differs"
  done
  # The backups are equal but for the time they were made.
  for side in linux windows; do
    grep -v '"created":' "$scratch/$side/work/saved/manifest.json" >"$scratch/$side/manifest.txt"
    rm "$scratch/$side/work/saved/manifest.json"
  done
  cmp -s "$scratch/linux/manifest.txt" "$scratch/windows/manifest.txt" ||
    fail "$convention: the backup manifests differ"
  diff -r "$scratch/linux/work/saved" "$scratch/windows/work/saved" >/dev/null ||
    fail "$convention: the backed-up slots differ"
  echo "Wine, $convention gbp.dll: done"
done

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
