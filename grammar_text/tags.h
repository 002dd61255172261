// The tag set: every feature value a reading can carry, with its words in the
// three wordings, its Universal Dependencies equivalent and its OpenCorpora
// grammeme. One table serves the wording of readings, the machine-readable
// output formats and the document of the tag set (docs/tags.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/record.h"

namespace lexova {

// The features of a reading, in the order the document lists them.
enum class TagFeature : std::uint8_t {
    PartOfSpeech,  // code: the word class (16 for every class from 16 up)
    VerbForm,      // participle or gerund (the participle class); code: the kind byte
    Unchanging,    // a noun or adjective entry without inflection; code 1
    Case,
    Number,
    Gender,
    Animacy,
    Mood,
    Tense,
    Person,    // code 1..3
    Voice,     // participles: active or passive
    Form,      // full, short or comparative form of adjectives and participles
    Reflexive, // code 0: not reflexive (not worded), 1: reflexive
    Aspect,    // from the entry's mark: 0 perfective, 1 imperfective, 2 both
    NameType,  // nouns of a proper-name entry; code: the NameKind (core/record.h)
};
inline constexpr std::size_t kTagFeatureCount = 15;

// One value of one feature.
struct TagRow {
    TagFeature feature;
    std::uint8_t code;
    // The words of the value in the English, short Russian and long Russian
    // wordings (code page 1251), each with its own trailing separator exactly
    // as the wording writes it; empty where a style says nothing.
    std::array<std::string_view, 3> words;
    std::string_view upos;         // part-of-speech rows: the UD part of speech
    std::string_view ud;           // the UD feature ("Case=Ins"), or empty
    std::string_view openCorpora;  // the OpenCorpora grammeme(s), or empty
    std::string_view note;         // for the document: when the value is given (UTF-8)
};

// The name of a value in `style` (0 English, 1 short Russian, 2 long
// Russian): its word without the separator that follows it in the wording
// ("Abl", "тв.п.", "Тв. п."; code page 1251); empty where the style has none.
std::string_view TagName(const TagRow& row, int style);

// Every row, feature by feature, codes ascending.
std::span<const TagRow> TagTable();

// The row of a feature value, or null when the value has no row (a case
// byte of 6, an unset byte).
const TagRow* FindTag(TagFeature feature, std::uint8_t code);

// The name of a feature for people ("Part of speech", "Case", ...).
std::string_view TagFeatureName(TagFeature feature);

// One feature value of a reading. `worded` is false for values the wording
// does not show (the aspect, the absence of reflexivity); `shortStyle` is
// false for values the short Russian style leaves out although it has words
// for them (a noun's gender).
struct Tag {
    TagFeature feature = TagFeature::PartOfSpeech;
    std::uint8_t code = 0;
    bool worded = true;
    bool shortStyle = true;
};

// The tags of one reading in the order of its wording; at most kMaxTags.
struct TagList {
    static constexpr std::size_t kMaxTags = 16;
    std::array<Tag, kMaxTags> items{};
    std::size_t size = 0;

    void Add(const Tag& tag) {
        if (size < kMaxTags) items[size++] = tag;
    }
    const Tag* begin() const { return items.data(); }
    const Tag* end() const { return items.data() + size; }
};

// The tags of a reading: its word class and feature bytes, and of its entry
// snapshot (when there is one) the type number, the mark characters and the
// mark (the aspect of verb forms).
TagList ReadingTags(const AnalysisRecord& record);

// The wording of a tag list in `style` (0 English, 1 short Russian, any other
// long Russian): the words of the worded tags, concatenated.
std::string WordTags(const TagList& tags, int style);

// A reading in Universal Dependencies terms: its part of speech (PROPN for a
// noun with a NameType) and its
// features as FEATS writes them ("Animacy=Inan|Case=Loc|Gender=Neut|Number=Sing",
// sorted by name; empty when there are none).
struct UdTag {
    std::string_view upos;
    std::string feats;
};
UdTag UdTagOf(const TagList& tags);

// The table as the Markdown document docs/tags.md holds it (UTF-8).
std::string TagTableMarkdown();

}  // namespace lexova
