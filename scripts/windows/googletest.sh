#!/usr/bin/env bash
# GoogleTest for the Windows edition, from the sources Debian installs.
#   scripts/windows/googletest.sh CACHE
set -euo pipefail
cache=$1
[ -f "$cache/googletest/lib/libgtest.a" ] && exit 0
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S /usr/src/googletest -B "$work" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$cache/googletest" \
  -Dgtest_disable_pthreads=OFF >/dev/null
cmake --build "$work" -j"$(nproc)" >/dev/null
cmake --install "$work" >/dev/null
