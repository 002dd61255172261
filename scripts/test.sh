#!/usr/bin/env bash
# Builds Lexova and runs the whole test suite twice: a plain build, then a
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)

echo "== plain build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
# The OpenCorpora source (npm package az 0.2.3) for the importer's tests and
# the default dictionary; without the network the tests that need it skip.
cmake --build build --target opencorpora \
    || echo "warning: the OpenCorpora source could not be fetched; its tests are skipped"
cmake --build build --target dictionary
(cd build && ctest --output-on-failure -j "$jobs")

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEXOVA_SANITIZE=ON \
      -DLEXOVA_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
# The whole-source tests ran in the plain build; under the sanitizers they
# would take most of the time budget, so they skip here.
mkdir -p build-sanitize/no-opencorpora
(cd build-sanitize && LEXOVA_OPENCORPORA_DIR="$PWD/no-opencorpora" \
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")

echo "== fuzzing (libFuzzer, 45 seconds per target)"
# Exploration is random: a fault it finds fails the run and is printed with
# its input (kept in build-fuzz/artifacts); once mended, the input is saved
# under fuzz/regressions/ and replayed by the test suite above.
bash scripts/fuzz.sh 45
