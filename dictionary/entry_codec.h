// The byte layout of one dictionary entry, both ways: decoding raw entry
// bytes into fields and encoding fields into bytes. ParseStemEntry, the delta
// look-up, the compiler and `dump` all go through these twins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace lexova {

// Tags of an entry's tagged fields.
namespace entry_tag {
inline constexpr std::uint8_t kBaseText = 1;      // text
inline constexpr std::uint8_t kCodeList = 2;      // text
inline constexpr std::uint8_t kRemark = 3;        // text
// "ё" in the entry's lemma: one byte per "ё", its position counted from the
// lemma's end (1: the last letter), 1..254. Readers that do not know it skip
// it, as any unknown tag.
inline constexpr std::uint8_t kLemmaYo = 250;
// The kind of proper name the entry is: one byte, a NameKind code 1..5
// (core/record.h) in the low bits, plus kNameInCapitals for a name written
// all in capitals (an abbreviation: ООН, США). Readers that do not know it
// skip it, as any unknown tag; any other value reads as a common word.
inline constexpr std::uint8_t kNameKind = 249;
inline constexpr std::uint8_t kPrefixSetRow = 251;  // decimal digits
inline constexpr std::uint8_t kStress2 = 252;     // one byte: a stress code
inline constexpr std::uint8_t kShortScheme = 253; // one byte, taken as it is
inline constexpr std::uint8_t kIndexByte2 = 254;  // one byte
}  // namespace entry_tag

struct RawTag {
    std::uint8_t tag = 0;
    // Tags 1, 2, 3: text in code page 1251. Others: the raw value bytes.
    std::string value;
};

// One entry as stored. Texts (marks, tag texts) are code page 1251 here; the
// codec converts them to and from code page 866.
struct RawEntry {
    std::uint8_t markCode = 0;
    std::uint8_t typeNumber = 0;
    std::uint8_t stressCode = 0;
    std::uint8_t indexByte = 0;
    std::vector<std::string> marks;  // one character each, in slot order
    std::vector<RawTag> tags;        // in stored order
};

// The bit of a tag-249 byte that marks a name written all in capitals.
inline constexpr std::uint8_t kNameInCapitals = 0x80;

// The kind of proper name a tag-249 value names: its one byte, without the
// kNameInCapitals bit, as a NameKind code 1..5; None for any other value
// (empty, longer, out of range).
NameKind NameKindOfByte(std::string_view value);

// Whether a tag-249 value names a proper name written all in capitals: a
// kind NameKindOfByte reads, with the kNameInCapitals bit.
bool NameInCapitalsOfByte(std::string_view value);

// The tag-249 value of a proper name of `kind` (not None), written all in
// capitals or not.
std::string NameKindByte(NameKind kind, bool inCapitals);

// Encodes one entry (no separator). The caller guarantees what the reader
// needs: no 0xFF in the head bytes, marks or values, at most 6 marks.
std::string EncodeEntry(const RawEntry& entry);

// Joins encoded entries into a payload with the FF FF separator.
std::string JoinEntries(const std::vector<std::string>& encodedEntries);

// Splits a payload at FF FF (a single trailing FF is ignored) and decodes
// every entry; entries shorter than their four head bytes are skipped.
// All marks are returned (the reader keeps only the first six).
std::vector<RawEntry> DecodePayload(std::string_view payload);

// Decodes one entry's bytes (no separator inside); false when it is shorter
// than its four head bytes.
bool DecodeEntry(std::string_view bytes, RawEntry& entry);

}  // namespace lexova
