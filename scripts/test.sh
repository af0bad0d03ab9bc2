#!/usr/bin/env bash
# Builds the project and runs every test. GUI tests need an X server for the
# host-mode test: when none is given, xvfb-run starts a private one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
run=(ctest --test-dir build --output-on-failure -j2)
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
  "${run[@]}"
fi
