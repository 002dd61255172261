/*
 * Confirms or discards the candidate readings held in Segmentation.candidates, slot by slot from
 * slot 1. Each candidate receives the current ending and stem split and a fresh snapshot of
 * CurrentEntry. A whole-word reading is accepted as it stands; any other reading is accepted only
 * if the form synthesised for it reproduces the word. Confirmed records are appended to the list
 * tracked by listHead and listTail, and rejected ones are freed.
 */
#include "analysis/confirm.h"

#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "core/record.h"
#include "synthesis/synthesise_form.h"
#include "text/short_string.h"

namespace lexova {

namespace {

// The reflexive byte of a confirmed reading, by its class.
void SetReflexiveFeature(AnalysisRecord& record) {
    // Either reflexive mode, ся or сь, gives 1. Verbs and infinitives store it in byte 3,
    // participles in byte 8, and other classes are left untouched.
    const std::uint8_t value = Flags.reflexiveMode != kNoReflexive ? 1 : 0;
    if (record.wordClass == Verb || record.wordClass == Infinitive) {
        record.features[3] = value;
    } else if (record.wordClass == Participle) {
        record.features[8] = value;
    }
}

}  // namespace

bool ConfirmCandidates(std::string_view word) {
    auto& state = Segmentation;
    // Every candidate starts from this copy, and the copy is put back before returning, because
    // synthesis is handed candidateStem.
    const std::string stemCopy = state.candidateStem;
    bool confirmedAny = false;
    // Slots are 1-based. The count is capped at kCandidateSlots, so a larger candidateCount cannot
    // index past the array.
    const std::size_t count = std::min<std::size_t>(state.candidateCount, kCandidateSlots);

    for (std::size_t i = 1; i <= count; ++i) {
        AnalysisRecord* record = state.candidates[i];
        if (record == nullptr) continue;

        // Fresh synthesis outputs and stem for every candidate.
        state.candidateStem = stemCopy;
        Synthesis.Reset();

        // The split and the entry go into the candidate.
        AssignCut(record->ending, state.currentEnding, kRecordEndingCapacity);
        AssignCut(record->stem, state.candidateStem, kStemCapacity);
        CurrentEntry.baseText.clear();
        CurrentEntry.codeList.clear();
        delete record->entry;
        record->entry = new EntrySnapshot;
        SnapshotCurrentEntry(*record->entry);

        // Confirm: whole-word readings at once, others by synthesis.
        bool confirmed = state.wholeWordReading;
        if (!confirmed) {
            std::string form;
            SynthesiseForm(state.candidates[i], state.candidateStem, form);
            // Either the main form matches with no error, or the alternate form matches with no
            // error of its own while the main form's error is not the prefix error.
            confirmed = (form == word && Synthesis.formError == form_error::kNone) ||
                        (Synthesis.altForm == word && Synthesis.altFormError == form_error::kNone &&
                         Synthesis.formError != form_error::kPrefix);
            // The slot is read again after synthesis because SynthesiseForm is given the slot
            // itself. A null slot is neither linked nor freed below.
            record = state.candidates[i];
        }

        if (record != nullptr) {
            if (confirmed) {
                confirmedAny = true;
                SetReflexiveFeature(*record);
                // An empty caller list takes the record as its head; otherwise it goes after the
                // last confirmed record. Clearing next ends the chain there.
                if (state.listHead != nullptr && *state.listHead == nullptr) {
                    *state.listHead = record;
                } else if (state.listTail != nullptr) {
                    state.listTail->next = record;
                }
                state.listTail = record;
                record->next = nullptr;
            } else {
                FreeAnalysisRecord(record);
            }
        }
        state.candidates[i] = nullptr;
    }

    state.candidateStem = stemCopy;
    return confirmedAny;
}

}  // namespace lexova
