#!/usr/bin/env bash
# Peak memory and time of `lexova annotate` on inputs of hostile shapes, one
# thread and `--jobs 2`; each must stay under 100 MB however large it is:
#
#   scripts/bench-memory.sh [options]
#
#   --build DIR    Release build directory (default: build-release)
#   --dict DIR     dictionary directory (default: the build's default
#                  dictionary, built when missing)
#   --line MB      the single line's size (default 100)
#   --prose MB     the prose's size (default 200)
#   --no-build     measure the build as it is
#   -j N           build jobs (default 2)
#
# The inputs are made from the texts in ../shared/corpus in a temporary
# folder (under $TMPDIR or /tmp) and deleted at the end:
#   one line       the prose with its line breaks made blanks, no line break at all
#   prose          the texts over and over
#   one word       a letter over and over, no blank or punctuation at all
#   zero bytes     what /dev/zero gives, one line
#   hyphen chain   4 MB of lines "а-", each the first part of a word broken at its end
# and the prose is also annotated with --format jsonl, and with the largest
# --jobs and --chunk-size the command takes (on its first 20 MB).
#
# Peak memory is the resident set of the process (GNU time's maximum RSS);
# "cpu" is user + system time. Outputs go to /dev/null.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=build-release
dict=""
line_mb=100
prose_mb=200
do_build=1
jobs=2

fail() {
    echo "bench-memory: $*" >&2
    exit 1
}

while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --dict) dict=$2; shift 2 ;;
        --line) line_mb=$2; shift 2 ;;
        --prose) prose_mb=$2; shift 2 ;;
        --no-build) do_build=0; shift ;;
        -j) jobs=$2; shift 2 ;;
        -h|--help) sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) fail "unknown option $1 (see --help)" ;;
    esac
done
[[ $line_mb =~ ^[1-9][0-9]*$ ]] || fail "--line takes a whole number of megabytes"
[[ $prose_mb =~ ^[1-9][0-9]*$ ]] || fail "--prose takes a whole number of megabytes"
[ -x /usr/bin/time ] || fail "GNU time is missing (scripts/install-deps.sh installs it)"
corpus_files=("$root"/../shared/corpus/*.txt)
[ -f "${corpus_files[0]}" ] || fail "no texts in $root/../shared/corpus"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lexova-memory.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

if [ "$do_build" = 1 ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXOVA_GUI=OFF \
          -DLEXOVA_TESTS=OFF >/dev/null
    cmake --build "$build" --target lexova -j "$jobs"
fi
lexova="$build/lexova"
[ -x "$lexova" ] || fail "no program at $lexova (build it, or drop --no-build)"
if [ -z "$dict" ]; then
    dict="$build/dictionary"
    if [ ! -f "$dict/manifest.txt" ]; then
        echo "== building the default dictionary (a few minutes the first time)"
        cmake --build "$build" --target dictionary -j "$jobs"
    fi
fi
[ -f "$dict/manifest.txt" ] || fail "no dictionary in $dict"

# Writes $2 megabytes of the texts, over and over, to $1.
prose() {
    local out=$1 target=$(($2 * 1024 * 1024))
    : >"$out"
    while [ "$(stat -c %s "$out")" -lt "$target" ]; do cat "${corpus_files[@]}" >>"$out"; done
    truncate -s "$target" "$out"
}

# Annotates with the given options under GNU time; prints
# "wall cpu maxrss_kb status".
timed() {
    local status=0
    /usr/bin/time -f '%e %U %S %M' -o "$scratch/time" \
        "$lexova" annotate --dict "$dict" --quiet --stdout "$@" >/dev/null 2>"$scratch/err" ||
        status=$?
    awk -v s="$status" '{ printf "%s %.2f %s %s\n", $1, $2 + $3, $4, s }' "$scratch/time"
}

worst_kb=0
# Measures one input with the given options and prints its line.
measure() {
    local label=$1 file=$2; shift 2
    local wall cpu kb status mb
    read -r wall cpu kb status < <(timed "$@" "$file")
    [ "$status" = 0 ] || fail "$label: lexova failed ($status): $(head -c 300 "$scratch/err")"
    mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.0f", b / 1048576 }')
    [ "$kb" -gt "$worst_kb" ] && worst_kb=$kb
    printf '%-34s %4s MB: %7s s, cpu %7s s, %4d MB peak\n' "$label" "$mb" "$wall" "$cpu" \
        $((kb / 1024))
}

echo "== generating the inputs in $scratch"
prose "$scratch/prose.txt" "$prose_mb"
head -c $((line_mb * 1024 * 1024)) "$scratch/prose.txt" | tr '\r\n' '  ' >"$scratch/line.txt"
yes жжжжжжжж | tr -d '\n' | head -c $((line_mb * 1024 * 1024)) >"$scratch/word.txt" || true
head -c $((line_mb * 1024 * 1024)) /dev/zero >"$scratch/zero.txt"
yes а- | head -n $((1024 * 1024)) >"$scratch/hyphens.txt" || true
head -c $((20 * 1024 * 1024)) "$scratch/prose.txt" >"$scratch/prose20.txt"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo
echo "machine:  $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "dict:     $dict"
echo
for j in 1 2; do
    measure "one line, --jobs $j" "$scratch/line.txt" --jobs "$j"
    measure "prose, --jobs $j" "$scratch/prose.txt" --jobs "$j"
    measure "one word, --jobs $j" "$scratch/word.txt" --jobs "$j"
    measure "zero bytes, --jobs $j" "$scratch/zero.txt" --jobs "$j"
    measure "hyphen chain, --jobs $j" "$scratch/hyphens.txt" --jobs "$j"
    measure "one line, --format jsonl, --jobs $j" "$scratch/line.txt" --jobs "$j" --format jsonl
done
measure "prose, --format jsonl, --jobs 2" "$scratch/prose.txt" --jobs 2 --format jsonl
measure "prose, --jobs 16" "$scratch/prose20.txt" --jobs 16
measure "prose, --format jsonl, --jobs 16" "$scratch/prose20.txt" --jobs 16 --format jsonl
measure "prose, --jobs 2 --chunk-size 1048576" "$scratch/prose20.txt" --jobs 2 --chunk-size 1048576
echo
echo "highest peak: $((worst_kb / 1024)) MB"
echo "load:     $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
