/*
 * Defines the per-thread instances declared in core/engine_state.h, and gives each record's Reset
 * by assigning a freshly constructed value, so every field returns to its default initializer.
 * SavedWordState copies the word-level records when it is constructed and moves them back when it
 * is destroyed, so a synthesis run inside its scope leaves the surrounding analysis unchanged. The
 * file also holds the mark lookup over CurrentEntry.marks and the copy of the current entry into a
 * reading's EntrySnapshot.
 */
#include "core/engine_state.h"

#include "text/short_string.h"

namespace lexova {

thread_local LoadedDictionary Dictionary;
thread_local StemLookupFunction StemLookup = nullptr;
thread_local GuessedStemRecord GuessedStem;
thread_local CurrentEntryRecord CurrentEntry;
thread_local SegmentationState Segmentation;
thread_local AnalysisFlags Flags;
thread_local AnalysisEntryState AnalysisEntry;
thread_local StemVariantSlots stemVariants;
thread_local SynthesisOutputs Synthesis;

// Assigning a default value releases this thread's hold on the shared images and empties the error
// text.
void LoadedDictionary::Reset() { *this = LoadedDictionary(); }

void GuessedStemRecord::Reset() { *this = GuessedStemRecord(); }

void CurrentEntryRecord::Reset() { *this = CurrentEntryRecord(); }

void SegmentationState::Reset() { *this = SegmentationState(); }

void AnalysisFlags::Reset() { *this = AnalysisFlags(); }

// The compound table's readings are freed first because the assignment below only overwrites the
// pointer, which would leave the records allocated and unreachable.
void AnalysisEntryState::Reset() {
    ReleaseAnalysisList(compoundTable.list);
    *this = AnalysisEntryState();
}

// Unlike AnalysisEntryState::Reset, this leaves the hyphen texts and the particle tail as they
// are.
void ClearCompoundTable() {
    auto& table = AnalysisEntry.compoundTable;
    ReleaseAnalysisList(table.list);
    table.text.clear();
}

void ClearStemVariants() {
    for (std::string& slot : stemVariants) slot.clear();
}

// Each record is copied by value at construction; the dictionary and AnalysisEntry are not saved.
SavedWordState::SavedWordState()
    : entry_(CurrentEntry),
      segmentation_(Segmentation),
      flags_(Flags),
      stemVariants_(stemVariants),
      synthesis_(Synthesis) {}

// The saved copies are moved back because this object ends here. Flags is assigned directly since
// it holds only two bytes.
SavedWordState::~SavedWordState() {
    CurrentEntry = std::move(entry_);
    Segmentation = std::move(segmentation_);
    Flags = flags_;
    stemVariants = std::move(stemVariants_);
    Synthesis = std::move(synthesis_);
}

// Slots after a "(" are never examined: with marks {"^", "(", "И", ...}, asking for "И" returns
// false.
bool HasMarkIn(const std::array<std::string, 6>& marks, std::string_view sign) {
    for (const auto& slot : marks) {
        if (slot == "(") return false;
        if (slot == sign) return true;
    }
    return false;
}

bool HasMark(std::string_view sign) { return HasMarkIn(CurrentEntry.marks, sign); }

// Only the class and the first feature byte are kept, by value, so the record itself can later be
// freed without leaving a dangling reference here.
void NoteCreated(const AnalysisRecord& record) {
    Segmentation.lastCreated.any = true;
    Segmentation.lastCreated.wordClass = record.wordClass;
    Segmentation.lastCreated.feature0 = record.features[0];
}

void SnapshotCurrentEntry(EntrySnapshot& snapshot) {
    // AssignCut truncates each text to the snapshot's capacity. For example, stressScheme can hold
    // 10 bytes in CurrentEntry but keeps only its first byte here.
    AssignCut(snapshot.mark, CurrentEntry.mark, kSnapshotMarkCapacity);
    snapshot.typeNumber = CurrentEntry.typeNumber;
    AssignCut(snapshot.stressScheme, CurrentEntry.stressScheme, 1);
    AssignCut(snapshot.remark, CurrentEntry.remark, kSnapshotRemarkCapacity);
    for (std::size_t i = 0; i < snapshot.marks.size(); ++i)
        AssignCut(snapshot.marks[i], CurrentEntry.marks[i], 1);
    AssignCut(snapshot.prefix, Segmentation.currentPrefix, kPrefixCapacity);
    AssignCut(snapshot.prefix2, Segmentation.currentPrefix2, kPrefixCapacity);
    // The casts keep the low 8 bits of the int32 index bytes.
    snapshot.indexByte = static_cast<std::uint8_t>(CurrentEntry.indexByte);
    snapshot.indexByte2 = static_cast<std::uint8_t>(CurrentEntry.indexByte2);
    AssignCut(snapshot.stressSchemeCode, CurrentEntry.stressSchemeCode, 1);
    AssignCut(snapshot.stressScheme2, CurrentEntry.stressScheme2, 1);
    AssignCut(snapshot.stressScheme2Code, CurrentEntry.stressScheme2Code, 1);
    AssignCut(snapshot.shortScheme, CurrentEntry.shortScheme, 1);
    AssignCut(snapshot.suffix, CurrentEntry.suffix, kSnapshotSuffixCapacity);
    snapshot.lemmaYo = CurrentEntry.lemmaYo;
    snapshot.nameKind = CurrentEntry.nameKind;
    snapshot.nameInCapitals = CurrentEntry.nameInCapitals;
}

}  // namespace lexova
