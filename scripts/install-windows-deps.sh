#!/bin/sh
# Installs what the Windows build and its tests under Wine need: the 32-bit
# MinGW-w64 cross compiler (POSIX threads), zip, and Wine with its 32-bit
# side (after adding the i386 architecture). Safe to run again.
set -eu
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
PACKAGES="g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686 make zip unzip \
  wine wine32:i386 dpkg-dev"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update
fi
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
$SUDO apt-get -o DPkg::Lock::Timeout=600 update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $missing
