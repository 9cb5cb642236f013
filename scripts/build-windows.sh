#!/bin/sh
# Builds adeduze-cli.exe and gbp.dll for 32-bit Windows and packs
# build-win32/adeduze-cli-win32.zip: the program, the stdcall gbp.dll as a
# demo phone, a README and the licences.
#
# liblzo2 for Windows is built from Debian's own source package, fetched with
# apt-get source through a temporary source list on the mirror the machine
# already uses; CLI11 and nlohmann-json are header-only and taken from the
# machine's packages.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-windows-deps.sh
root="$(pwd)"
deps="$root/build-win32-deps"
host=i686-w64-mingw32
jobs="$(nproc)"

if [ ! -f "$deps/lib/liblzo2.a" ]; then
  work="$(mktemp -d)"
  mkdir -p "$work/lists/partial"
  uri="$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)"
  [ -n "$uri" ] || uri="$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list)"
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  echo "deb-src $uri $suite main" > "$work/src.list"
  apt_src="-o Dir::Etc::SourceList=$work/src.list -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists=$work/lists"
  apt-get $apt_src update
  (cd "$work" && apt-get $apt_src source lzo2)
  src="$(find "$work" -maxdepth 1 -type d -name 'lzo2-*' | head -n 1)"
  (cd "$src" && ./configure --host="$host" --prefix="$deps" --enable-static --disable-shared \
      CC="$host-gcc-posix" CFLAGS="-O2" >/dev/null &&
    make -j"$jobs" >/dev/null && make install >/dev/null)
  mkdir -p "$deps/share/licences"
  cp "$src/COPYING" "$deps/share/licences/lzo2-COPYING.txt"
  rm -rf "$work"
fi

# The header-only libraries, with package files that point at their own
# include folder only (not the build machine's /usr/include).
for pkg in CLI11:CLI11::CLI11:CLI nlohmann_json:nlohmann_json::nlohmann_json:nlohmann; do
  name="${pkg%%:*}"; rest="${pkg#*:}"; target="${rest%:*}"; headers="${rest##*:}"
  mkdir -p "$deps/include" "$deps/lib/cmake/$name"
  rm -rf "$deps/include/$headers"
  cp -r "/usr/include/$headers" "$deps/include/$headers"
  cat > "$deps/lib/cmake/$name/${name}Config.cmake" <<CONFIG
if(NOT TARGET $target)
  add_library($target INTERFACE IMPORTED)
  set_target_properties($target PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$deps/include")
endif()
CONFIG
done

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" --target adeduze-cli gbp gbp_cdecl gbp_decorated \
  adeduze-gbp-host standin_exiting standin_noread

stage="$root/build-win32/package/adeduze-cli-win32"
rm -rf "$stage" "$root/build-win32/adeduze-cli-win32.zip"
mkdir -p "$stage/licences"
cp build-win32/bin/adeduze-cli.exe build-win32/bin/gbp.dll "$stage/"
cp scripts/windows/README.txt "$stage/README.txt"
cp "$deps/share/licences/lzo2-COPYING.txt" "$stage/licences/"
cp /usr/share/doc/libcli11-dev/copyright "$stage/licences/CLI11-copyright.txt"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$stage/licences/nlohmann-json-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64-runtime-copyright.txt"
(cd "$root/build-win32/package" && zip -qr -X "$root/build-win32/adeduze-cli-win32.zip" adeduze-cli-win32)
ls -l build-win32/bin/adeduze-cli.exe build-win32/adeduze-cli-win32.zip
