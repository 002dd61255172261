// One reading of a word form (AnalysisRecord), the copy of the dictionary
// entry that confirmed it (EntrySnapshot), and the list of a word's readings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lexova {

// Word-class codes (AnalysisRecord::wordClass).
enum WordClass : std::uint8_t {
    Noun = 0,
    Verb = 1,
    Adjective = 2,
    Participle = 3,
    Pronoun = 4,
    Infinitive = 5,
    Preposition = 6,
    Conjunction = 7,
    Adverb = 8,
    Numeral = 9,
    Interjection = 10,
    Particle = 11,
    Parenthetical = 12,
    Predicative = 13,
    Comparative = 14,
    AdjectivalNumeral = 15,
};

// The kind of proper name an entry is (entry tag 249): a given name, a
// surname, a patronymic, a place or an organisation; None for a common word.
enum class NameKind : std::uint8_t {
    None = 0,
    Given = 1,
    Surname = 2,
    Patronymic = 3,
    Place = 4,
    Organisation = 5,
};
inline constexpr std::uint8_t kNameKindCount = 6;

// A feature byte that no producer has set: a value no rule and no wording names.
inline constexpr std::uint8_t kUnsetFeature = 0xFF;

// Value codes of the feature bytes.
namespace features {
inline constexpr std::uint8_t kNominative = 0, kGenitive = 1, kDative = 2, kAccusative = 3,
                              kInstrumental = 4, kPrepositional = 5, kNoCase = 6,
                              kUnchanging = 7;
inline constexpr std::uint8_t kSingular = 0, kPlural = 1;
inline constexpr std::uint8_t kMasculine = 0, kFeminine = 1, kNeuter = 2;
inline constexpr std::uint8_t kAnimate = 0, kInanimate = 1;
inline constexpr std::uint8_t kIndicative = 0, kImperative = 1;
inline constexpr std::uint8_t kPast = 0, kPresentFuture = 1, kFuture = 2;
inline constexpr std::uint8_t kFull = 0, kShort = 1, kComparativeForm = 2;
inline constexpr std::uint8_t kParticipleKind = 0, kGerundKind = 1;
inline constexpr std::uint8_t kActive = 0, kPassive = 1;
}  // namespace features

// Capacities (code-page-1251 bytes) of the texts of a record and its
// snapshot, and of the stems every step hands on.
inline constexpr std::size_t kStemCapacity = 40;
inline constexpr std::size_t kRecordEndingCapacity = 4;
inline constexpr std::size_t kSnapshotMarkCapacity = 7;
inline constexpr std::size_t kSnapshotRemarkCapacity = 25;
inline constexpr std::size_t kPrefixCapacity = 6;
inline constexpr std::size_t kSnapshotSuffixCapacity = 4;
// An entry's mark (CurrentEntry.mark) and remark (CurrentEntry.remark).
inline constexpr std::size_t kMarkCapacity = 10;
inline constexpr std::size_t kRemarkCapacity = 40;

// Copy of the decoded dictionary entry taken when a reading was tried.
// Capacities in code-page-1251 bytes are given in the comments; assignments
// cut to them.
struct EntrySnapshot {
    std::string mark;               // 7: part-of-speech and gender mark
    std::int32_t typeNumber = -1;   // inflection type; below 1: none
    std::string stressScheme;       // 1: base stress letter or blank
    std::string remark;             // 25: remark text (alternation annotations)
    std::array<std::string, 6> marks;  // 1 each: the entry's mark characters
    std::string prefix;             // 6: prefix split off by segmentation
    std::string prefix2;            // 6: second prefix ("не" on negated participles)
    std::uint8_t indexByte = 0;     // entry byte 4 (+1 when "не" was put in front)
    std::uint8_t indexByte2 = 0;    // tag 254
    std::string stressSchemeCode;   // 1: detailed stress letter a..m
    std::string stressScheme2;      // 1: base letter of the second scheme
    std::string stressScheme2Code;  // 1: detailed letter of the second scheme
    std::string shortScheme;        // 1: tag 253
    std::string suffix;             // 4: participle suffix found by synthesis
    std::string lemmaYo;            // 8: entry tag 250, the "ё" of the lemma (positions from its end)
    NameKind nameKind = NameKind::None;  // entry tag 249: the kind of proper name
    bool nameInCapitals = false;  // entry tag 249: the name is written all in capitals (ООН)
};

// One reading. Records are heap-allocated one by one and chained through
// `next`; a record owns its snapshot.
struct AnalysisRecord {
    AnalysisRecord* next = nullptr;
    std::string stem;    // 40: the looked-up part (or the whole-word base form)
    std::string ending;  // 4: the ending split off; empty for whole-word readings
    EntrySnapshot* entry = nullptr;  // owned
    std::uint8_t wordClass = kUnsetFeature;
    std::array<std::uint8_t, 9> features = {kUnsetFeature, kUnsetFeature, kUnsetFeature,
                                            kUnsetFeature, kUnsetFeature, kUnsetFeature,
                                            kUnsetFeature, kUnsetFeature, kUnsetFeature};
};

// A new record: no snapshot, class and every feature byte unset (0xFF).
AnalysisRecord* NewAnalysisRecord();
// Frees a record's snapshot, then the record. Null is allowed.
void FreeAnalysisRecord(AnalysisRecord* record);

// Copies `next`, `stem`, `ending`, `wordClass` and as many feature bytes as
// the source's class uses (4 nouns; 6 verbs, infinitives; 5 adjectives,
// pronouns, numerals, adjectival numerals; 9 participles; none otherwise).
// The destination's `entry` is left alone.
void CopyAnalysisRecord(const AnalysisRecord& source, AnalysisRecord& destination);

// Frees every record of the list (snapshots first); `head` ends up null.
void ReleaseAnalysisList(AnalysisRecord*& head);

}  // namespace lexova
