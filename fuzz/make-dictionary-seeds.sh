#!/usr/bin/env bash
# Makes the seeds of the dictionary fuzz target: small lexicons compiled with
# `lexova compile`, packed into the target's input format (a control byte
# 0x40, then the six files separated by "@@FILE@@"; the prefix tables without
# their trailing zero bytes, which the control byte restores).
#
#   fuzz/make-dictionary-seeds.sh PATH/TO/lexova
set -euo pipefail
cd "$(dirname "$0")/.."
lexova=${1:?usage: fuzz/make-dictionary-seeds.sh PATH/TO/lexova}
out=fuzz/seeds/dictionary
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

pack() {  # pack NAME LEXICON...
    local name=$1
    shift
    "$lexova" compile -o "$work/$name" --source "fuzz seed $name" "$@" >/dev/null
    python3 - "$work/$name" "$out/$name" <<'PY'
import sys
src, dst = sys.argv[1], sys.argv[2]
names = ["set_pr1.cen", "set_pr2.cen", "ind_d.cen", "delta_z.cen", "ind_z.cen", "check_z.cen"]
parts = []
for i, n in enumerate(names):
    data = open(f"{src}/{n}", "rb").read()
    parts.append(data.rstrip(b"\0") if i < 2 else data)
open(dst, "wb").write(b"\x40" + b"@@FILE@@".join(parts))
PY
}

cat >"$work/nouns.lex" <<'LEX'
стол      м    1b
кружок    м    3*b
сосна     ж    1*d
окно      с    1*d
красивый  п    1a/c'
писать    нсв  6c   row=1
вести     нсв  7b   remark=(+д+)
люди      мо   0    marks=[ base=человек codes=mi
@delta ш  св   0    marks=y@5 base=йти codes=zi
@prefixes1 1 1,2,3,8,12,13
@prefixes2 2 0,24
LEX
pack nouns "$work/nouns.lex"
pack whole-words tests/fixtures/corpus/lexicon.lex
pack roundtrip tests/fixtures/lexicon/roundtrip.lex
ls -l "$out"
