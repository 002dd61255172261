// Decoding of dictionary entries into the engine-wide current entry, the mark
// and stress tables, form codes, and the delta-dictionary look-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "core/record.h"
#include "text/cp1251_literal.h"

namespace lexova {

// Writes blanks, then the base and detailed letters of `code` into the two
// outputs (cut to their capacities); codes 1..3 also set shortScheme.
void DecodeStressCode(int code, std::string& baseLetter, std::size_t baseCapacity,
                      std::string& detailedLetter, std::size_t detailedCapacity);

// Stem-dictionary mark text of a mark code; sets paradigmClass and animate.
std::string StemMarkAndClass(int code);
// Delta-dictionary mark text of a mark code; no other effect.
std::string DeltaMark(int code);

// "св", "нсв" or "св-нсв": the marks of verb entries.
inline bool IsVerbMark(std::string_view mark) {
    return mark == W("св") || mark == W("нсв") || mark == W("св-нсв");
}
// The marks of noun entries: "м", "мо", "ж", "жо", "мо-жо", "с", "со",
// "мн неод", "мн одуш".
bool IsNounMark(std::string_view mark);
// The word class that an entry without inflection gives its reading, by its
// mark: "н" and "сравн." Adverb, "предл." Preposition, "мс" Pronoun, "союз"
// Conjunction, "част." Particle, "вводн." Parenthetical, "предик."
// Predicative, "числ." Numeral, "числ-п" AdjectivalNumeral, "межд."
// Interjection, the verb marks Verb, "п" Adjective, the noun marks Noun.
// False, leaving `wordClass` alone, for a mark that names no class (the
// analysis reads such an entry as a noun).
bool WordClassOfMark(std::string_view mark, std::uint8_t& wordClass);

// True when two mark texts name the same mark ("числ-п" and "числ.-п" are one).
bool SameMark(std::string_view a, std::string_view b);

// Decodes the first entry of CurrentEntry.pendingEntries and removes it.
void ParseStemEntry();

// The form code of a reading (the vocabulary of code lists), at most 5 letters.
// Sets features[0] of a Pronoun or Numeral reading to 0.
std::string FormCode(AnalysisRecord& reading);

// Whether `code` is an item of the ";"-separated `list` (first occurrence only).
bool CodeListHas(std::string_view list, std::string_view code);

// For an entry marked "@" or "[": the replacement stem that the delta
// dictionary gives `stem` for this reading's form, or "" when none. A chosen
// entry is copied into the reading's snapshot and into CurrentEntry.
std::string FindDeltaEntry(std::string_view stem, AnalysisRecord& reading);

}  // namespace lexova
