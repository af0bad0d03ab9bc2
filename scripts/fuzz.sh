#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset, in build-fuzz/) and runs each one for
# a bounded time from its seeds in fuzz/corpus/. Any crash, leak, timeout or
# sanitizer report fails the script; the input that caused it is left in
# build-fuzz/fuzz-artifacts/<target>/.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(dbf_reader document import export)

# clang-14 with its runtime libraries (libFuzzer, the sanitizers).
bash scripts/install-deps.sh clang libclang-rt-14-dev

options=()
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset fuzz "${options[@]}" >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus, so that the seeds in the tree stay as made.
  work=build-fuzz/fuzz-corpus/$target
  artifacts=build-fuzz/fuzz-artifacts/$target
  rm -rf "$work" "$artifacts"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$target: ${seconds} s"
  if build-fuzz/bin/fuzz_"$target" -max_total_time="$seconds" -timeout=60 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" fuzz/corpus/"$target" \
      >"build-fuzz/fuzz_$target.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "build-fuzz/fuzz_$target.log" || true
  else
    tail -n 60 "build-fuzz/fuzz_$target.log"
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "Fallan: ${failed[*]} (entradas en build-fuzz/fuzz-artifacts/)" >&2
  exit 1
fi
