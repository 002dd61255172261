"""Tests of the Python module: readings, texts, lemmas, paradigms, errors and
use from several threads. A dictionary is compiled from the project's
hand-written lexicon (and two more entries) with the `lexova` program named
by LEXOVA_PROGRAM; LEXOVA_SOURCE_DIR is the source tree."""

import os
import subprocess
import sys
import tempfile
import threading
import unittest

import lexova

EXTRA_LEXICON = "сталь ж 8a\nпилон м 1a\nанна жо 1a name=Name\n"


class LexovaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        extra = os.path.join(cls.scratch.name, 'extra.lex')
        with open(extra, 'w', encoding='utf-8') as f:
            f.write(EXTRA_LEXICON)
        core = os.path.join(os.environ['LEXOVA_SOURCE_DIR'], 'data', 'lexicon', 'core.lex')
        cls.dict_dir = os.path.join(cls.scratch.name, 'dictionary')
        os.mkdir(cls.dict_dir)
        subprocess.run([os.environ['LEXOVA_PROGRAM'], 'compile', '-o', cls.dict_dir, core, extra],
                       check=True, stdout=subprocess.DEVNULL)
        cls.analyzer = lexova.Analyzer(cls.dict_dir)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_parse_gives_every_reading_with_its_ud_tag(self):
        parses = self.analyzer.parse('стали')
        by_lemma = {(p.lemma, p.pos) for p in parses}
        self.assertIn(('сталь', 'NOUN'), by_lemma)
        self.assertIn(('стать', 'VERB'), by_lemma)
        verb = next(p for p in parses if p.lemma == 'стать')
        self.assertEqual(verb.features['Aspect'], 'Perf')
        self.assertEqual(verb.features['Tense'], 'Past')
        self.assertEqual(verb.wording, 'Verb, Indic, Past, Pl')
        self.assertEqual(verb.source, 'dictionary')
        self.assertIsNone(verb.score)
        self.assertTrue(verb.tag.startswith('VERB Aspect=Perf|'))
        self.assertEqual(self.analyzer.parse('Стали'), parses)
        self.assertEqual({p.source for p in self.analyzer.parse('хфыв')}, {'guess'})
        self.assertEqual(lexova.Analyzer(self.dict_dir, guess=False).parse('хфыв'), [])
        self.assertEqual(self.analyzer.normal_forms('стали')[:1], [parses[0].lemma])

    def test_guessed_readings_are_marked_and_can_be_turned_off(self):
        guessed = self.analyzer.parse('пилонного')
        self.assertTrue(guessed)
        self.assertEqual({p.source for p in guessed}, {'rule'})
        self.assertEqual(guessed[0].lemma, 'пилонный')
        self.assertEqual(lexova.Analyzer(self.dict_dir, guess=False).parse('пилонного'), [])

    def test_styles_word_the_features(self):
        short = lexova.Analyzer(self.dict_dir, style='short').parse('столом')
        self.assertEqual([p.wording for p in short], ['тв.п.,ед.ч.'])
        self.assertEqual(short[0].features['Case'], 'Ins')
        with self.assertRaises(ValueError):
            lexova.Analyzer(self.dict_dir, style='brief')

    def test_annotate_gives_tokens_with_character_offsets(self):
        text = 'Стол  стоял.\n    Ёж и 1990 г.'
        tokens = self.analyzer.annotate(text)
        for token in tokens:
            if token.kind != 'paragraph':
                self.assertEqual(text[token.start:token.end], token.text)
        self.assertEqual([t.kind for t in tokens[:3]], ['word', 'word', 'punct'])
        self.assertEqual(tokens[0].readings[0].lemma, 'стол')
        self.assertIn('number', [t.kind for t in tokens])
        self.assertEqual(self.analyzer.lemmas('Столами стали'), ['стол', self.analyzer.parse('стали')[0].lemma])

    def test_paradigm_names_its_cells_as_readings_are_worded(self):
        (paradigm,) = self.analyzer.paradigm('столом')
        self.assertEqual(paradigm.lemma, 'стол')
        cell = next(f for f in paradigm.forms if f.label == 'Abl Sg')
        self.assertEqual(cell.form, 'столом')
        self.assertEqual(cell.features['Case'], 'Ins')
        self.assertEqual(self.analyzer.paradigm('хфыв'), [])

    def test_a_names_paradigm_is_written_and_tagged_as_a_name(self):
        (paradigm,) = self.analyzer.paradigm('анну')
        self.assertEqual(paradigm.lemma, 'Анна')
        cell = next(f for f in paradigm.forms if f.label == 'Acc Sg')
        self.assertEqual((cell.form, cell.pos), ('Анну', 'PROPN'))
        self.assertEqual(cell.features['NameType'], 'Giv')
        self.assertEqual({p.pos for p in self.analyzer.parse('Анну')}, {'PROPN'})

    def test_errors(self):
        with self.assertRaises(lexova.LexovaError) as caught:
            lexova.Analyzer(os.path.join(self.scratch.name, 'none'))
        self.assertIn('no dictionary in', str(caught.exception))
        if not self.analyzer.has_model:
            with self.assertRaises(lexova.LexovaError):
                self.analyzer.best('стали')

    def test_a_model_beside_the_dictionary_chooses_and_scores(self):
        # A model trained on the small corpus of the C++ tests, in which a
        # noun before its verb is nominative.
        core = os.path.join(os.environ['LEXOVA_SOURCE_DIR'], 'data', 'lexicon', 'core.lex')
        corpus = os.path.join(os.environ['LEXOVA_SOURCE_DIR'], 'tests', 'fixtures',
                              'disambiguation', 'train.conllu')
        with_model = os.path.join(self.scratch.name, 'with_model')
        os.mkdir(with_model)
        program = os.environ['LEXOVA_PROGRAM']
        subprocess.run([program, 'compile', '-o', with_model, core], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run([program, 'train', '--dict', with_model, '--quiet', corpus], check=True,
                       stdout=subprocess.DEVNULL)
        analyzer = lexova.Analyzer(with_model)
        self.assertTrue(analyzer.has_model)
        dom = next(t for t in analyzer.annotate('Дом стоит.') if t.text == 'Дом')
        self.assertEqual(len(dom.readings), 2)
        self.assertEqual(dom.readings[dom.best].features['Case'], 'Nom')
        self.assertAlmostEqual(sum(p.score for p in dom.readings), 1.0, places=3)
        best = analyzer.best('Дом стоит.')
        self.assertEqual([len(t.readings) for t in best if t.kind == 'word'], [1, 1])
        self.assertEqual(best[0].readings[0].features['Case'], 'Nom')
        self.assertEqual(analyzer.lemmas('Дом стоит.'), ['дом', 'стоять', '.'])
        # A damaged model is an error, not silently left out.
        with open(os.path.join(with_model, 'disambiguation.model'), 'r+b') as f:
            f.seek(40)
            f.write(b'#')
        with self.assertRaises(lexova.LexovaError):
            lexova.Analyzer(with_model)

    def test_threads_share_one_analyzer(self):
        words = ['стали', 'столом', 'человека', 'шли', 'мыла', 'пилонного'] * 50
        expected = [self.analyzer.parse(w) for w in words]
        results = [None] * 4
        errors = []

        def work(i):
            try:
                results[i] = [self.analyzer.parse(w) for w in words]
            except Exception as error:  # reported by the main thread
                errors.append(error)

        threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        for result in results:
            self.assertEqual(result, expected)


if __name__ == '__main__':
    unittest.main()
