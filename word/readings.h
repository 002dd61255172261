// One reading of a word in words and as a value, and the order in which the
// word service lists readings. The lowest layer of the word service: the
// rules for unknown words and DescribeWord both build on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "grammar_text/tags.h"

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

// Where a reading came from.
enum class ReadingSource : std::uint8_t {
    Dictionary,   // an entry of the loaded dictionary confirmed it
    UnknownWord,  // a rule for words the dictionary does not hold made it
    Guess,        // the guesser by analogy made it (GuessByAnalogy)
};

// One reading of a word as a value. Texts are in code page 1251.
struct WordReading {
    std::string lemma;  // the dictionary form; empty when none can be built
    std::uint8_t wordClass = kUnsetFeature;  // a WordClass
    std::array<std::uint8_t, 9> features{};  // the feature bytes, as the analysis gave them
    // The part-of-speech and gender mark and the six mark characters of the
    // entry that confirmed the reading (for a rule: of its model word's entry);
    // empty when the reading has no entry.
    std::string mark;
    std::array<std::string, 6> marks;
    NameKind nameKind = NameKind::None;  // the entry's kind of proper name
    bool nameInCapitals = false;  // the entry is a name written all in capitals (ООН)
    TagList tags;         // the feature values (grammar_text/tags.h), from the record and its entry
    std::string wording;  // the features in words, in the asked style
    std::string result;   // ResultString(lemma, wording): what the flat line shows
    ReadingSource source = ReadingSource::Dictionary;
};

// The value of `record`: its lemma and wording as DescribeReading gives them,
// its class, features, entry marks and tags, taken before the lemma is built.
WordReading ReadingValue(const AnalysisRecord& record, bool lemmaIsParticiple, int style,
                         ReadingSource source);

// Negative, zero or positive as `a` sorts before, with or after `b`: А-Я
// folded to а-я and Ё/ё to е, then bytes compared (not the user's locale).
int CompareFolded(std::string_view a, std::string_view b);

// Puts `reading` into `readings`, kept in CompareFolded order of their
// result strings; false when a reading with an equal result string is
// already there. That reading is left alone, except that it loses its name
// kind (and NameType tag) when the two differ in it: a reading that a common
// word gives too is the common word's; and it is written in capitals only
// when both are.
bool AddReading(std::vector<WordReading>& readings, WordReading reading);

// Result strings kept in CompareFolded order; a string equal after folding
// to one already present is not added.
class ReadingsList {
public:
    void Clear() { items_.clear(); }
    // Inserts in order; false when an equal string is already present.
    bool Add(const std::string& text);
    // Appends `text`, which the caller knows to sort after every string
    // present and to equal none (the result strings of WordReadings).
    void Append(const std::string& text) { items_.push_back(text); }
    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
};

}  // namespace lexova
