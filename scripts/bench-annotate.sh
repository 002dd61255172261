#!/usr/bin/env bash
# Speed and memory of `lexova annotate` on a novel (the text format, one and
# two threads; --best, the reading chosen in context; --guess, guessing by
# analogy; the JSON Lines and CoNLL-U formats, which guess, on one thread),
# side by side with the peer annotator (npm
# package az 0.2.3 through ../shared/tools/az_annotate.js):
#
#   scripts/bench-annotate.sh [options]
#
#   --build DIR       Release build directory (default: build-release)
#   --dict DIR        dictionary directory (default: the build's default
#                     dictionary, built when missing)
#   --text FILE       the text (default: ../shared/corpus/war_and_peace.txt)
#   --repeat N        runs of each lexova measurement; the best is shown (default 3)
#   --peer-repeat N   runs of the peer (default 1; 0 leaves the peer out)
#   --az DIR          the peer's package folder (default: installed with npm
#                     into ~/.cache/lexova-bench when missing)
#   --big [MB]        also annotate a generated text of MB megabytes (default
#                     200) in one run and show that memory stays flat
#   --memory          instead of all that, the peak memory and time of inputs
#                     of hostile shapes (see below); each must stay under 100 MB
#   --line MB         --memory: the single line's size (default 100)
#   --prose MB        --memory: the prose's size (default 200)
#   --no-build        measure the build as it is
#   -j N              build jobs (default 2)
#
# --memory makes its inputs from the texts in ../shared/corpus in a temporary
# folder (deleted at the end) and annotates each with one thread and --jobs 2:
#   one line       the prose with its line breaks made blanks: no line break at all
#   prose          the texts over and over
#   one word       a letter over and over, no blank or punctuation at all
#   zero bytes     what /dev/zero gives, one line
#   hyphen chain   4 MB of lines "а-", each the first part of a word broken at its end
# and also the line and the prose with --format jsonl, and 20 MB of the prose
# with the largest --jobs and --chunk-size the command takes. Peak memory is
# the process's maximum resident set (GNU time); outputs go to /dev/null.
#
# Every figure is a wall-clock time unless marked "cpu" (user + system time
# of the process); the machine's load average is printed with the figures,
# since other work on the machine slows wall-clock times. Words are the word,
# number and unknown-word lines of each tool's output (punctuation lines not
# counted), so both tools are measured on the same kind of count.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=build-release
dict=""
text="$root/../shared/corpus/war_and_peace.txt"
repeat=3
peer_repeat=1
az=""
big_mb=0
memory=0
line_mb=100
prose_mb=200
do_build=1
jobs=2

fail() {
    echo "bench-annotate: $*" >&2
    exit 1
}

while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --dict) dict=$2; shift 2 ;;
        --text) text=$2; shift 2 ;;
        --repeat) repeat=$2; shift 2 ;;
        --peer-repeat) peer_repeat=$2; shift 2 ;;
        --az) az=$2; shift 2 ;;
        --big)
            big_mb=200
            if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then big_mb=$2; shift; fi
            shift ;;
        --memory) memory=1; shift ;;
        --line) line_mb=$2; shift 2 ;;
        --prose) prose_mb=$2; shift 2 ;;
        --no-build) do_build=0; shift ;;
        -j) jobs=$2; shift 2 ;;
        -h|--help) sed -n '2,40p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) fail "unknown option $1 (see --help)" ;;
    esac
