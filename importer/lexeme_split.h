// Splitting the lexemes that the source build joined.
//
// The source joins linked lexemes into one, so a form's lemma is not always
// the one a reader of Russian expects ("Ивановна" under "Иван", "первый"
// under "один"). The rules below take such forms out into lexemes of their
// own, decided by the forms' tags. Each new lexeme keeps the paradigm and
// stem of the lexeme it came from and a part of its forms; its lemma is its
// first nominative form that is no spelling variant, abbreviation or
// informal variant (the first form of the part when it has none).
//
// Rules (the first that applies to a form decides; abbreviations and
// preposition variants are asked first, then rules 1 to 4 in order):
//
// 1. Patronymics. Forms whose lexeme tag has Patr leave the first name that
//    carries them, one lexeme per gender and per informal (Infr) style:
//    Иван -> Иван, Иванович, Иваныч, Ивановна. In a lexeme whose lemma is
//    itself a patronymic, the patronymics of the other gender or style
//    leave it (Рашелевич -> Рашелевич, Рашелевна).
// 2. Adjectives of numerals and nouns. Full adjective (ADJF) forms leave a
//    lexeme whose lemma is a numeral or a noun (восемнадцать ->
//    восемнадцатый, миллиард -> миллиардный), and ordinal (Anum) adjective
//    forms leave an adjective lexeme whose lemma is not ordinal (один ->
//    первый, with its abbreviated forms "1-й" ...). All such forms of one
//    lexeme make one new lexeme.
// 3. Superlatives. Superlative (Supr) adjective forms leave a lexeme whose
//    lemma is not superlative: one lexeme per superlative, each run of forms
//    starting at its masculine singular nominative (хороший -> лучший,
//    наилучший, наихороший; красивый -> красивейший). The engine's
//    adjective has no superlative form, and dictionaries list these words
//    on their own. Comparatives (COMP: лучше, получше) stay: they are a form
//    of the adjective.
// 4. Feminines of masculine nouns. Forms of a noun lexeme with a masculine
//    lemma whose lexeme tag is feminine leave it (surnames: Иванов ->
//    Иванова; substantivised adjectives: подсудимый -> подсудимая). The
//    plural, common to both genders, stays with the masculine lemma, the
//    usual headword of a family name in the plural (Ивановы -> Иванов).
//
// 5. Abbreviations. Abbreviated (Abbr) forms leave a lexeme whose lemma is
//    no abbreviation, one lexeme per abbreviation: an unchanging (Fixd) one
//    per text, an inflecting one per lexeme tag (километр -> км; год -> г,
//    гг; который -> к-рый, к-рого ...; один -> первый, 1-й). In a lexeme
//    whose lemma is an abbreviation the full forms leave it together (мес
//    -> месяц, месяца ...). Readers look an abbreviation up as itself, and
//    a full word should not be read with the lemma of its abbreviation.
//    Verb forms stay (см. under смотреть is its imperative).
// 6. Preposition variants. The vowel-final variants of a preposition (Vpre:
//    со, во, ко, обо, изо ...) leave it, one lexeme per text: readers and
//    treebanks name "со" by itself, not by "с".
//
// Everything else stays joined on purpose: a verb keeps its participles and
// gerunds (they are forms of the verb in the classic notation), suppletive
// forms stay (человек/люди, идти/шёл, хороший/лучше), and so do informal
// and archaic variants (тыща under тысяча) and doublet spellings
// (маркер/маркёр).
#pragma once

#include "importer/opencorpora_reader.h"

#include <array>
#include <cstddef>

namespace lexova::importer {

enum class SplitRule : int {
    Patronymic = 0,
    NumeralAdjective,
    Superlative,
    Feminine,
    Abbreviation,
    PrepositionVariant
};
inline constexpr std::size_t kSplitRuleCount = 6;

// A short English name of a rule, for reports ("patronymics", ...).
const char* SplitRuleName(SplitRule rule);

// Which rules to apply (all by default).
struct SplitOptions {
    std::array<bool, kSplitRuleCount> enabled{true, true, true, true, true, true};
};

// What one rule did.
struct SplitCount {
    std::size_t lexemesSplit = 0;  // lexemes the rule took forms from
    std::size_t lexemesMade = 0;   // new lexemes it made
};

using SplitCounts = std::array<SplitCount, kSplitRuleCount>;

// Splits the joined lexemes of `source` in place. A split lexeme keeps its
// place and the forms no rule took; its new lexemes follow it, in the order
// of their first forms in the paradigm. Returns what each rule did.
SplitCounts SplitJoinedLexemes(OpenCorporaSource& source, const SplitOptions& options = {});

}  // namespace lexova::importer
