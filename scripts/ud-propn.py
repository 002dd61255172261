#!/usr/bin/env python3
"""Proper nouns against the UD gold annotation.

    scripts/ud-propn.py GOLD.conllu OURS.conllu

OURS is `lexova annotate --format conllu --best` on the raw text of GOLD.
Tokens are aligned by their place in the text without white space (a token
of ours counts when a gold token covers exactly the same characters).
Prints how many gold PROPN tokens our chosen reading calls PROPN (recall),
how many of our PROPN tokens are gold PROPN (precision), and the same for
the tokens our reading says were guessed (source guess or rule).
"""
import sys


def tokens(path):
    """(start, end, form, upos, misc) of every word row, offsets over the
    text without white space."""
    out, at = [], 0
    with open(path, encoding='utf-8') as f:
        for line in f:
            if not line.strip() or line.startswith('#'):
                continue
            cols = line.rstrip('\n').split('\t')
            if len(cols) != 10 or '-' in cols[0] or '.' in cols[0]:
                continue
            form = ''.join(cols[1].split())
            out.append((at, at + len(form), cols[1], cols[3], cols[9]))
            at += len(form)
    return out


def shown_source(misc):
    """The source of the reading shown (Best=N, else the first)."""
    fields = dict(f.split('=', 1) for f in misc.split('|') if '=' in f)
    reading = fields.get('Reading' + fields.get('Best', '1'))
    return reading.split(';')[3] if reading and reading.count(';') >= 3 else None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    gold = {(s, e): upos for s, e, _, upos, _ in tokens(sys.argv[1])}
    ours = tokens(sys.argv[2])
    aligned = [(gold[(s, e)], upos, misc) for s, e, _, upos, misc in ours if (s, e) in gold]
    gold_propn = sum(1 for g in gold.values() if g == 'PROPN')

    def report(name, rows):
        g = [r for r in rows if r[0] == 'PROPN']
        o = [r for r in rows if r[1] == 'PROPN']
        both = sum(1 for r in rows if r[0] == 'PROPN' and r[1] == 'PROPN')
        pct = lambda a, b: '%.1f%%' % (100.0 * a / b) if b else '-'
        print('%-22s gold PROPN %5d, ours PROPN %5d: gold PROPN tagged PROPN %s (%d), '
              'our PROPN gold PROPN %s (%d)' % (name, len(g), len(o), pct(both, len(g)), both,
                                                 pct(both, len(o)), both))

    print('aligned tokens: %d of %d gold (%d gold PROPN)' % (len(aligned), len(gold), gold_propn))
    report('all aligned', aligned)
    report('guessed (guess/rule)', [r for r in aligned if shown_source(r[2]) in ('guess', 'rule')])


if __name__ == '__main__':
    main()
