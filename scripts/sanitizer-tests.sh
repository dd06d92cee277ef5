#!/usr/bin/env bash
# Builds the tests with sanitizers and runs them, failing on any finding:
#   1. AddressSanitizer + LeakSanitizer + UndefinedBehaviorSanitizer, the whole test suite
#      (build/asan);
#   2. ThreadSanitizer, the whole test suite, whose stress folder holds the test of the audio
#      thread against the message thread (build/tsan);
#   3. the saved-state fuzzer for a bounded time, when fuzz/run-state-fuzzer.sh exists
#      (build/fuzz, configured as fuzz/CMakeLists.txt describes).
# A finding is a failed test, a sanitizer report, a failed jassert ("JUCE Assertion failure",
# which a Debug build only prints) or a report of JUCE's leak detector.
#
# Environment: MORVANE_JOBS (default: all cores), MORVANE_FUZZ_SECONDS (default 60),
# MORVANE_BUILD_ROOT (where the three build directories go, default build), CC and CXX
# (default clang and clang++).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

jobs="${MORVANE_JOBS:-$(nproc)}"
fuzz_seconds="${MORVANE_FUZZ_SECONDS:-60}"
root="${MORVANE_BUILD_ROOT:-build}"
export CC="${CC:-clang}" CXX="${CXX:-clang++}"

suppressions="$PWD/tests/sanitizers"
findings='JUCE Assertion failure|Leaked objects detected|ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer|SUMMARY: [A-Za-z]*Sanitizer'

# Adds ":suppressions=<file>" when tests/sanitizers holds a file for that sanitizer.
suppression_option() {
    [ -f "$suppressions/$1.supp" ] && echo ":suppressions=$suppressions/$1.supp" || true
}

asan_environment=(
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1$(suppression_option asan)"
    "LSAN_OPTIONS=print_suppressions=0$(suppression_option lsan)"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1$(suppression_option ubsan)"
)
# Without DISPLAY, JUCE's GUI code tries ":0.0"; a test program that initialises the GUI then
# attaches to any X server there (another run's Xvfb, say) and exits from Xlib's error handler
# when that server goes away. A display that cannot exist keeps such programs headless; the
# standalone program's tests give it their own Xvfb's DISPLAY.
headless_display="DISPLAY=/nonexistent/no-x-server:0"

asan_test_environment=(
    "${asan_environment[@]}"
    "$headless_display"
    # JUCE opens libX11 with dlopen and closes it when the GUI shuts down, after which LeakSanitizer
    # no longer sees libX11's own globals and reports the locale and resource tables that they
    # still hold as leaks from an unknown module. Loaded from the start, the library stays mapped.
    "LD_PRELOAD=libX11.so.6"
)
tsan_environment=(
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1$(suppression_option tsan)"
    "$headless_display"
)

timings=()

# Configures and builds one sanitizer build. Test discovery runs the test programs while
# building, so the build gets the sanitizers' environment too.
build() { # dir sanitizers environment...
    local dir=$1 sanitizers=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DMORVANE_BUILD_BENCHMARKS=OFF -DMORVANE_SANITIZERS="$sanitizers"
    env "$@" cmake --build "$dir" -j "$jobs"
}

# Runs every test of a build; the full output goes to <dir>/sanitizer-ctest.log. Fails on a
# failed test and on any finding in that output or in the logs that the tests leave behind
# (programs that the host tests start write their output to files under the build).
run_tests() { # dir environment...
    local dir=$1
    shift
    local log="$dir/sanitizer-ctest.log" stamp="$dir/sanitizer-ctest.stamp" status=0
    touch "$stamp"

    # Generous default limit: sanitizers slow everything down several times.
    env "$@" ctest --test-dir "$dir" -j "$jobs" --timeout 1800 --output-on-failure -V > "$log" 2>&1 || status=$?

    grep -E '^ *[0-9]+/[0-9]+ Test ' "$log" | grep -v ' Passed ' || true
    grep -E 'tests passed|tests failed' "$log" || true

    local found
    found=$( { grep -E "$findings" "$log" || true
               find "$dir/tests" -name '*.log' -newer "$stamp" -exec grep -H -E "$findings" {} + || true; } | head -n 40)

    if [ -n "$found" ]; then
        echo "Findings (full output in $log):"
        echo "$found"
        status=1
    fi

    if [ "$status" -ne 0 ]; then
        echo "FAILED: tests in $dir (full output in $log)"
        exit 1
    fi
}

stage() { # name command...
    local name=$1 start
    shift
    echo "== $name"
    start=$(date +%s)
    "$@"
    timings+=("$(printf '%-44s %4d s' "$name" $(( $(date +%s) - start )))")
    echo "-- ${timings[-1]}"
}

stage "ASan+UBSan+LSan: configure and build" build "$root/asan" "address;undefined" "${asan_environment[@]}" "$headless_display"
stage "ASan+UBSan+LSan: all tests" run_tests "$root/asan" "${asan_test_environment[@]}"

stage "TSan: configure and build" build "$root/tsan" thread "${tsan_environment[@]}"
stage "TSan: all tests" run_tests "$root/tsan" "${tsan_environment[@]}"

if [ -f fuzz/run-state-fuzzer.sh ]; then
    # The configuration that fuzz/CMakeLists.txt asks for: everything instrumented for libFuzzer,
    # ASan and UBSan, optimised, with failed jasserts routed to the logger, where the fuzzer
    # sees them.
    fuzz_flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

    build_fuzzer() {
        cmake -S . -B "$root/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DMORVANE_BUILD_FUZZERS=ON -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_BENCHMARKS=OFF \
            -DCMAKE_C_FLAGS="$fuzz_flags" -DCMAKE_CXX_FLAGS="$fuzz_flags -DJUCE_LOG_ASSERTIONS=1"
        cmake --build "$root/fuzz" --target MorvaneStateFuzzer -j "$jobs"
    }

    stage "State fuzzer: configure and build" build_fuzzer
    stage "State fuzzer: ${fuzz_seconds} s run" fuzz/run-state-fuzzer.sh "$fuzz_seconds" "$root/fuzz/fuzz/MorvaneStateFuzzer"
else
    echo "== State fuzzer: skipped, fuzz/run-state-fuzzer.sh does not exist"
fi

echo "== Sanitizer runs passed (-j $jobs)"
printf '%s\n' "${timings[@]}"
