// The word analysis service: a word's readings as sorted result strings and
// one flat line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace lexova {

// Capacity of the word handed to the analysis.
inline constexpr std::size_t kDescribedWordCapacity = 255;

// One reading in words: its lemma (empty when none can be built) and its
// features in the wording `style`.
struct ReadingText {
    std::string lemma;
    std::string features;
};
ReadingText DescribeReading(const AnalysisRecord& reading, bool lemmaIsParticiple, int style);

// One result string: `lemma`, a blank and `features` in brackets
// ("стол [Noun, Nom, Sg, Masc, Unanim, ]"), cut to the capacity of a result
// string.
std::string ResultString(std::string_view lemma, std::string_view features);

// Result strings kept sorted without the user's locale (А-Я folded to а-я and
// Ё/ё to е, then bytes compared); a string equal after folding to one already
// present is not added.
class ReadingsList {
public:
    void Clear() { items_.clear(); }
    // Inserts in order; false when an equal string is already present.
    bool Add(const std::string& text);
    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
};

// Analyses `word` (code page 866, lower-cased by the corpus run). On success
// `readings` holds the sorted result strings ("lemma [features]"),
// `resultText` the flat line (`sourceWord`, a blank, then every string and a
// blank), and `word` the same line without the trailing blank; returns true.
// Returns false, changing nothing, when the word has no readings.
// `sourceWord` is the word as written (code page 1251).
bool DescribeWord(std::string& word, const std::string& sourceWord, ReadingsList& readings,
                  std::string& resultText, bool lemmaIsParticiple, int style);

}  // namespace lexova
