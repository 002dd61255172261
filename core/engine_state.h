// Engine-wide state: every record that the steps of an analysis or a
// synthesis hand to each other, in one place. One struct per concern, each
// with one Reset that gives it the value it has in a new thread. Every
// instance is `thread_local`, so each thread runs an engine of its own; no
// other mutable state of the engine is global. docs/architecture.md tells
// which step reads and writes which field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/record.h"

namespace lexova {

struct DictionaryImages;  // dictionary/dictionary.h

// ---- The loaded dictionary ----

// What LoadDictionary or AttachDictionary left in this thread.
struct LoadedDictionary {
    // The image in use (immutable, perhaps shared with other threads); null
    // when nothing is loaded.
    std::shared_ptr<const DictionaryImages> images;
    // Why the last load failed, naming the file; "" after a success.
    std::string error;

    void Reset();
};
extern thread_local LoadedDictionary Dictionary;

// Looks a stem up and appends the record's payload to
// CurrentEntry.pendingEntries; true when found.
using StemLookupFunction = bool (*)(std::string_view stem);
// The lookup NextStemEntry uses; null (the value in a new thread) means the
// stem dictionary (StemDictionaryLookup). Tests put a recording one here.
extern thread_local StemLookupFunction StemLookup;

// The one stem the guesser by analogy lends the analysis while it tries a
// guess: the lookup it puts into StemLookup finds `stem` with `payload` (one
// or more entries as the stem dictionary stores them) and nothing else.
struct GuessedStemRecord {
    std::string stem;     // code page 1251
    std::string payload;

    void Reset();
};
extern thread_local GuessedStemRecord GuessedStem;

// ---- The decoded dictionary entry (written by entry decoding) ----

// Capacities of the entry fields that other steps copy or fill.
inline constexpr std::size_t kBaseTextCapacity = 40;
inline constexpr std::size_t kPendingEntriesCapacity = 255;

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
    NameKind nameKind = NameKind::None;  // tag 249: the kind of proper name; None for a common word
    bool nameInCapitals = false;  // tag 249: the name is written all in capitals (ООН)
    std::int32_t paradigmClass = -1;  // ending-table class; 0 uninflected; -1 none
    std::uint8_t animate = 0;       // 1 animate
    std::string pendingEntries;     // 255: undecoded rest of the last stem payload
    std::string suffix;             // 4: participle suffix found by form synthesis

    void Reset();
};
extern thread_local CurrentEntryRecord CurrentEntry;

// ---- Segmentation (written by segmentation, read by confirmation, the
// ending tables, whole-word readings and form synthesis) ----

// Candidate slots of one entry: 1..kCandidateSlots (slot 0 unused).
inline constexpr std::size_t kCandidateSlots = 6;
// Capacity of the working word.
inline constexpr std::size_t kWorkWordCapacity = 40;
// Paradigm classes a participle suffix strip gives (passive; active or gerund).
inline constexpr std::int32_t kPassiveParticipleClass = 36;
inline constexpr std::int32_t kActiveParticipleClass = 39;

// Class and first feature byte of the candidate created last, kept by value.
struct LastCreated {
    bool any = false;  // false: "none", nothing created yet
    std::uint8_t wordClass = kUnsetFeature;
    std::uint8_t feature0 = kUnsetFeature;
};

struct SegmentationState {
    std::string workWord;          // 40: the form being split (after a prefix: the rest)
    std::string currentEnding;     // 5: ending of the current split, 0..4 letters
    std::string currentPrefix;     // 6: prefix taken off the form
    std::string currentPrefix2;    // 6: second prefix slot
    std::string participleSuffix;  // 6: suffix taken off the stem in this split
    std::string previousSuffix;    // 6: copy of participleSuffix after each suffix step
    std::uint8_t suffixSteps = 0;  // suffix steps made in this split
    // kPassiveParticipleClass or kActiveParticipleClass after a strip; 0 at each split.
    std::int32_t participleClass = 0;
    bool wholeWordReading = false;     // confirmation accepts without synthesis
    std::array<AnalysisRecord*, kCandidateSlots + 1> candidates{};  // slots 1..6 (slot 0 unused)
    std::uint8_t candidateCount = 0;
    std::string candidateStem;     // 40: stem written into candidates
    AnalysisRecord* listTail = nullptr;  // last record appended to the caller's list
    AnalysisRecord** listHead = nullptr;  // the caller's list head variable (set by FindReadings)
    LastCreated lastCreated;

    void Reset();
};
extern thread_local SegmentationState Segmentation;

// ---- Flags that the analysis entry and form synthesis set for each other ----

