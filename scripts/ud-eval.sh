#!/usr/bin/env bash
# Scores Lexova on real text: annotates the raw text of the UD Russian GSD
# treebank (dev and test) with `lexova annotate` (UTF-8 in and out, English
# wording) and scores the output against the gold annotation with
# ud_eval.py: coverage, lemma oracle, part-of-speech oracle, noun case and
# number oracle and the mean number of readings per covered word; then the
# same text annotated with --best (one reading per word, chosen in context
# by the disambiguation model) scored the same way, beside it. The model was
# tuned on the dev part; the test part is the figure to report. The model's
# own figures on the OpenCorpora sentences held out of its training are
# printed from its training report when it is found.
#
#   scripts/ud-eval.sh [-b LEXOVA] [-d DICT] [-o OUTDIR] [-j N] [-g]
#
#   -b LEXOVA  the lexova program (default: $LEXOVA, else `lexova` on PATH)
#   -d DICT    the dictionary directory (default: the one lexova finds itself)
#   -o OUTDIR  where the annotated texts, the full reports (PART.report.txt),
#              the JSON results and the failing words (PART-errors.tsv) go
#              (default: a new temporary directory, printed at the end)
#   -j N       analysing threads of lexova annotate (default: its own)
#   -g         guess by analogy the words that nothing else reads (--guess)
#
# Outputs: c_ru_gsd-ud-PART.txt (all readings) and best_ru_gsd-ud-PART.txt
# (--best), with PART.report.txt, best-PART.report.txt, the JSON results and
# the failing words of each.
#
# The treebank and the scorer are looked for in the shared folder next to
# the repository (../shared/ud/UD_Russian-GSD, ../shared/tools/ud_eval.py);
# set LEXOVA_SHARED_DIR to use another one.
set -euo pipefail

fail() {
    echo "ud-eval: $*" >&2
    exit 1
}

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shared=${LEXOVA_SHARED_DIR:-$repo/../shared}
treebank=$shared/ud/UD_Russian-GSD
scorer=$shared/tools/ud_eval.py

lexova=${LEXOVA:-lexova}
dict=
outdir=
jobs=
guess=
while getopts "b:d:o:j:gh" option; do
    case $option in
        b) lexova=$OPTARG ;;
        d) dict=$OPTARG ;;
        o) outdir=$OPTARG ;;
        j) jobs=$OPTARG ;;
        g) guess=1 ;;
        h) sed -n '2,30p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) fail "usage: $0 [-b LEXOVA] [-d DICT] [-o OUTDIR] [-j N] [-g]" ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || fail "unexpected argument '$1' (see $0 -h)"

command -v "$lexova" >/dev/null 2>&1 || fail "cannot run '$lexova' (give -b PATH or set LEXOVA)"
command -v python3 >/dev/null 2>&1 || fail "python3 is not installed"
[ -f "$scorer" ] || fail "the scorer is not at $scorer"
[ -d "$treebank" ] || fail "the treebank is not at $treebank"
if [ -z "$outdir" ]; then
    outdir=$(mktemp -d "${TMPDIR:-/tmp}/lexova-ud-eval.XXXXXX")
else
    mkdir -p "$outdir" || fail "cannot create $outdir"
fi

annotate_options=(--in utf8 --out utf8 --style english --stdout --quiet)
[ -n "$dict" ] && annotate_options+=(--dict "$dict")
[ -n "$jobs" ] && annotate_options+=(--jobs "$jobs")
[ -n "$guess" ] && annotate_options+=(--guess)

# Annotates the part's $text into OUTPUT with the extra options given, times
# it into $outdir/PREFIX$part.seconds and scores it against $conllu into
# PREFIX$part.json, PREFIX$part.report.txt and PREFIX$part-errors.tsv there.
#   annotate_and_score PREFIX OUTPUT DESCRIPTION [OPTION...]
annotate_and_score() {
    local prefix=$1 output=$2 what=$3
    shift 3
    local started finished
    started=$(date +%s.%N)
    "$lexova" annotate "${annotate_options[@]}" "$@" "$text" >"$output" ||
        fail "lexova annotate${what:+ $what} failed on $text"
    finished=$(date +%s.%N)
    awk -v s="$started" -v f="$finished" 'BEGIN { printf "%.2f\n", f - s }' \
        >"$outdir/$prefix$part.seconds"
    python3 "$scorer" eval "$conllu" "$output" --json "$outdir/$prefix$part.json" \
        --errors "$outdir/$prefix$part-errors.tsv" >"$outdir/$prefix$part.report.txt" ||
        fail "ud_eval.py failed on $output"
}

parts=(dev test)
for part in "${parts[@]}"; do
    conllu=$treebank/ru_gsd-ud-$part.conllu
    text=$treebank/ru_gsd-ud-$part.txt
    [ -f "$conllu" ] && [ -f "$text" ] || fail "missing $conllu or $text"

    # Steps 1 and 2: the annotated corpus (all readings) and its score.
    annotate_and_score "" "$outdir/c_ru_gsd-ud-$part.txt" ""
    # Step 3: the reading chosen in context, scored the same way.
    annotate_and_score best- "$outdir/best_ru_gsd-ud-$part.txt" \
        "--best (is the disambiguation model built?)" --best
done

# Step 4: the summary of both parts.
python3 - "$outdir" "${parts[@]}" <<'EOF'
import json
import sys

outdir, parts = sys.argv[1], sys.argv[2:]


def pct(value):
    return '-' if value is None else '%.2f%%' % value


print('%-10s %7s %9s %9s %9s %9s %9s %9s %9s %7s %8s' % (
    'part', 'words', 'coverage', 'lemma', 'lemma|cov', 'pos', 'pos|cov', 'lemma+pos',
    'noun c+n', 'mean', 'annotate'))
for part in parts:
    for kind, prefix in (('oracle', ''), ('--best', 'best-')):
        with open('%s/%s%s.json' % (outdir, prefix, part), encoding='utf-8') as f:
            total = json.load(f)['total']
        with open('%s/%s%s.seconds' % (outdir, prefix, part)) as f:
            seconds = f.read().strip()
        ambiguity = total['ambiguity']
        print('%-10s %7d %9s %9s %9s %9s %9s %9s %9s %7s %7ss' % (
            part + ' ' + kind, total['n'], pct(total['coverage_pct']), pct(total['lemma_pct']),
            pct(total['lemma_cov_pct']), pct(total['pos_pct']), pct(total['pos_cov_pct']),
            pct(total['lemma_pos_pct']), pct(total['noun_feat_pct']),
            '-' if ambiguity is None else '%.2f' % ambiguity, seconds))
print('words: aligned in-scope words; lemma, pos: some reading has the gold lemma or an')
print('accepted class (over all words, and |cov over the covered ones); noun c+n: nouns')
print('whose gold case and number some noun reading has; mean: readings per covered')
print('word. oracle: all readings (does one of them fit); --best: the one reading')
print('chosen in context (tuned on dev; test is the figure to report).')
EOF
# Step 5: the model's own figures on the OpenCorpora sentences it was not
# trained on, from its training report.
report=
for candidate in ${dict:+"$dict"} "$repo/build/dictionary"; do
    if [ -f "$candidate/disambiguation-training.txt" ]; then
        report=$candidate/disambiguation-training.txt
        break
    fi
done
if [ -n "$report" ]; then
    echo
    echo "disambiguation model, held-out OpenCorpora sentences ($report):"
    grep -E "^held-out|model's choice|the first reading" "$report" | sed 's/^ */  /'
fi
echo "ud-eval: reports, JSON and failing words in $outdir"
