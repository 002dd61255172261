// A disambiguated corpus in CoNLL-U (the OpenCorpora sentences with one
// reading per token): its sentences, and which of the analyser's readings
// stand for each token's annotation.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disambiguation/word_readings.h"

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
// whether it stands for the token: the same lemma and the tag's features.
// Participles, which the corpus tags as adjectives with the participle as
// lemma, are matched by their features when no adjective reading has the
// lemma. All false when none does.
std::vector<char> GoldReadings(const CorpusToken& token, std::span<const WordReading> readings);

}  // namespace lexova::training
