// A disambiguated corpus in CoNLL-U (the OpenCorpora sentences with one
// reading per token): its sentences, and which of the analyser's readings
// stand for each token's annotation.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "word/readings.h"

namespace lexova::training {

// One token of the corpus.
struct CorpusToken {
    std::string form;   // as written, code page 1251
    std::string lemma;  // code page 1251, as the corpus writes it (capitals)
    std::string upos;   // the part of speech (NOUN, ADJ, CONJ, X, PUNCT, ...)
    std::string feats;  // "Case=Nom|Number=Sing" or "_"
};

using CorpusSentence = std::vector<CorpusToken>;

// Reads the sentences of a CoNLL-U file (UTF-8; blank lines between
// sentences; comment lines, multiword-token and empty-node lines skipped).
// Returns false with `error` set (the file, the line and what is wrong) when
// the file cannot be read or a token line has fewer than ten columns.
bool ReadTaggedCorpus(const std::string& path, std::vector<CorpusSentence>& sentences,
                      std::string& error);

// The tag in the notation of the OpenCorpora dictionary ("NOUN,masc sing,gent")
// that stands for a token's part of speech and features, or "" when no
// reading can show them (punctuation, foreign words, numbers in digits).
std::string DictionaryTagOf(std::string_view upos, std::string_view feats);

// For each of `readings` (the analyser's readings of the token's form),
// whether it stands for the token's annotation: the same lemma and the tag's features.
// Participles, which the corpus tags as adjectives with the participle as
// lemma, are matched by their features when no adjective reading has the
// lemma. All false when none does.
std::vector<char> MatchingReadings(const CorpusToken& token, std::span<const WordReading> readings);

// The readings the model is to choose for token `index` of `sentence`: those of
// MatchingReadings, moved where the corpus and the treebank the model is
// scored on (Universal Dependencies, Russian GSD) follow different
// conventions: the possessive его, её, их before a noun or adjective (the
// corpus: the personal pronoun's genitive or accusative; the treebank: the
// possessive, lemma его); relative adverbs and как (conjunctions in the
// corpus, adverbs in the treebank); уже, ещё, так (particles, adverbs);
// только (a conjunction or adverb, a particle); и after как, так, хотя,
// затем or between a pronoun and a verb (a conjunction, a particle); что before a verb (a conjunction, a
// pronoun); a parenthetical word before a comma (a conjunction, the
// parenthetical reading); это after a dash (a pronoun, a particle); comparatives (the
// adjective's, the adverb's: чаще); a form that is also a participle's
// (the corpus's adjective; the treebank's participle when it is short, был
// избран, or does not stand right before its noun, "армии, погибших в бою").
std::vector<char> GoldReadings(const CorpusSentence& sentence, std::size_t index,
                               std::span<const WordReading> readings);

// Copies of a sentence in which each of the pronouns его, её (ее), их is
// replaced by each of the others, with its lemma, number and gender: the
// three behave alike, and the corpus holds few of each (none when the
// sentence has none of them).
std::vector<CorpusSentence> PronounVariants(const CorpusSentence& sentence);

}  // namespace lexova::training
