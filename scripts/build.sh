#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything in build/
# (the "dev" preset). TT_WERROR=ON turns warnings into errors, as CI does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
options=(-DTT_WERROR="${TT_WERROR:-OFF}")
# A compiler cache outside the clone only speeds a later build; none is needed.
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset dev "${options[@]}" >/dev/null
cmake --build --preset dev -j"$(nproc)"
