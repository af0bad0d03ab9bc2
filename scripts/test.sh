#!/usr/bin/env bash
# Builds the project and runs every test. GUI tests need an X server for the
# host-mode test: when none is given, xvfb-run starts a private one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec bash scripts/run-tests.sh dev
