// Decoding of dictionary entries into the engine-wide current entry, the mark
// and stress tables, form codes, and the delta-dictionary look-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/record.h"

namespace lexova {

// The decoded dictionary entry being tried. Capacities (code-page-1251 bytes)
// in the comments.
struct CurrentEntryRecord {
    std::string mark;               // 10: part-of-speech and gender mark
    std::int32_t typeNumber = -1;   // entry byte 2; 0 with stress code 0; -1: nothing decoded
    std::string stressScheme;       // 10: base letter a..f, or blank
    std::string stressSchemeCode;   // 1: detailed letter a..m, or blank
    std::string stressScheme2;      // 1: tag 252 base letter
    std::string stressScheme2Code;  // 1: tag 252 detailed letter
    std::string shortScheme;        // 1: tag 253, or a/b/c from stress codes 1..3
    std::int32_t indexByte = 0;     // entry byte 4
    std::int32_t indexByte2 = 0;    // tag 254
    std::array<std::string, 6> marks;  // 1 each: mark characters, positions 5..10
    std::string baseText;           // 40: tag 1
    std::string codeList;           // 40: tag 2, form codes separated by ";"
    std::string remark;             // 40: tag 3; also the text RemarkLetter reads
    std::int32_t prefixSetRow = 0;  // tag 251; 0 when absent or not a number
    std::string lemmaYo;            // tag 250: positions of "ё" from the lemma's end, one byte each
    std::int32_t paradigmClass = -1;  // ending-table class; 0 uninflected; -1 none
    std::uint8_t animate = 0;       // 1 animate
    std::string pendingEntries;     // 255: undecoded rest of the last stem payload
    std::string suffix;             // 4: participle suffix found by form synthesis
};

// This thread's current entry.
extern thread_local CurrentEntryRecord CurrentEntry;

// Writes blanks, then the base and detailed letters of `code` into the two
// outputs (cut to their capacities); codes 1..3 also set shortScheme.
void DecodeStressCode(int code, std::string& baseLetter, std::size_t baseCapacity,
                      std::string& detailedLetter, std::size_t detailedCapacity);

// Stem-dictionary mark text of a mark code; sets paradigmClass and animate.
std::string StemMarkAndClass(int code);
// Delta-dictionary mark text of a mark code; no other effect.
std::string DeltaMark(int code);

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