done
[[ $repeat =~ ^[1-9][0-9]*$ ]] || fail "--repeat takes a whole number from 1"
[[ $peer_repeat =~ ^[0-9]+$ ]] || fail "--peer-repeat takes a whole number"
[[ $line_mb =~ ^[1-9][0-9]*$ ]] || fail "--line takes a whole number of megabytes"
[[ $prose_mb =~ ^[1-9][0-9]*$ ]] || fail "--prose takes a whole number of megabytes"
[ -f "$text" ] || fail "no text at $text"
[ -x /usr/bin/time ] || fail "GNU time is missing (scripts/install-deps.sh installs it)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lexova-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Step 1: a Release build of the program and of the dictionary benchmark.
if [ "$do_build" = 1 ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXOVA_GUI=OFF \
          -DLEXOVA_TESTS=OFF >/dev/null
    targets=(lexova)
    if cmake --build "$build" --target help | grep -q '^dictionary_bench:'; then
        targets+=(dictionary_bench)
    fi
    cmake --build "$build" --target "${targets[@]}" -j "$jobs"
fi
lexova="$build/lexova"
[ -x "$lexova" ] || fail "no program at $lexova (build it, or drop --no-build)"

# Step 2: a dictionary.
if [ -z "$dict" ]; then
    dict="$build/dictionary"
    if [ ! -f "$dict/manifest.txt" ]; then
        echo "== building the default dictionary (a few minutes the first time)"
        cmake --build "$build" --target dictionary -j "$jobs"
    fi
fi
[ -f "$dict/check_z.cen" ] || fail "no dictionary in $dict"

# --memory: inputs of hostile shapes, one thread and two.
memory_run() {
    local corpus_files=("$root"/../shared/corpus/*.txt) worst_kb=0
    # Annotates $2 with the options after it under GNU time and prints its line.
    measure() {
        local label=$1 file=$2 status=0 wall cpu kb mb
        shift 2
        /usr/bin/time -f '%e %U %S %M' -o "$scratch/time" "$lexova" annotate --dict "$dict" \
            --quiet --stdout "$@" "$file" >/dev/null 2>"$scratch/err" || status=$?
        [ "$status" = 0 ] || fail "$label: lexova failed ($status): $(head -c 300 "$scratch/err")"
        read -r wall cpu kb < <(awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$scratch/time")
        mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.0f", b / 1048576 }')
        [ "$kb" -gt "$worst_kb" ] && worst_kb=$kb
        printf '%-38s %4s MB: %7s s, cpu %7s s, %4d MB peak\n' "$label" "$mb" "$wall" "$cpu" \
            $((kb / 1024))
    }
    echo "== generating the inputs in $scratch"
    : >"$scratch/prose.txt"
    while [ "$(stat -c %s "$scratch/prose.txt")" -lt $((prose_mb * 1048576)) ]; do
        cat "${corpus_files[@]}" >>"$scratch/prose.txt"
    done
    truncate -s $((prose_mb * 1048576)) "$scratch/prose.txt"
    head -c $((line_mb * 1048576)) "$scratch/prose.txt" | tr '\r\n' '  ' >"$scratch/line.txt"
    yes жжжжжжжж | tr -d '\n' | head -c $((line_mb * 1048576)) >"$scratch/word.txt" || true
    head -c $((line_mb * 1048576)) /dev/zero >"$scratch/zero.txt"
    yes а- | head -n $((1024 * 1024)) >"$scratch/hyphens.txt" || true
    head -c $((20 * 1048576)) "$scratch/prose.txt" >"$scratch/prose20.txt"
    local load_before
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
    measure "prose, --jobs 2 --chunk-size 1048576" "$scratch/prose20.txt" --jobs 2 \
        --chunk-size 1048576
    echo
    echo "highest peak: $((worst_kb / 1024)) MB"
    echo "load:     $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
}
if [ "$memory" = 1 ]; then
    memory_run
    exit 0
fi

# Words of an annotated corpus: every line but punctuation and paragraph marks.
count_words() {
    awk '!($0 == "PRG PRG []" || (NF == 3 && $1 == $2 && $3 == "[" $1 "]")) { n++ } END { print n + 0 }' "$1"
}

# Runs a command under GNU time with its output into $1; prints
# "wall cpu maxrss_kb".
timed() {
    local out=$1; shift
    /usr/bin/time -f '%e %U %S %M' -o "$scratch/time" "$@" >"$out"
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$scratch/time"
}

# Best (lowest) wall and cpu and the highest peak memory of `repeat` runs of
# `lexova annotate` with the given options; output kept in $scratch/$1.txt.
best_annotate() {
    local name=$1; shift
    local best_wall="" best_cpu="" most_kb=0 wall cpu kb
    for ((i = 0; i < repeat; i++)); do
        read -r wall cpu kb < <(timed "$scratch/$name.txt" "$lexova" annotate --dict "$dict" \
                                      --quiet --stdout "$@" "$text")
        if [ -z "$best_wall" ] || awk "BEGIN { exit !($wall < $best_wall) }"; then best_wall=$wall; fi
        if [ -z "$best_cpu" ] || awk "BEGIN { exit !($cpu < $best_cpu) }"; then best_cpu=$cpu; fi
        [ "$kb" -gt "$most_kb" ] && most_kb=$kb
    done
    echo "$best_wall $best_cpu $most_kb"
}

per_second() { awk -v n="$1" -v t="$2" 'BEGIN { if (t > 0) printf "%.0f", n / t; else print "inf" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== lexova annotate, $(basename "$text"), UTF-8, English, $repeat runs each (best shown)"

read -r w1 c1 m1 < <(best_annotate one --jobs 1)
words=$(count_words "$scratch/one.txt")
read -r wn cn mn < <(best_annotate nocache --jobs 1 --no-cache)
read -r w2 c2 m2 < <(best_annotate two --jobs 2)
cmp -s "$scratch/one.txt" "$scratch/two.txt" || fail "--jobs 2 wrote other bytes than one thread"
cmp -s "$scratch/one.txt" "$scratch/nocache.txt" || fail "--no-cache wrote other bytes"
# The reading chosen in context (--best: the disambiguation model beside the
# dictionary), one thread; two threads must write the same bytes.
read -r wb cb mb < <(best_annotate best --jobs 1 --best)
"$lexova" annotate --dict "$dict" --quiet --stdout --jobs 2 --best "$text" >"$scratch/best2.txt" ||
    fail "--best --jobs 2 failed"
cmp -s "$scratch/best.txt" "$scratch/best2.txt" || fail "--best --jobs 2 wrote other bytes than one thread"
# The text format guessing by analogy, one thread.
read -r wg cg mg < <(best_annotate guess --jobs 1 --guess)
# The machine-readable formats (which guess by analogy), one thread: words
# counted from the text run.
read -r wjs cjs mjs < <(best_annotate jsonl --jobs 1 --format jsonl)
read -r wcu ccu mcu < <(best_annotate conllu --jobs 1 --format conllu)

# CPU time of each thread of a --jobs 2 run (sampled from /proc every 20 ms,
# so the last few ms of a thread may be missed): prints "main busiest_worker"
# in seconds. On a busy machine the wall-clock speed-up says little: with
# the kernel's automatic session groups (/proc/sys/kernel/sched_autogroup_enabled)
# all threads of one terminal session share one fair slice of the CPUs, so a
# second thread gains no CPU time while other sessions keep the cores busy.
# The busiest worker's CPU time is what the run needs on two free cores.
thread_cpu() {
    local tick pid t f
    tick=$(getconf CLK_TCK)
    "$@" >/dev/null &
    pid=$!
    declare -A last=()
    while kill -0 "$pid" 2>/dev/null; do
        for t in /proc/"$pid"/task/*; do
            read -r -a f <"$t/stat" 2>/dev/null || continue
            last[${t##*/}]=$((f[13] + f[14]))
        done
        sleep 0.02
    done
    wait "$pid" || fail "a sampled run of lexova failed"
    for t in "${!last[@]}"; do echo "$t ${last[$t]}"; done | sort -n |
        awk -v pid="$pid" -v tick="$tick" '
            $1 == pid { main = $2; next }
            $2 > busiest { busiest = $2 }
            END { printf "%.2f %.2f\n", main / tick, busiest / tick }'
}
# The run of `repeat` whose busiest worker used the least CPU time.
t2_main="" t2_busiest=""
for ((i = 0; i < repeat; i++)); do
    read -r tm tb < <(thread_cpu "$lexova" annotate --dict "$dict" --quiet --stdout --jobs 2 "$text")
    if [ -z "$t2_busiest" ] || awk "BEGIN { exit !($tb < $t2_busiest) }"; then
        t2_main=$tm
        t2_busiest=$tb
    fi
