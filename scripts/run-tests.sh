#!/usr/bin/env bash
# Runs the tests of one configured preset (dev or asan), under a private X server
# when none is given.
set -euo pipefail
cd "$(dirname "$0")/.."
run=(ctest --preset "${1:?preset}")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
fi
exec "${run[@]}"
