"""Lexova, a morphological analyser of Russian, from Python.

    >>> import lexova
    >>> analyzer = lexova.Analyzer()
    >>> analyzer.parse('стали')[0].lemma
    'сталь'

An Analyzer loads a dictionary once and may be used from several threads at
once: each thread analyses with its own engine over the shared dictionary.
Readings are Parse values: the lemma, the Universal Dependencies part of
speech and features (docs/tags.md lists them), Lexova's own wording of the
features, the source ("dictionary", or "rule" for a word the dictionary does
not hold) and the score (a model's probability, None without a model).
"""

import os
from typing import Dict, List, NamedTuple, Optional

from . import _lexova

__all__ = ['Analyzer', 'Parse', 'Token', 'Form', 'Paradigm', 'LexovaError']
__version__ = _lexova.version

LexovaError = _lexova.LexovaError


class Parse(NamedTuple):
    """One reading of a word."""
    lemma: str
    pos: str
    features: Dict[str, str]
    wording: str
    source: str
    score: Optional[float]

    @property
    def tag(self) -> str:
        """The part of speech and features as CoNLL-U writes them: 'NOUN Case=Gen|...'."""
        feats = '|'.join('%s=%s' % item for item in self.features.items())
        return self.pos + (' ' + feats if feats else '')


class Token(NamedTuple):
    """A token of a text: as written, its kind ('word', 'number', 'punct',
    'paragraph'), its character offsets in the text, its readings (in the order of
    the text format) and the index of the reading a model chose (None
    without one)."""
    text: str
    kind: str
    start: int
    end: int
    readings: List[Parse]
    best: Optional[int]


class Form(NamedTuple):
    """One cell of a paradigm: the form, its name as `lexova paradigm` gives
    it, and its part of speech and features."""
    form: str
    label: str
    pos: str
    features: Dict[str, str]


class Paradigm(NamedTuple):
    """The forms of one dictionary entry."""
    lemma: str
    mark: str
    index: str
    forms: List[Form]


_STYLES = {'english': 0, 'short': 1, 'long': 2}


def _data_directories():
    """Where an installed dictionary lies: PREFIX/share/lexova for this
    package installed in PREFIX/lib/pythonX.Y/site-packages."""
    here = os.path.dirname(os.path.abspath(__file__))
    prefix = os.path.normpath(os.path.join(here, '..', '..', '..', '..'))
    return [os.path.join(prefix, 'share', 'lexova')]


def _parse(raw) -> Parse:
    lemma, pos, feats, wording, source, score = raw
    features = dict(pair.split('=', 1) for pair in feats.split('|')) if feats else {}
    return Parse(lemma, pos, features, wording, source, score)


def _token(raw) -> Token:
    text, kind, start, end, readings, best = raw
    return Token(text, kind, start, end, [_parse(r) for r in readings], best)


class Analyzer:
    """The analyser over one dictionary.

    dict_dir: the dictionary's directory; by default the one `lexova analyse`
    would find (the current directory when it holds one, the installed one,
    the developer build's). style: the wording of Parse.wording ('english',
    'short', 'long'). participle_lemma: a participle's lemma is the
    participle itself, not the infinitive. guess: apply the rules for words
    the dictionary does not hold (source 'rule').

    When the dictionary's directory holds the disambiguation model
    (disambiguation.model, built beside the default dictionary) it is loaded
    too (has_model): annotate, lemmas and best then weigh each word in its
    sentence. A model that is damaged or belongs to another dictionary raises
    LexovaError.
    """

    def __init__(self, dict_dir: Optional[str] = None, style: str = 'english',
                 participle_lemma: bool = False, guess: bool = True):
        if style not in _STYLES:
            raise ValueError("style must be one of 'english', 'short', 'long', not %r" % style)
        self._engine = _lexova.Engine(os.fspath(dict_dir) if dict_dir is not None else '',
                                      _data_directories(), _STYLES[style],
                                      bool(participle_lemma), bool(guess))

    @property
    def dictionary(self) -> str:
        """The directory the dictionary was loaded from."""
        return self._engine.dictionary

    @property
    def has_model(self) -> bool:
        """Whether a model that scores readings was loaded with the dictionary."""
        return self._engine.has_model

    def parse(self, word: str) -> List[Parse]:
        """The readings of one word (as written; capitals are lowered as the
        corpus run lowers them), in the order of the text format; [] when it
        has none."""
        return [_parse(r) for r in self._engine.parse(word)]

    def normal_forms(self, word: str) -> List[str]:
        """The distinct lemmas of a word's readings, in order."""
        seen = []
        for p in self.parse(word):
            if p.lemma not in seen:
                seen.append(p.lemma)
        return seen

    def annotate(self, text: str) -> List[Token]:
        """The tokens of a text, line by line as `lexova annotate` cuts them,
        each with its readings (with a model, each with its score and the
        word's chosen reading as best; a sentence may run over several
        lines). Offsets count characters of `text`."""
        return [_token(t) for t in self._engine.annotate(text)]

    def lemmas(self, text: str) -> List[str]:
        """The text as lemmas: one per token that is not a paragraph mark (the
        chosen reading's lemma, else the first reading's; a token without
        readings as the text format shows it)."""
        return list(self._engine.lemmas(text))

    def best(self, text: str) -> List[Token]:
        """The tokens of a text, each word with the one reading a model chose.
        Needs the model (has_model); raises LexovaError without it."""
        if not self.has_model:
            raise LexovaError('no model was loaded with the dictionary in ' + self.dictionary)
        tokens = []
        for token in self.annotate(text):
            if token.best is not None:
                token = token._replace(readings=[token.readings[token.best]], best=0)
            tokens.append(token)
        return tokens

    def paradigm(self, word: str) -> List[Paradigm]:
        """The paradigms of the entries whose lemma `word` is, or else of the
        lemmas of its readings, as `lexova paradigm WORD` prints them."""
        result = []
        for lemma, mark, index, forms in self._engine.paradigm(word):
            cells = []
            for form, label, pos, feats in forms:
                features = dict(pair.split('=', 1) for pair in feats.split('|')) if feats else {}
                cells.append(Form(form, label, pos, features))
            result.append(Paradigm(lemma, mark, index, cells))
        return result