done

# Step 3: the dictionary load, inside a process and as a new process.
load_line="not measured (no dictionary_bench: Google Benchmark missing)"
if [ -x "$build/bench/dictionary_bench" ]; then
    load_line=$(LEXOVA_DICT="$dict" "$build/bench/dictionary_bench" \
                    --benchmark_filter='^BM_LoadDictionary$' --benchmark_repetitions=5 \
                    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
                awk -F, '/_median"?,/ { printf "%.1f ms (cpu %.1f ms)", $3, $4; exit }')
    load_line=${load_line:-"not measured (the benchmark failed)"}
fi
# A new process that loads the dictionary and analyses one word.
word_runs=$((10 * repeat))
word_ms=()
for ((i = 0; i < word_runs; i++)); do
    start=$EPOCHREALTIME
    "$lexova" analyse --dict "$dict" "стола" >/dev/null
    end=$EPOCHREALTIME
    word_ms+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }')")
done
read -r word_best word_median < <(printf '%s\n' "${word_ms[@]}" | sort -n |
    awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)] }')
# Its CPU time: the same processes in one timed loop, per process.
read -r _ word_cpu_total _ < <(timed /dev/null bash -c \
    'for ((i = 0; i < $1; i++)); do "$2" analyse --dict "$3" "стола"; done' _ \
    "$word_runs" "$lexova" "$dict")
