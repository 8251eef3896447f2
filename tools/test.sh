#!/usr/bin/env bash
# Set up, build and run every test; then build and run the whole suite once
# more with AddressSanitizer and UndefinedBehaviorSanitizer; then run every
# fuzz target for a few seconds. Window tests run on a virtual display (Xvfb)
# started here.
set -euo pipefail
# Golden files are compared, never rewritten, in a test run.
unset KESTRELGEN_UPDATE_GOLDEN
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

# The display keeps running when its last client goes (-noreset): a server
# that resets then drops a connection that comes in during the reset, and
# the window tests' clients come and go all the time.
run_suite() {
  local dir=$1
  shift
  "$root/tools/build.sh" "$dir" "$@"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j2 --timeout 600
}

# The Windows build (tools/windows.sh: its packages, GLib from Debian's
# source packages, kept in build/windows, and the zip), which the plain
# suite's Wine tests run; there its absence is a failure, not a skip.
"$root/tools/windows.sh" all
export KESTRELGEN_REQUIRE_WINDOWS=1
run_suite "$root/build"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build-sanitize" -DKESTRELGEN_SANITIZE=ON
# A short pass of every fuzz target (clang with libFuzzer), a few seconds
# each, from the repository's seeds and findings with a fixed random seed, so
# that a commit passes or fails it alike on every machine. Longer searches
# with new seeds: tools/fuzz.sh SECONDS.
FUZZ_SEED=${KESTRELGEN_FUZZ_SEED:-1} FUZZ_FRESH=1 "$root/tools/fuzz.sh" "${KESTRELGEN_FUZZ_SECONDS:-5}"
echo "All tests passed (plain and sanitized builds, short fuzz pass)."
