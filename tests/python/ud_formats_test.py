"""The output formats on real text: `lexova annotate --format conllu` on the UD
Russian GSD test text is valid CoNLL-U, and the UD scorer
(../shared/tools/ud_eval.py) gives its readings the same figures as the text
format's. Needs the default dictionary (LEXOVA_DICT) and the shared folder
(LEXOVA_SHARED_DIR); skipped without them."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = os.environ.get('LEXOVA_PROGRAM', 'lexova')
DICT = os.environ.get('LEXOVA_DICT', '')
SHARED = os.environ.get('LEXOVA_SHARED_DIR', '')
GOLD = os.path.join(SHARED, 'ud', 'UD_Russian-GSD', 'ru_gsd-ud-test.conllu')
SCORER = os.path.join(SHARED, 'tools', 'ud_eval.py')

UPOS = {'ADJ', 'ADP', 'ADV', 'AUX', 'CCONJ', 'DET', 'INTJ', 'NOUN', 'NUM', 'PART', 'PRON',
        'PROPN', 'PUNCT', 'SCONJ', 'SYM', 'VERB', 'X'}


def conllu_problems(text):
    """What makes `text` invalid CoNLL-U: ten columns, ids from 1, a UD part
    of speech, features sorted Name=Value, "# text" equal to the forms and
    their spacing, blocks ended by a blank line."""
    problems = []
    expected_id, rebuilt, sentence_text, in_sentence = 1, '', None, False
    lines = text.split('\n')
    if len(lines) < 2 or lines[-1] != '' or lines[-2] != '':
        problems.append('the output does not end with a blank line')
    for number, line in enumerate(lines[:-1], 1):
        where = 'line %d: ' % number
        if not line:
            if not in_sentence:
                problems.append(where + 'an empty sentence')
            if sentence_text is None:
                problems.append(where + 'no "# text" comment')
            elif rebuilt.rstrip(' ') != sentence_text:
                problems.append(where + '"# text" is %r, the forms give %r' % (sentence_text, rebuilt))
            expected_id, rebuilt, sentence_text, in_sentence = 1, '', None, False
            continue
        if line.startswith('#'):
            if in_sentence:
                problems.append(where + 'a comment inside a sentence')
            if line.startswith('# text = '):
                sentence_text = line[len('# text = '):]
            continue
        in_sentence = True
        columns = line.split('\t')
        if len(columns) != 10:
            problems.append(where + '%d columns' % len(columns))
            continue
        if columns[0] != str(expected_id):
            problems.append(where + 'id %s, expected %d' % (columns[0], expected_id))
        expected_id += 1
        if any(c == '' for c in columns) or not columns[1].strip():
            problems.append(where + 'an empty column or a form of white space')
        if columns[3] not in UPOS:
            problems.append(where + 'UPOS ' + columns[3])
        if columns[5] != '_':
            names = []
            for pair in columns[5].split('|'):
                name, equals, value = pair.partition('=')
                if not equals or not name or not value or not name[0].isupper():
                    problems.append(where + 'feature ' + pair)
                names.append(name)
            if names != sorted(names, key=str.lower) or len(set(names)) != len(names):
                problems.append(where + 'features not sorted: ' + columns[5])
        misc = columns[9].split('|') if columns[9] != '_' else []
        rebuilt += columns[1] + ('' if 'SpaceAfter=No' in misc else ' ')
    if in_sentence:
        problems.append('the last sentence is not ended')
    return problems


def conllu_as_text(text):
    """The text format's lines rebuilt from CoNLL-U: each token with the
    readings of its ReadingN attributes (or as a number, a punctuation mark or
    an unknown word)."""
    out = []
    for line in text.split('\n'):
        if not line or line.startswith('#'):
            continue
        columns = line.split('\t')
        form, lemma, upos, misc = columns[1], columns[2], columns[3], columns[9]
        readings = []
        for attribute in misc.split('|'):
            name, _, value = attribute.partition('=')
            if name.startswith('Reading'):
                parts = value.split(';')
                unescape = lambda s: s.replace('\\s', ';').replace('\\p', '|').replace('\\\\', '\\')
                readings.append('%s [%s]' % (unescape(parts[0]), unescape(parts[5])))
        if readings:
            out.append(form + ' ' + ' '.join(readings) + ' ')
        elif upos == 'NUM':
            out.append('%s %s [число]' % (form, form))
        elif upos == 'PUNCT':
            out.append('%s %s [%s]' % (form, form, form))
        else:
            out.append('%s %s [??]' % (form, lemma))
    return '\n'.join(out) + '\n'


@unittest.skipUnless(os.path.isfile(os.path.join(DICT, 'manifest.txt')) and os.path.isfile(GOLD)
                     and os.path.isfile(SCORER), 'no default dictionary or no UD treebank')
class UdFormatsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.raw = os.path.join(cls.scratch.name, 'gsd-test.txt')
        subprocess.run([sys.executable, SCORER, 'text', GOLD, '-o', cls.raw], check=True,
                       stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def annotate(self, *options):
        result = subprocess.run([PROGRAM, 'annotate', '--quiet', '--dict', DICT, '--stdout']
                                + list(options) + [self.raw], check=True, stdout=subprocess.PIPE)
        return result.stdout.decode('utf-8')

    def score(self, annotated, name):
        path = os.path.join(self.scratch.name, name)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(annotated)
        figures = os.path.join(self.scratch.name, name + '.json')
        subprocess.run([sys.executable, SCORER, 'eval', GOLD, path, '--json', figures], check=True,
                       stdout=subprocess.DEVNULL)
        with open(figures, encoding='utf-8') as f:
            result = json.load(f)
        # The figures, without the names of the files scored.
        return {key: value for key, value in result.items() if not isinstance(value, str)}

    def test_conllu_is_valid_and_scores_as_the_text_format(self):
        conllu = self.annotate('--format', 'conllu')
        self.assertEqual(conllu_problems(conllu)[:10], [])
        self.assertEqual(self.score(conllu_as_text(conllu), 'from-conllu.txt'),
                         self.score(self.annotate('--guess'), 'text.txt'))

    def test_the_validator_sees_faults(self):
        good = '# sent_id = 1\n# text = Да.\n1\tДа\tда\tPART\t_\t_\t_\t_\t_\tSpaceAfter=No\n' \
               '2\t.\t.\tPUNCT\t_\t_\t_\t_\t_\t_\n\n'
        self.assertEqual(conllu_problems(good), [])
        unsorted = good.replace('PART\t_\t_', 'PART\t_\tPolarity=Neg|Case=Nom')
        for bad in (good.replace('PART', 'PARTICLE'), good.replace('2\t.', '3\t.'), unsorted,
                    good.replace('# text = Да.', '# text = Да .'), good[:-1],
                    good.replace('\t_\t_\t_\t_\tSpaceAfter', '\t_\t_\t_\tSpaceAfter')):
            self.assertNotEqual(conllu_problems(bad), [], bad)


if __name__ == '__main__':
    unittest.main()