word_cpu=$(awk -v t="$word_cpu_total" -v n="$word_runs" 'BEGIN { printf "%.1f", t * 1000 / n }')

# Step 4: the peer on the same text.
peer_line="left out"
if [ "$peer_repeat" -gt 0 ]; then
    command -v node >/dev/null || fail "node is missing (scripts/install-deps.sh installs npm)"
    if [ -z "$az" ]; then
        az="${XDG_CACHE_HOME:-$HOME/.cache}/lexova-bench/node_modules/az"
        if [ ! -f "$az/package.json" ]; then
            echo "== installing the peer (npm az@0.2.3) into $(dirname "$(dirname "$az")")"
            mkdir -p "$(dirname "$(dirname "$az")")"
            (cd "$(dirname "$(dirname "$az")")" && npm install --silent --no-audit --no-fund az@0.2.3)
        fi
    fi
    [ -f "$az/package.json" ] || fail "no az package at $az"
    pw="" pc="" pm=0
    for ((i = 0; i < peer_repeat; i++)); do
        read -r wall cpu kb < <(timed /dev/null node "$root/../shared/tools/az_annotate.js" \
                                      "$text" -o "$scratch/peer.txt" --az "$az" --max-line 100000)
        if [ -z "$pw" ] || awk "BEGIN { exit !($wall < $pw) }"; then pw=$wall; fi
        if [ -z "$pc" ] || awk "BEGIN { exit !($cpu < $pc) }"; then pc=$cpu; fi
        [ "$kb" -gt "$pm" ] && pm=$kb
    done
    peer_words=$(count_words "$scratch/peer.txt")
    peer_line="$(per_second "$peer_words" "$pw") words/s ($peer_words words, ${pw} s, cpu ${pc} s, $((pm / 1024)) MB)"
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo
echo "machine:  $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load:     $load_before at the start, $load_after at the end"
autogroup=$(cat /proc/sys/kernel/sched_autogroup_enabled 2>/dev/null || echo "?")
echo "sessions: automatic session groups of the scheduler $(case $autogroup in 1) echo on ;; 0) echo off ;; *) echo unknown ;; esac)"
echo "dict:     $dict ($(du -sk "$dict" | cut -f1) KB)"
echo "text:     $text ($words words)"
echo
echo "one thread:        $(per_second "$words" "$w1") words/s (${w1} s, cpu ${c1} s, $((m1 / 1024)) MB peak)"
echo "one thread, no cache: $(per_second "$words" "$wn") words/s (${wn} s, cpu ${cn} s, $((mn / 1024)) MB peak)"
echo "one thread, --best: $(per_second "$words" "$wb") words/s (${wb} s, cpu ${cb} s, $((mb / 1024)) MB peak): $(ratio "$c1" "$cb") x the plain run's speed (cpu)"
echo "--jobs 2:          $(per_second "$words" "$w2") words/s (${w2} s, cpu ${c2} s, $((m2 / 1024)) MB peak)"
echo "one thread, --guess: $(per_second "$words" "$wg") words/s (${wg} s, cpu ${cg} s, $((mg / 1024)) MB peak)"
echo "--format jsonl:    $(per_second "$words" "$wjs") words/s (${wjs} s, cpu ${cjs} s, $((mjs / 1024)) MB peak)"
echo "--format conllu:   $(per_second "$words" "$wcu") words/s (${wcu} s, cpu ${ccu} s, $((mcu / 1024)) MB peak)"
echo "--jobs 2 speed-up: $(ratio "$w1" "$w2") x one thread (wall)"
echo "--jobs 2 threads:  main thread cpu ${t2_main} s, busiest worker cpu ${t2_busiest} s:" \
     "on two free cores at most $(ratio "$c1" "$t2_busiest") x one thread (one-thread cpu / busiest worker cpu)"
