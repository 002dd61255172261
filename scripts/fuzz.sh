#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz, then runs each target for
# SECONDS (default 60) from its seeds in fuzz/seeds/<target>/.
#
# Fails when any target crashes, hangs, leaks, trips a sanitizer or finds a
# broken promise; the input that did it is left in
# build-fuzz/artifacts/<target>/ (replay it with the target's program, then
# minimise it with -minimize_crash=1 and save it under fuzz/regressions/).
#
#   scripts/fuzz.sh [SECONDS]
#   LEXOVA_FUZZ_BUILD_JOBS=N   build with N jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi
build_jobs=${LEXOVA_FUZZ_BUILD_JOBS:-$(nproc)}
build=build-fuzz
targets=(dictionary analyse annotate compiler settings)

echo "== fuzz build (clang, libFuzzer, ASan + UBSan)"
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLEXOVA_FUZZ=ON -DLEXOVA_TESTS=OFF -DLEXOVA_BENCH=OFF -DLEXOVA_GUI=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$build_jobs"

# Scratch files of the targets (dictionaries written per input) on a RAM
# disk when there is one.
scratch=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" )/lexova-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failed=()
for target in "${targets[@]}"; do
    program=$build/fuzz/${target}_fuzz
    corpus=$build/corpus/$target       # inputs found in earlier runs (not committed)
    artifacts=$build/artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$artifacts/")
    if [ -f "fuzz/$target.dict" ]; then options+=(-dict="fuzz/$target.dict"); fi
    echo "== $target: ${seconds}s"
    if ! TMPDIR=$scratch "$program" "${options[@]}" "$corpus" "fuzz/seeds/$target" \
            >"$build/$target.log" 2>&1; then
        failed+=("$target")
        echo "-- $target FAILED; the end of its log ($build/$target.log):"
        tail -n 40 "$build/$target.log"
        echo "-- inputs that did it:"
        ls -l "$artifacts"
    else
        grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/$target.log" || true
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "== fuzzing found faults in: ${failed[*]}" >&2
    exit 1
fi
echo "== fuzzing: no faults in ${#targets[@]} targets, ${seconds}s each"
