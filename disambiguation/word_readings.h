// The readings of one word token as values, for the disambiguator: the
// analyser's results as the flat line shows them, each with its lemma, word
// class and feature bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lexova {

// One reading of a word: what the flat line shows for it, and what the
// model reads from it.
struct WordReading {
    std::string result;  // the result string "lemma [features]" (code page 1251)
    std::string lemma;  // code page 1251
    std::uint8_t wordClass = 0xFF;  // the analysis record's class; 0xFF: not known
    std::array<std::uint8_t, 9> features = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0xFF};
};

// The readings of the word token `token` (code page 1251, as written) with
// the dictionary this thread has loaded, in the order of the flat line that
// the word service gives for it (sorted, equal result strings once, the
// first reading behind each kept). Returns false, with `readings` empty, when
// the word has none (the caller words a number or an unknown word).
bool ReadWord(const std::string& token, bool lemmaIsParticiple, int style,
              std::vector<WordReading>& readings);

}  // namespace lexova
