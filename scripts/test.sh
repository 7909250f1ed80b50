#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the normal build in build/ and all its tests (CTest);
#   2. the chosen test executables again under AddressSanitizer with
#      UndefinedBehaviorSanitizer (build-asan/) and ThreadSanitizer (build-tsan/);
#   3. the libFuzzer targets, built with clang (build-fuzz/), a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

./scripts/deps.sh

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-5}

# Test executables that also run under the sanitizers (names of tests/ folders,
# as in test_<name>).  A name whose executable does not exist yet is skipped.
ASAN_SUITES=(shell scene framework audio platform_dsound)
TSAN_SUITES=(shell scene audio platform_dsound)

configure() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# The checking builds compile quickly and keep line tables for stack traces.
CHECK_FLAGS=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_C_FLAGS=-O1 -g1" "-DCMAKE_CXX_FLAGS=-O1 -g1")

has_target() {
  # Read the whole list first: grep -q would stop the pipe early, and
  # pipefail would then report the listing's broken pipe as "no target".
  local list
  list=$(ninja -C "$1" -t targets all 2>/dev/null || true)
  grep -q "^$2:" <<<"$list"
}

echo "== build"
configure build
cmake --build build -j "$JOBS"

echo "== tests"
ctest --test-dir build --output-on-failure -j "$JOBS"

run_sanitized() {
  local kind=$1 dir=$2; shift 2
  local suites=("$@") targets=() patterns=()
  configure "$dir" "${CHECK_FLAGS[@]}" -DKX_SANITIZER="$kind" -DKX_BUILD_BENCH=OFF
  for s in "${suites[@]}"; do
    if has_target "$dir" "test_$s"; then
      targets+=("test_$s")
      patterns+=("^$s/")
    fi
  done
  if [ ${#targets[@]} -eq 0 ]; then
    echo "== $kind sanitizer: no chosen test executable exists yet"
    return 0
  fi
  echo "== $kind sanitizer: ${targets[*]}"
  cmake --build "$dir" -j "$JOBS" --target "${targets[@]}"
  local regex
  regex=$(IFS='|'; echo "${patterns[*]}")
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS" -R "$regex"
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/sanitizers/tsan.supp}
run_sanitized address build-asan "${ASAN_SUITES[@]}"
# Mesa's software renderer draws on the calling thread only, so the GL
# library's own worker threads stay out of the race reports.
export LP_NUM_THREADS=0
run_sanitized thread build-tsan "${TSAN_SUITES[@]}"
unset LP_NUM_THREADS

echo "== fuzz targets"
CC=clang CXX=clang++ configure build-fuzz "${CHECK_FLAGS[@]}" -DKX_FUZZ=ON -DKX_BUILD_BENCH=OFF
mapfile -t FUZZERS < <(grep -v '^$' build-fuzz/fuzz-targets.txt || true)
if [ ${#FUZZERS[@]} -eq 0 ]; then
  echo "no fuzz targets yet"
else
  cmake --build build-fuzz -j "$JOBS" --target "${FUZZERS[@]}"
  for f in "${FUZZERS[@]}"; do
    exe=$(find build-fuzz -type f -name "$f" -perm -u+x | head -n1)
    work=$(mktemp -d)
    # Seed corpus: tests/<folder>/fuzz/corpus/<file>/ when it exists.
    seed=$(find tests -type d -path "*/fuzz/corpus/${f##*_}" | head -n1)
    if [ -n "$seed" ]; then cp -r "$seed"/. "$work"/; fi
    echo "-- $f (${FUZZ_SECONDS}s)"
    (cd "$work" && "$ROOT/$exe" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 \
        -print_final_stats=0 "$work" >"$work.log" 2>&1) || { tail -n 60 "$work.log"; exit 1; }
    tail -n 1 "$work.log"
    rm -rf "$work" "$work.log"
  done
fi

echo "== all tests passed"
