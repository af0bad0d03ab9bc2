#!/usr/bin/env bash
# The whole test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the "asan" preset, in build-asan/): a memory error or
# undefined behaviour anywhere a test reaches stops that test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
options=()
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset asan "${options[@]}" >/dev/null
cmake --build --preset asan -j"$(nproc)"
exec bash scripts/run-tests.sh asan
