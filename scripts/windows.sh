#!/usr/bin/env bash
# The Windows edition, cross-built here with Debian's mingw-w64 and tested under
# wine64. What it builds from Debian's source packages (libxml2, GoogleTest) goes
# to a cache outside the clone, kept while the recipe below is unchanged.
#
#   scripts/windows.sh          build into build-windows/ and run the tests under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 dpkg-dev \
  autoconf automake libtool

cache_base=${XDG_CACHE_HOME:-$HOME/.cache}/transtesmora-windows
recipe=$(cat scripts/windows.sh scripts/windows/*.sh cmake/mingw-w64.cmake | sha256sum | cut -c1-12)
cache=$cache_base/$recipe
mkdir -p "$cache"

bash scripts/windows/libxml2.sh "$cache"
bash scripts/windows/googletest.sh "$cache"
# CLI11 is header-only; the cross compiler sees its headers, and only those.
mkdir -p "$cache/cli11/include"
ln -sfn /usr/include/CLI "$cache/cli11/include/CLI"

export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$cache_base/wineprefix}
[ -d "$WINEPREFIX" ] || /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTT_BUILD_APP=OFF -DTT_BUILD_BENCH=OFF \
  -DTT_LIBXML2_STATIC=ON \
  -DLIBXML2_INCLUDE_DIR="$cache/libxml2/include/libxml2" \
  -DLIBXML2_LIBRARY="$cache/libxml2/lib/libxml2.a" \
  -DGTest_DIR="$cache/googletest/lib/cmake/GTest" \
  -DTT_CLI11_INCLUDE_DIR="$cache/cli11/include" >/dev/null
cmake --build build-windows -j"$(nproc)"
ctest --test-dir build-windows --output-on-failure -j2 -E "Layering|KillTest"
