#!/usr/bin/env bash
# The recipe of docs/annotating.md for corpora too big for one machine, run locally with
# GNU Parallel: the output equals that of a single run.
# Usage: parallel_recipe_test.sh LEXOVA LEXICON SHARED_DIR SCRATCH_DIR
set -euo pipefail
lexova=$1 lexicon=$2 shared=$3 scratch=$4

if ! command -v parallel >/dev/null; then
    echo "GNU Parallel is not installed; skipping"
    exit 0
fi
rm -rf "$scratch" && mkdir -p "$scratch/dict"
"$lexova" compile -o "$scratch/dict" "$lexicon" >/dev/null
head -c 400000 "$shared/corpus/anna_karenina.txt" > "$scratch/text.txt"
# Lines that end in a hyphen make the record ends matter.
sed -i '0~7 s/$/ раз-/' "$scratch/text.txt"

"$lexova" annotate --quiet --jobs 1 --dict "$scratch/dict" --stdout - \
    < "$scratch/text.txt" > "$scratch/single.txt"

# The recipe: blocks end after a non-empty line that does not end in a hyphen.
parallel --will-cite --pipe --keep-order --block 20k --regexp --recend '[^-\n]\n' \
    "$lexova" annotate --quiet --jobs 1 --dict "$scratch/dict" --stdout - \
    < "$scratch/text.txt" > "$scratch/parallel.txt"

if cmp -s "$scratch/single.txt" "$scratch/parallel.txt"; then
    echo "parallel recipe: same output as a single run ($(wc -l < "$scratch/single.txt") lines)"
else
    echo "parallel recipe: output differs from a single run" >&2
    diff "$scratch/single.txt" "$scratch/parallel.txt" | head -20 >&2
    exit 1
fi
