#!/usr/bin/env bash
# The Windows edition, cross-built here with Debian's mingw-w64 and tested under
# wine64. What it builds from Debian's source packages (libxml2, GoogleTest, Qt)
# goes to a cache outside the clone, each piece kept while its recipe is unchanged:
# a fresh machine pays for Qt (about 20 minutes on 2 cores) once.
#
#   scripts/windows.sh     build into build-windows/, run every test under Wine,
#                          compare the sample school with the Linux edition, run
#                          both editions on one folder, and make the installer
#                          and the zip
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
step() { echo "== $* ($(($(date +%s) - started)) s)"; }

step "Paquetes"
bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 \
  wine64 dpkg-dev autoconf automake libtool ninja-build

cache_base=${XDG_CACHE_HOME:-$HOME/.cache}/transtesmora-windows
# A piece's cache folder is named after its recipe and the cross toolchain.
piece() {
  local key
  key=$(cat "scripts/windows/$1.sh" cmake/mingw-w64.cmake | sha256sum | cut -c1-12)
  echo "$cache_base/$1-$key"
}
libxml2=$(piece libxml2)
googletest=$(piece googletest)
qt=$(piece qt)

# Pieces of an older recipe are not used again.
for old in "$cache_base"/libxml2-* "$cache_base"/googletest-* "$cache_base"/qt-*; do
  case "$old" in "$libxml2" | "$googletest" | "$qt") ;; *) rm -rf "$old" ;; esac
done

step "libxml2"
bash scripts/windows/libxml2.sh "$libxml2"
step "GoogleTest"
bash scripts/windows/googletest.sh "$googletest"
step "Qt"
bash scripts/windows/qt.sh "$qt"
# CLI11 is header-only; the cross compiler sees its headers, and only those.
mkdir -p "$cache_base/cli11/include"
ln -sfn /usr/include/CLI "$cache_base/cli11/include/CLI"

export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$cache_base/wineprefix}
if [ ! -d "$WINEPREFIX" ]; then
  step "Prefijo de Wine"
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
fi

step "Compilación"
# CMake keeps what it found the last time: a piece rebuilt elsewhere calls for a
# fresh configuration.
if [ "$(cat build-windows/piezas.txt 2>/dev/null)" != "$libxml2 $googletest $qt" ]; then
  rm -f build-windows/CMakeCache.txt
fi
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTT_BUILD_BENCH=OFF -DTT_BUILD_APP=ON \
  -DTT_LIBXML2_STATIC=ON \
  -DLIBXML2_INCLUDE_DIR="$libxml2/libxml2/include/libxml2" \
  -DLIBXML2_LIBRARY="$libxml2/libxml2/lib/libxml2.a" \
  -DGTest_DIR="$googletest/googletest/lib/cmake/GTest" \
  -DTT_QT_PREFIX="$qt/qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DTT_CLI11_INCLUDE_DIR="$cache_base/cli11/include" >/dev/null
echo "$libxml2 $googletest $qt" >build-windows/piezas.txt
cmake --build build-windows -j"$(nproc)"

step "Bibliotecas de los programas"
bash scripts/windows/check-dlls.sh build-windows/bin/transtesmora.exe \
  build-windows/bin/TransTesmoraPlanif.exe

step "Pruebas bajo Wine"
# The layering probes only compile; they run with the Linux build.
# The host-mode test makes real windows: Wine needs an X server for them.
xvfb-run -a ctest --test-dir build-windows --output-on-failure -j2 -E "Layering"

step "La muestra en las dos ediciones"
# The Linux edition's batch tool, timetable stand-in and folder claimer, built if
# the Linux tests have not built them already.
linux_targets=(transtesmora tempolix-simulado tt_folder_claimer)
if [ ! -x build/bin/transtesmora ] || [ ! -x build/bin/tempolix-simulado ]; then
  bash scripts/install-deps.sh
  cmake --preset dev >/dev/null
  cmake --build build -j"$(nproc)" --target "${linux_targets[@]}" senematerias
fi
cmake --build build -j"$(nproc)" --target "${linux_targets[@]}" >/dev/null
bash scripts/windows/compare-sample.sh build/bin build-windows/bin

step "Las dos ediciones en una carpeta"
bash scripts/windows/both-editions.sh build/bin build-windows/bin

step "Instalador y zip"
version=$(sed -n 's/^project(transtesmora VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
bash scripts/windows/package.sh build-windows/bin "$version" build-windows/paquetes
step "El instalador bajo Wine"
bash scripts/windows/test-installer.sh build-windows/paquetes "$version"

step "Hecho: build-windows/bin y build-windows/paquetes"
