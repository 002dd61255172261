// The ending step of form synthesis: the inflectional ending (and, for
// participles, the suffix) that an entry has for a reading's features.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/record.h"

namespace lexova {

// Capacities of the ending step's outputs.
inline constexpr std::size_t kEndingCapacity = 5;
inline constexpr std::size_t kSuffixCapacity = 4;
inline constexpr std::size_t kAltFormCapacity = 40;

// What the ending step reads of the entry and of the form being built.
struct EndingContext {
    std::int32_t paradigmClass = 0;  // selects the table (nouns 1..35, adjectives 36..59, verbs 87..103)
    std::int32_t typeNumber = 0;     // pronoun rows, verb suffixes, infinitive, adverb
    std::string_view stressScheme;   // its first letter (Latin a..f) picks the stress exceptions
    std::string_view shortScheme;    // "b" gives the present passive suffix "ом" after a consonant
    const std::array<std::string, 6>* marks = nullptr;  // the entry's marks (null: none)
    std::string_view mark;           // "св", "св-нсв" with mark "9": the past gerund in а/я
    bool animate = false;            // nouns: the animate accusative column
    std::string_view stem;           // the working stem (the chosen stem variant)
    std::string_view baseStem;       // stem slot 1 (the past passive suffix of type 5)
    std::string_view prefix;         // currentPrefix (the imperative after "вы")
    std::string_view prefix2;        // currentPrefix2
    std::uint8_t reflexiveMode = 0;  // 0: the past gerund in "вши" has the alternative "в"
    bool setNounAnimacy = true;      // Noun readings get features[3] from `animate` first
};

// Chooses the ending for `reading` by its word class and features. Writes
// `ending` (cut to 5) except for a participle (kind 0), whose ending comes from
// its adjective-shaped pass; writes `suffix` (cut to 4) for participles;
// writes an alternative ending into `altForm` where the entry has one
// (mark Р/П nouns, pronouns with mark Ф, past gerunds). A Noun reading gets
// its animacy byte when `setNounAnimacy` is true.
void ChooseEnding(AnalysisRecord& reading, const EndingContext& context, std::string& ending,
                  std::string& suffix, std::string& altForm);

}  // namespace lexova