// AnalysisFlags::reflexiveMode.
enum ReflexiveMode : std::uint8_t {
    kNoReflexive = 0,  // the form carries no reflexive postfix
    kReflexiveSya = 1, // "ся" was taken off
    kReflexiveSj = 2,  // "сь" was taken off
};
// AnalysisFlags::compoundState.
enum CompoundState : std::uint8_t {
    kNoCompound = 0,        // the start of every analysis
    kMaybeCompoundHead = 1, // synthesis met a short neuter adjective: maybe the first part of a compound
    kCompoundTail = 2,      // the part after the hyphen is analysed because of it
};

struct AnalysisFlags {
    std::uint8_t reflexiveMode = kNoReflexive;  // a ReflexiveMode
    std::uint8_t compoundState = kNoCompound;   // a CompoundState

    void Reset();
};
extern thread_local AnalysisFlags Flags;

// ---- The analysis entry: hyphenated words and particles ----

// Capacity of the hyphen parts and of a word handed to the analysis entry.
inline constexpr std::size_t kHyphenPartCapacity = 255;

// First part of a hyphenated word whose tail was analysed separately.
struct CompoundTableEntry {
    AnalysisRecord* list = nullptr;  // the head's readings (owned)
    std::string text;                // the head's text
};

struct AnalysisEntryState {
    std::string hyphenHead;    // 255: text before the last hyphen, until analysed
    std::string hyphenTail;    // 255: text after the last hyphen, until analysed
    std::string headCopy;      // 255: unchanging copy of the head
    std::string tailCopy;      // 255: unchanging copy of the tail
    std::string particleTail;  // "-нибудь" / "-либо" when attached, else empty
    CompoundTableEntry compoundTable;

    // Empties every field, freeing the compound table's readings.
    void Reset();
};
extern thread_local AnalysisEntryState AnalysisEntry;

// Empties the compound table, freeing the readings it holds.
void ClearCompoundTable();

// ---- Stem variants (written by the stem alternations, read by synthesis) ----

// Slots 1..4 (index 0 unused): the stored stem, then working stems A, B, C.
inline constexpr int kStoredStemSlot = 1;
inline constexpr int kStemSlots = 4;
using StemVariantSlots = std::array<std::string, kStemSlots + 1>;
extern thread_local StemVariantSlots stemVariants;

// Empties all four slots (the reset of stemVariants).
void ClearStemVariants();

// ---- Outputs of the last form synthesis ----

// Error codes of synthesised forms (SynthesisOutputs::formError and altFormError).
namespace form_error {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kReflexive = -3;
inline constexpr std::int32_t kNoParticiple = -7;
inline constexpr std::int32_t kRestricted = -11;
inline constexpr std::int32_t kPrefix = -20;
inline constexpr std::int32_t kPassiveReflexive = -128;
inline constexpr std::int32_t kReflexiveOnly = -129;
inline constexpr std::int32_t kDeltaForm = -200;
inline constexpr std::int32_t kSuffixMismatch = -255;
}  // namespace form_error

// Reset by the caller before each SynthesiseForm.
struct SynthesisOutputs {
    // The alternative form, or empty. Like the main form it holds the whole
    // form (the prefixes, stem, suffix and ending, at most 63 letters),
    // never one cut to 40 that could equal a word by accident.
    std::string altForm;
    std::int32_t formError = form_error::kNone;     // error of the synthesised form
    std::int32_t altFormError = form_error::kNone;  // error of the alternative form

    // Called before every synthesis: kept inline and keeps the form's buffer.
    void Reset() {
        altForm.clear();
        formError = form_error::kNone;
        altFormError = form_error::kNone;
    }
};
extern thread_local SynthesisOutputs Synthesis;

// ---- The state of one word, saved whole ----

// Everything a synthesis may change, taken by value: the current entry,
// segmentation, the flags, the stem variants and the synthesis outputs (not
// the dictionary and not the analysis entry, which synthesis only reads).
// Constructed, it saves; destroyed, it puts everything back. Lets a caller
// run syntheses in the middle of an analysis without disturbing it.
class SavedWordState {
public:
    SavedWordState();
    ~SavedWordState();
    SavedWordState(const SavedWordState&) = delete;
    SavedWordState& operator=(const SavedWordState&) = delete;

private:
    CurrentEntryRecord entry_;
    SegmentationState segmentation_;
    AnalysisFlags flags_;
    StemVariantSlots stemVariants_;
    SynthesisOutputs synthesis_;
};

// ---- Rules over the state ----

// Whether `marks` carries the one-letter mark `sign`: slots are compared in
// order, a slot holding "(" stops the search with false.
bool HasMarkIn(const std::array<std::string, 6>& marks, std::string_view sign);
// HasMarkIn over CurrentEntry.marks.
bool HasMark(std::string_view sign);

// Records `record` as the candidate created last (Segmentation.lastCreated).
void NoteCreated(const AnalysisRecord& record);

// Fills `snapshot` from CurrentEntry and the segmentation's prefixes, each
// text cut to the snapshot's capacity.
void SnapshotCurrentEntry(EntrySnapshot& snapshot);

}  // namespace lexova
