#!/usr/bin/env bash
# Damages each file of a dictionary in turn (truncation, single bit flips at
# a seeded set of offsets, the file of another dictionary, the file missing)
# and demands that every damaged set is refused: `lexova analyse` exits 1
# with "Error in dictionary" and the damaged file's name, and (for one
# truncation, one flip and the other dictionary's file of each file, as it
# takes a second on the default dictionary) `lexova check --verify` exits 1.
# The sound set must load before and after.
#
# Usage: dictionary_damage_test.sh LEXOVA LEXICON OTHER_LEXICON DEFAULT_DICT SCRATCH
#   LEXICON        compiled into the dictionary to damage when DEFAULT_DICT
#                  holds no sound dictionary (the default dictionary when it does)
#   OTHER_LEXICON  compiled into the other dictionary whose files are swapped in
# LEXOVA_DAMAGE_SEED chooses the offsets of the bit flips (default 16);
# LEXOVA_DAMAGE_FLIPS how many per file (default 8).
set -euo pipefail

lexova=$1 lexicon=$2 other_lexicon=$3 default_dict=$4 scratch=$5
seed=${LEXOVA_DAMAGE_SEED:-16}
flips=${LEXOVA_DAMAGE_FLIPS:-8}

rm -rf "$scratch"
mkdir -p "$scratch"
word=стола

# The dictionary to damage: the default one when it is there and sound.
if [ -f "$default_dict/manifest.txt" ] &&
    "$lexova" check --verify --dict "$default_dict" >/dev/null 2>&1; then
    good=$default_dict
else
    good=$scratch/good
    "$lexova" compile -o "$good" "$lexicon" >/dev/null
fi
other=$scratch/other
"$lexova" compile -o "$other" "$other_lexicon" >/dev/null
echo "damaging copies of $good (seed $seed, $flips bit flips per file)"

if ! "$lexova" analyse --dict "$good" "$word" >/dev/null; then
    echo "FAIL: the sound dictionary does not load"
    exit 1
fi

sets=0
refused=0
failures=0
set_dir=$scratch/set

# A fresh copy of the sound set in $set_dir (untouched files are links).
fresh_set() {
    rm -rf "$set_dir"
    mkdir -p "$set_dir"
    ln "$good"/*.cen "$good/manifest.txt" "$set_dir"/ 2>/dev/null ||
        cp "$good"/*.cen "$good/manifest.txt" "$set_dir"/
}

# Replaces $set_dir/$1 by a copy of its own, so that damage stays in the set.
own_copy() {
    rm -f "$set_dir/$1"
    cp "$good/$1" "$set_dir/$1"
}

# Flips bit $3 of the byte at offset $2 of file $1.
flip_bit() {
    local byte
    byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    byte=$(( byte ^ (1 << $3) ))
    printf "\\x$(printf %02x "$byte")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Checks that the damaged set is refused, naming file $1; $2 says what was
# done; $3 "verify" has `check --verify` judge it too.
expect_refused() {
    local name=$1 how=$2 verify=${3:-} err status
    sets=$((sets + 1))
    status=0
    err=$("$lexova" analyse --dict "$set_dir" "$word" 2>&1 >/dev/null) || status=$?
    if [ "$status" -ne 1 ] || [[ $err != *"Error in dictionary"* ]] || [[ $err != *"$name"* ]]; then
        echo "FAIL: $name $how: analyse exit $status: $err"
        failures=$((failures + 1))
        return
    fi
    status=1
    [ "$verify" = verify ] && { status=0; "$lexova" check --verify --dict "$set_dir" >/dev/null 2>&1 || status=$?; }
    if [ "$status" -ne 1 ]; then
        echo "FAIL: $name $how: check --verify exit $status"
        failures=$((failures + 1))
        return
    fi
    refused=$((refused + 1))
}

for name in set_pr1.cen set_pr2.cen ind_d.cen delta_z.cen ind_z.cen check_z.cen manifest.txt; do
    size=$(stat -c %s "$good/$name")
    for keep in 0 $((size / 2)) $((size - 1)); do
        fresh_set
        own_copy "$name"
        truncate -s "$keep" "$set_dir/$name"
        expect_refused "$name" "cut to $keep of $size bytes" \
            "$([ "$keep" -eq $((size / 2)) ] && echo verify)"
    done
    # Offsets spread over the file by a seeded generator; one bit each.
    offsets=$(awk -v seed="$seed$name" -v size="$size" -v n="$flips" 'BEGIN {
        s = 0; for (i = 1; i <= length(seed); i++) s = s * 31 + index("abcdefghijklmnopqrstuvwxyz0123456789._", substr(seed, i, 1));
        srand(s % 2147483647);
        for (i = 0; i < n; i++) printf "%d %d\n", int(rand() * size), int(rand() * 8) }')
    verify=verify
    while read -r offset bit; do
        fresh_set
        own_copy "$name"
        flip_bit "$set_dir/$name" "$offset" "$bit"
        expect_refused "$name" "bit $bit flipped at offset $offset" "$verify"
        verify=
    done <<<"$offsets"
    if ! cmp -s "$good/$name" "$other/$name"; then
        fresh_set
        rm -f "$set_dir/$name"
        cp "$other/$name" "$set_dir/$name"
        expect_refused "$name" "taken from another dictionary" verify
    fi
    fresh_set
    rm -f "$set_dir/$name"
    expect_refused "$name" "missing"
done

if ! "$lexova" analyse --dict "$good" "$word" >/dev/null; then
    echo "FAIL: the sound dictionary no longer loads"
    failures=$((failures + 1))
fi
rm -rf "$set_dir"
echo "$sets damaged sets, $refused refused"
[ "$failures" -eq 0 ] && [ "$refused" -eq "$sets" ]
