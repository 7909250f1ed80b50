#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, printing
# the wall time of each stage and a total at the end:
#   1. the normal build in build/ and all its tests (CTest);
#   2. one clang build in build-asan/ with AddressSanitizer and
#      UndefinedBehaviorSanitizer: the chosen test executables and every
#      libFuzzer target, linked with the same library objects; the tests run,
#      then each fuzz target a few seconds from its seed corpus (and its
#      keyword dictionary, corpus/<target>.dict), each result line giving the
#      target's inputs a second;
#   3. the chosen test executables under ThreadSanitizer (build-tsan/), which
#      compiles only what they need.
# The checking builds (2 and 3) are unity builds.  ccache stays in its default
# folder, so a machine that is kept between runs reuses it.
#
#   JOBS=2 ./scripts/test.sh       parallel jobs (default: every core)
#   FUZZ_SECONDS=60 ./scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-5}
# Paths inside this clone are hashed relative to it, so another clone of the
# same sources hits the same cache entries.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT}

# Test executables that also run under the sanitizers (names of tests/ folders,
# as in test_<name>).  A name whose executable does not exist yet is skipped.
# "name:Suites" runs only the test suites of test_<name> that the extended
# regular expression Suites matches.  Under ThreadSanitizer a process per case
# is too dear for every suite, and a suite that starts no second thread has
# nothing to show it: the scene framework and the plug-in engine run only
# their suites that start threads (loading threads, the main-thread checks,
# the clocks, web requests, fonts rendered from two threads).  The engine's
# and the adventure's thread cases have executables of their own (the
# *_threads folders), so that this build compiles only them.  The game's
# start-up on the sample set runs there on the normal build's game folder, and
# under AddressSanitizer the short end-to-end runs (start-up and menus) do.
ASAN_SUITES=(shell scene framework framework_threads audio platform_dsound adventure adventure_threads match3 match3_threads service
             "adventure_e2e:(EndToEndTest|StartupEndToEndTest|MenusEndToEndTest|MenusSecondStartEndToEndTest)")
TSAN_SUITES=(shell audio platform_dsound
             "scene:(ResourceManagerTest|DecodeAheadTest|ResourceFiles|ButtonTest|Clocks|ItemLeaks)"
             "framework_threads:(ThreadTest|LoadingThreadTest|AssetManagerTest|WebUpdaterTest|TrackerFixture|FrameworkWiring|FontTest|AppScriptThreads|AppScriptConnect|SoundsAheadTest|SplashSheetsAhead)"
             "adventure_threads:(LoadingThreadsTest)" "adventure_e2e:(StartupEndToEndTest)" match3_threads service)

# ---- stage times ------------------------------------------------------------
STAGE_NAMES=()
STAGE_TIMES=()
CURRENT_STAGE=""
STAGE_START=""
RUN_START=$EPOCHREALTIME
SUMMARY_DIR=$(mktemp -d)

seconds_since() {
  awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'
}

stage() {
  end_stage
  CURRENT_STAGE=$1
  STAGE_START=$EPOCHREALTIME
  echo "== $CURRENT_STAGE"
}

end_stage() {
  if [ -n "$CURRENT_STAGE" ]; then
    local t
    t=$(seconds_since "$STAGE_START")
    STAGE_NAMES+=("$CURRENT_STAGE")
    STAGE_TIMES+=("$t")
    echo "-- $CURRENT_STAGE: ${t} s"
    CURRENT_STAGE=""
  fi
}