echo "peer (az 0.2.3):   $peer_line"
if [ "$peer_repeat" -gt 0 ]; then
    echo "ratio to the peer: $(ratio "$(per_second "$words" "$w1")" "$(per_second "$peer_words" "$pw")") x (wall), $(ratio "$(per_second "$words" "$c1")" "$(per_second "$peer_words" "$pc")") x (cpu)"
    echo "--best to the peer: $(ratio "$(per_second "$words" "$wb")" "$(per_second "$peer_words" "$pw")") x (wall), $(ratio "$(per_second "$words" "$cb")" "$(per_second "$peer_words" "$pc")") x (cpu)"
    for f in "--guess $wg $cg" "--format_jsonl $wjs $cjs" "--format_conllu $wcu $ccu"; do
        read -r name fw fc <<<"$f"
        echo "ratio, ${name/_/ }: $(ratio "$(per_second "$words" "$fw")" "$(per_second "$peer_words" "$pw")") x (wall), $(ratio "$(per_second "$words" "$fc")" "$(per_second "$peer_words" "$pc")") x (cpu)"
    done
fi
echo "dictionary load:   $load_line, LoadDictionary inside a process, median of 5"
echo "one word, new process: best ${word_best} ms, median ${word_median} ms of ${word_runs} (cpu ${word_cpu} ms per process)"

# Step 5: a long text in one run: memory must not grow with the input.
if [ "$big_mb" -gt 0 ]; then
    big="$scratch/big.txt"
    target=$((big_mb * 1024 * 1024))
    corpus_files=("$root"/../shared/corpus/*.txt)
    echo
    echo "== generating ${big_mb} MB of text from ${#corpus_files[@]} corpus texts"
    : >"$big"
    while [ "$(stat -c %s "$big")" -lt "$target" ]; do
        cat "${corpus_files[@]}" >>"$big"
    done
    truncate -s "$target" "$big"
    for j in 1 2; do
        read -r bw bc bm < <(timed /dev/null "$lexova" annotate --dict "$dict" --quiet --stdout \
                                   --jobs "$j" "$big")
        echo "${big_mb} MB, --jobs $j: ${bw} s ($(ratio "$big_mb" "$bw") MB/s), cpu ${bc} s," \
             "$((bm / 1024)) MB peak (the novel alone: $(( (j == 1 ? m1 : m2) / 1024 )) MB)"
    done
    echo "load:     $(cut -d' ' -f1-3 /proc/loadavg) at the end"
fi
