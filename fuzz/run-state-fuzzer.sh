#!/usr/bin/env bash
# Runs the saved-state fuzzer for a bounded time on a copy of the seed corpus, so that the
# seeds in the repository stay as they are. Fails on any finding: a crash, a sanitizer report,
# a failed check of the fuzzer, a JUCE assertion, a timeout or running out of memory.
#
# Usage: fuzz/run-state-fuzzer.sh [seconds] [path to MorvaneStateFuzzer]
#   seconds   total fuzzing time (default 60)
#   path      the built fuzzer (default build/fuzz/fuzz/MorvaneStateFuzzer in the repository)
# Inputs that caused a finding are kept in the directory that the script prints.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-60}"
fuzzer="${2:-$here/../build/fuzz/fuzz/MorvaneStateFuzzer}"

if [ ! -x "$fuzzer" ]; then
    echo "run-state-fuzzer: no fuzzer at $fuzzer (build the MorvaneStateFuzzer target first)" >&2
    exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/morvane-state-fuzz.XXXXXX")"
mkdir -p "$work/corpus" "$work/findings"
cp "$here/corpus/state/"* "$work/corpus/"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
"$fuzzer" "$work/corpus" \
    -dict="$here/state.dict" \
    -max_total_time="$seconds" \
    -max_len=8192 \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -use_value_profile=1 \
    -print_final_stats=1 \
    -artifact_prefix="$work/findings/" \
    > "$work/fuzzer.log" 2>&1 || status=$?

tail -n 20 "$work/fuzzer.log"

# In a build without JUCE_LOG_ASSERTIONS=1 a JUCE assertion only prints a line. The places left
# out are the ones that StateFuzzer.cpp expects of JUCE's XML code on damaged documents.
assertions="$(grep "^JUCE Assertion failure" "$work/fuzzer.log" \
    | grep -v -E "(juce_XmlElement\.cpp:(66|72|97|103)|juce_CharPointer_UTF8\.h:117)\$" || true)"
if [ -n "$assertions" ]; then
    echo "run-state-fuzzer: a JUCE assertion fired:" >&2
    echo "$assertions" | sort | uniq -c >&2
    status=1
fi

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/findings")" ]; then
    echo "run-state-fuzzer: FAILED (exit $status); log and inputs kept in $work" >&2
    exit 1
fi

rm -rf "$work"
echo "run-state-fuzzer: no findings in ${seconds} s"