# Runs at every exit: the table of stage times, then the test summaries, so
# that the last lines of the log say how the run went.
report() {
  local rc=$?
  local failed=$CURRENT_STAGE
  if declare -F stop_behind >/dev/null; then stop_behind; fi
  end_stage
  echo
  echo "== stage times (JOBS=$JOBS, wall seconds)"
  local i
  for i in "${!STAGE_NAMES[@]}"; do
    printf '  %-28s %8s\n' "${STAGE_NAMES[$i]}" "${STAGE_TIMES[$i]}"
  done
  printf '  %-28s %8s\n' "total" "$(seconds_since "$RUN_START")"
  if [ "$rc" -ne 0 ]; then
    echo "== FAILED in stage: ${failed:-setup} (exit $rc)"
  else
    echo "== all tests passed"
  fi
  # The test summaries last, the normal build's at the very end.
  local f
  for f in "$SUMMARY_DIR"/*.log; do
    [ -e "$f" ] || continue
    echo "== summary of $(basename "$f" .log | sed 's/^[0-9]*-//'):"
    grep -E '^([0-9]+% tests passed|Total Test time|The following tests FAILED|[[:space:]]+[0-9]+ - )' "$f" || true
  done
  rm -rf "$SUMMARY_DIR"
  exit "$rc"
}
trap report EXIT
# A stopped run reports itself as failed, not as passed.
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs ctest with the given arguments; its output is kept for the summary
# (named <order>-<name>.log: the checking runs first, the normal run last).
run_ctest() {
  local name=$1 order=$2; shift 2
  ctest "$@" --output-on-failure -j "$JOBS" | tee "$SUMMARY_DIR/$order-$name.log"
}

configure() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# The checking builds compile quickly, several files at a time, and keep
# line tables for stack traces.  The test executables' own files compile at
# -O0 there too: instrumented, they cost two and a half times as much at -O1
# and run no faster (the code under test keeps -O1).
CHECK_FLAGS=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_C_FLAGS=-O1 -g1" "-DCMAKE_CXX_FLAGS=-O1 -g1"
             -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=24 -DKX_BUILD_BENCH=OFF
             -DKX_TEST_COMPILE_OPTIONS=-O0)

has_target() {
  # Read the whole list first: grep -q would stop the pipe early, and
  # pipefail would then report the listing's broken pipe as "no target".
  local list
  list=$(ninja -C "$1" -t targets all 2>/dev/null || true)
  grep -q "^$2:" <<<"$list"
}

# Sets TARGETS and REGEX to the chosen suites that build-dir $1 has.
chosen_suites() {
  local dir=$1; shift
  local s patterns=()
  TARGETS=()
  for s in "$@"; do
    local name=${s%%:*} suites=""
    [ "$name" != "$s" ] && suites=${s#*:}
    if has_target "$dir" "test_$name"; then
      TARGETS+=("test_$name")
      if [ -n "$suites" ]; then
        patterns+=("^$name/$suites([./]|\$)")
      else
        patterns+=("^$name/")
      fi
    fi
  done
  REGEX=$(IFS='|'; echo "${patterns[*]}")
}

# ---- 1. dependencies and the normal build -----------------------------------
stage "dependencies"
./scripts/deps.sh

stage "configure build"
# The normal build is a unity build too (it halves the compile work of the
# growing folders); developers' own builds compile file by file.  Units of 24
# files cost a fifth less than CMake's 8: the headers are parsed less often.
configure build -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=24

stage "build"
cmake --build build -j "$JOBS"

# ---- benchmarks, once each --------------------------------------------------
# Every benchmark of the normal build runs once, briefly, each in a process of
# its own (BENCH_JOBS at a time, so that one benchmark's set-up never meets
# another's), on a virtual X server of the stage's own for those that draw in
# a window.  Their timings are not judged here: a benchmark that cannot reach
# what it measures (its SkipWithError, "ERROR OCCURRED"), that matches
# nothing or that fails fails the run.  Debian's Google Benchmark 1.7 takes
# the minimum time as a plain number of seconds.
BENCH_MIN_TIME=${BENCH_MIN_TIME:-0.01}
# The benchmarks run beside the tests: the tests' stage ends on its longest
# runs (the playthrough) with most cores idle, and the benchmarks take them.
BENCH_JOBS=${BENCH_JOBS:-$(( (JOBS + 1) / 2 ))}

bench_one() {
  local exe=$1 name=$2 log filter
  log=$(mktemp)
  filter="^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$name")\$"
  # Each benchmark picks its own video driver (x11 for the one in a window).
  if env -u SDL_VIDEODRIVER DISPLAY="$BENCH_DISPLAY" \
       "$exe" --benchmark_filter="$filter" --benchmark_min_time="$BENCH_MIN_TIME" >"$log" 2>&1 &&
     grep -q "^$(sed 's/[][\.*^$]/\\&/g' <<<"$name") " "$log" && ! grep -q 'ERROR OCCURRED' "$log"; then
    rm -f "$log"
  else
    echo "-- $(basename "$exe") $name FAILED:"
    tail -n 30 "$log"
    rm -f "$log"
    return 1
  fi
}

run_benchmarks() {
  BENCHES=()
  for exe in build/bench/bench_*; do
    # The mixing benchmark's peer is a program it runs, not a benchmark.
    [ -x "$exe" ] && [ -f "$exe" ] && [[ "$exe" != *_peer ]] && BENCHES+=("$exe")
  done
  if [ ${#BENCHES[@]} -eq 0 ]; then
    echo "no benchmarks built"
    return 0
  else
    xlog=$(mktemp)
    Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$xlog" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$xlog" ] && break; sleep 0.1; done
    bench_failed=0
    if [ ! -s "$xlog" ]; then
      echo "the virtual X server did not start"
      bench_failed=1
    else
      BENCH_DISPLAY=":$(head -n 1 "$xlog")"
      pids=()
      count=0
      for exe in "${BENCHES[@]}"; do
        mapfile -t names < <("$exe" --benchmark_list_tests 2>/dev/null || true)
        if [ ${#names[@]} -eq 0 ]; then
          echo "-- $(basename "$exe") lists no benchmark"
          bench_failed=1
        fi
        for name in "${names[@]}"; do
          # A new one starts as soon as any of the running ones ends.
          if [ ${#pids[@]} -ge "$BENCH_JOBS" ]; then
            wait -n -p done_pid "${pids[@]}" || bench_failed=1
            for i in "${!pids[@]}"; do [ "${pids[$i]}" = "$done_pid" ] && unset 'pids[i]'; done
            pids=("${pids[@]}")
          fi
          bench_one "$exe" "$name" &
          pids+=($!)
          count=$((count + 1))
        done
      done
      for pid in "${pids[@]}"; do wait "$pid" || bench_failed=1; done
      echo "$count benchmarks of ${#BENCHES[@]} executables run"
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -f "$xlog"
    return "$bench_failed"
  fi
}


# ---- the checking builds' configuration --------------------------------------
# intercept_tls_get_addr=0: clang 14's runtime reads a dynamic TLS block whose
# start falls 16 bytes into a page as an old glibc's block with a header, takes
# two words before it as an address and a length, and LeakSanitizer's tracer
# then dies on them at exit ("Tracer caught signal 11") now and then, with no
# leak to report.  Without the interception the tracer still scans every
# thread's static TLS and stack.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Blocks that system libraries keep for the process's life (tests/sanitizers/lsan.supp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/tests/sanitizers/lsan.supp}

stage "configure build-asan"
CC=clang CXX=clang++ configure build-asan "${CHECK_FLAGS[@]}" -DKX_SANITIZER=address -DKX_FUZZ=ON \
  -DKX_SAMPLE_GAME_DIR="$ROOT/build/game"
chosen_suites build-asan "${ASAN_SUITES[@]}"
ASAN_TARGETS=("${TARGETS[@]}")
ASAN_REGEX=$REGEX
# Lines "<target>\t<executable>\t<seed corpus folder>".
mapfile -t FUZZ_LINES < <(grep -v '^$' build-asan/fuzz-targets.txt || true)
FUZZERS=()
for line in "${FUZZ_LINES[@]}"; do FUZZERS+=("${line%%$'\t'*}"); done

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/sanitizers/tsan.supp}

stage "configure build-tsan"
# One process per test case here: in a long-lived process the GL library's
# compiler takes more locks than ThreadSanitizer's deadlock detector can hold.
configure build-tsan "${CHECK_FLAGS[@]}" -DKX_SANITIZER=thread -DKX_TEST_EACH_CASE=ON \
  -DKX_SAMPLE_GAME_DIR="$ROOT/build/game"
chosen_suites build-tsan "${TSAN_SUITES[@]}"
TSAN_TARGETS=("${TARGETS[@]}")
TSAN_REGEX=$REGEX

# Both checking builds are configured now and compile behind the normal tests
# at the lowest priority: the tests' stage ends on a few long runs with most
# cores idle, and the compilers take those cores without slowing the tests.
# Once the tests are over the background build is stopped and each build goes
# on in its own stage at normal priority, from what is already compiled.
BEHIND_LOG=$(mktemp)
behind_cmd="true"
if [ $((${#ASAN_TARGETS[@]} + ${#FUZZERS[@]})) -gt 0 ]; then
  behind_cmd+=" && cmake --build build-asan -j $JOBS --target ${ASAN_TARGETS[*]} ${FUZZERS[*]}"
fi
if [ ${#TSAN_TARGETS[@]} -gt 0 ]; then
  behind_cmd+=" && cmake --build build-tsan -j $JOBS --target ${TSAN_TARGETS[*]}"
fi
# A process group of its own (job control), so that stopping it stops every
# compiler it started.  Not a session of its own: the scheduler shares the
# processor between sessions first, and its low priority would then count
# only within its own session, against the tests' full share.
set -m
nice -n 19 bash -c "$behind_cmd" >"$BEHIND_LOG" 2>&1 &
behind_pid=$!
set +m
stop_behind() {
  if [ -n "${behind_pid:-}" ]; then
    kill -TERM -- "-$behind_pid" 2>/dev/null || true
    wait "$behind_pid" 2>/dev/null || true
    behind_pid=""
  fi
  rm -f "$BEHIND_LOG"
}

stage "tests and benchmarks (once each)"
BENCH_LOG=$(mktemp)
run_benchmarks >"$BENCH_LOG" 2>&1 &
bench_pid=$!
tests_rc=0
run_ctest tests 9 --test-dir build || tests_rc=$?
bench_rc=0
wait "$bench_pid" || bench_rc=$?
echo "== benchmarks (once each)"
cat "$BENCH_LOG"
rm -f "$BENCH_LOG"
stop_behind
if [ "$tests_rc" -ne 0 ]; then exit "$tests_rc"; fi
if [ "$bench_rc" -ne 0 ]; then
  echo "a benchmark failed"
  exit 1
fi

# ---- 2. AddressSanitizer + UndefinedBehaviorSanitizer, and fuzzing ----------
stage "build-asan"
TARGETS=("${ASAN_TARGETS[@]}")
REGEX=$ASAN_REGEX
if [ $((${#TARGETS[@]} + ${#FUZZERS[@]})) -gt 0 ]; then
  echo "building ${TARGETS[*]} ${FUZZERS[*]}"
  cmake --build build-asan -j "$JOBS" --target "${TARGETS[@]}" "${FUZZERS[@]}"
fi

stage "tests address+undefined"
if [ ${#TARGETS[@]} -eq 0 ]; then
  echo "no chosen test executable exists yet"
else
  # Mesa's software renderer draws on the calling thread only: LeakSanitizer's
  # end-of-run stop of every thread can crash on its worker threads.
  LP_NUM_THREADS=0 run_ctest tests-asan 1 --test-dir build-asan -R "$REGEX"
fi

# The inputs a second of a fuzz run, from libFuzzer's closing line "Done
# <runs> runs in <seconds> second(s)" ("?" when the log has none).
fuzz_rate() {
  awk '/^Done [0-9]+ runs in [0-9]+ second/ { r = $2; s = $5 }
       END { if (r == "") print "?"; else printf "%d", r / (s > 0 ? s : 1) }' "$1"
}

# Each target runs FUZZ_SECONDS from a copy of its seed corpus (the fuzzer
# adds what it finds to the copy), JOBS targets at a time.  Each result line
# gives the target's inputs a second, so a slow target shows.
#
# While fuzzing, AddressSanitizer keeps no stack of each allocation and
# release (malloc_context_size=0): recording them took a fifth of the time
# of the readers that allocate most, and every error is still found.  An
# input that fails (libFuzzer keeps it beside the corpus as crash-* or
# leak-*) is then run once more with the stacks, so that its report says
# where the memory came from and where it went.
fuzz_one() {
  local target=$1 exe=$2 seed=$3 work dict="" failed
  work=$(mktemp -d)
  if [ -d "$seed" ]; then cp -r "$seed"/. "$work"/; fi
  # A dictionary of the format's keywords sits beside the seed folder.
  if [ -f "$seed.dict" ]; then dict="-dict=$seed.dict"; fi
  if (cd "$work" && ASAN_OPTIONS="$ASAN_OPTIONS:malloc_context_size=0" "$exe" -max_total_time="$FUZZ_SECONDS" \
        -rss_limit_mb=2048 -print_final_stats=0 $dict "$work" >"$work.log" 2>&1); then
    printf -- '-- %-40s %8s inputs/s  %s\n' "$target" "$(fuzz_rate "$work.log")" "$(tail -n 1 "$work.log")"
    rm -rf "$work" "$work.log"
  else
    echo "-- $target FAILED ($(fuzz_rate "$work.log") inputs/s):"
    tail -n 60 "$work.log"
    for failed in "$work"/crash-* "$work"/leak-*; do
      [ -f "$failed" ] || continue
      echo "-- $target: the failing input once more, with the allocations' stacks:"
      (cd "$work" && "$exe" -rss_limit_mb=2048 "$failed" 2>&1 | tail -n 80)
      break
    done
    rm -rf "$work" "$work.log"
    return 1
  fi
}

stage "fuzz (${FUZZ_SECONDS} s each)"
if [ ${#FUZZ_LINES[@]} -eq 0 ]; then
  echo "no fuzz targets yet"
else
  pids=()
  fuzz_failed=0
  for line in "${FUZZ_LINES[@]}"; do
    if [ ${#pids[@]} -ge "$JOBS" ]; then
      wait "${pids[0]}" || fuzz_failed=1
      pids=("${pids[@]:1}")
    fi
    IFS=$'\t' read -r name exe seed <<<"$line"
    fuzz_one "$name" "$exe" "$seed" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || fuzz_failed=1; done
  if [ "$fuzz_failed" -ne 0 ]; then
    echo "a fuzz target failed"
    exit 1
  fi
fi

# ---- 3. ThreadSanitizer -----------------------------------------------------
stage "build-tsan"
TARGETS=("${TSAN_TARGETS[@]}")
REGEX=$TSAN_REGEX
if [ ${#TARGETS[@]} -gt 0 ]; then
  echo "building ${TARGETS[*]}"
  cmake --build build-tsan -j "$JOBS" --target "${TARGETS[@]}"
fi

stage "tests thread"
if [ ${#TARGETS[@]} -eq 0 ]; then
  echo "no chosen test executable exists yet"
else
  # Mesa's software renderer draws on the calling thread only, so the GL
  # library's own worker threads stay out of the race reports.
  LP_NUM_THREADS=0 run_ctest tests-tsan 2 --test-dir build-tsan -R "$REGEX"
fi

end_stage
