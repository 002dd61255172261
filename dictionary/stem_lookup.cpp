#include "dictionary/stem_lookup.h"

#include <string>

#include "analysis/record.h"
#include "analysis/state.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry.h"
#include "synthesis/synthesise_form.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

thread_local StemLookupFunction StemLookup = StemDictionaryLookup;

bool StemDictionaryLookup(std::string_view stem) {
    std::string payload;
    if (!FindRecord(DictionaryKind::Stem, stem, payload)) return false;
    AppendCut(CurrentEntry.pendingEntries, payload, 255);
    return true;
}

void NextStemEntry(std::string_view stem) {
    // Reset the fields every entry sets afresh.
    for (auto& slot : CurrentEntry.marks) slot.clear();
    CurrentEntry.prefixSetRow = 0;
    CurrentEntry.stressScheme.clear();
    CurrentEntry.mark.clear();
    CurrentEntry.typeNumber = -1;
    CurrentEntry.stressScheme2 = "a";
    CurrentEntry.stressScheme2Code = "a";
    CurrentEntry.indexByte2 = 0;
    CurrentEntry.indexByte = 0;
    CurrentEntry.remark.clear();
    CurrentEntry.lemmaYo.clear();

    // Decode the next homonym, or the first entry of the stem's record.
    if (!CurrentEntry.pendingEntries.empty()) {
        ParseStemEntry();
        return;
    }
    if (StemLookup(stem)) {
        ParseStemEntry();
        return;
    }
    CurrentEntry.pendingEntries.clear();
}

int PrefixClass(std::string_view prefix) {
    const std::size_t length = prefix.size();
    const unsigned char first = LetterAt(prefix, 1);
    const unsigned char second = LetterAt(prefix, 2);
    const unsigned char third = LetterAt(prefix, 3);

    if (prefix == W("вы")) return 1;
    switch (static_cast<char>(first)) {
        case Ch("д"): return 2;
        case Ch("з"): return 3;
        case Ch("н"):
            if (length == 2) return 4;
            return second == static_cast<unsigned char>(Ch("а")) ? 18 : 5;
        case Ch("о"):
            if (length == 1) return 6;
            return second == static_cast<unsigned char>(Ch("т")) ? 20 : 19;
        case Ch("п"):
            if (second == static_cast<unsigned char>(Ch("е"))) return 7;
            if (second == static_cast<unsigned char>(Ch("о"))) {
                if (length == 2) return 8;
                if (length == 3) return 22;
                if (length == 4) return third == static_cast<unsigned char>(Ch("л")) ? 9 : 22;
                return 0;
            }
            if (second == static_cast<unsigned char>(Ch("р"))) {
                if (length >= 4) return 21;
                if (third == static_cast<unsigned char>(Ch("е"))) return 10;
                if (third == static_cast<unsigned char>(Ch("и"))) return 11;
                if (third == static_cast<unsigned char>(Ch("о"))) return 12;
                return 0;
            }
            return 0;
        case Ch("у"): return 13;
        case Ch("в"):
            if (length == 1 || prefix == W("во") || prefix == W("въ")) return 14;
            if (prefix == W("вз") || prefix == W("вс")) return 15;
            if (length == 2) return 0;
            return second == static_cast<unsigned char>(Ch("о")) ? 16 : 15;
        case Ch("и"): return 17;
        case Ch("р"): return 23;
        case Ch("с"): return 24;
        default: return 0;
    }
}

bool PrefixAllowed(int table, std::string_view prefix, std::int32_t row) {
    return PrefixTableBit(table, row, PrefixClass(prefix));
}

namespace {

// The reflexive byte of a confirmed reading, by its class.
void SetReflexiveFeature(AnalysisRecord& record) {
    const std::uint8_t value = reflexiveMode != 0 ? 1 : 0;
    if (record.wordClass == Verb || record.wordClass == Infinitive) {
        record.features[3] = value;
    } else if (record.wordClass == Participle) {
        record.features[8] = value;
    }
}

// A snapshot of the current entry and the segmentation's prefixes.
EntrySnapshot* SnapshotOfCurrentEntry() {
    auto* snapshot = new EntrySnapshot;
    AssignCut(snapshot->mark, CurrentEntry.mark, 7);
    snapshot->typeNumber = CurrentEntry.typeNumber;
    AssignCut(snapshot->stressScheme, CurrentEntry.stressScheme, 1);
    AssignCut(snapshot->remark, CurrentEntry.remark, 25);
    for (std::size_t i = 0; i < snapshot->marks.size(); ++i) {
        AssignCut(snapshot->marks[i], CurrentEntry.marks[i], 1);
    }
    AssignCut(snapshot->prefix, Segmentation.currentPrefix, 6);
    AssignCut(snapshot->prefix2, Segmentation.currentPrefix2, 6);
    snapshot->indexByte = static_cast<std::uint8_t>(CurrentEntry.indexByte);
    snapshot->indexByte2 = static_cast<std::uint8_t>(CurrentEntry.indexByte2);
    AssignCut(snapshot->stressSchemeCode, CurrentEntry.stressSchemeCode, 1);
    AssignCut(snapshot->stressScheme2, CurrentEntry.stressScheme2, 1);
    AssignCut(snapshot->stressScheme2Code, CurrentEntry.stressScheme2Code, 1);
    AssignCut(snapshot->shortScheme, CurrentEntry.shortScheme, 1);
    AssignCut(snapshot->suffix, CurrentEntry.suffix, 4);
    snapshot->lemmaYo = CurrentEntry.lemmaYo;
    return snapshot;
}

}  // namespace

bool ConfirmCandidates(std::string_view word) {
    auto& state = Segmentation;
    const std::string stemCopy = state.candidateStem;
    bool confirmedAny = false;
    const std::size_t count = state.candidateCount < 6 ? state.candidateCount : 6;

    for (std::size_t i = 1; i <= count; ++i) {
        AnalysisRecord* record = state.candidates[i];
        if (record == nullptr) continue;

        // Fresh synthesis outputs and stem for every candidate.
        state.candidateStem = stemCopy;
        altForm.clear();
        formError = 0;
        altFormError = 0;

        // The split and the entry go into the candidate.
        AssignCut(record->ending, state.currentEnding, 4);
        AssignCut(record->stem, state.candidateStem, 40);
        CurrentEntry.baseText.clear();
        CurrentEntry.codeList.clear();
        delete record->entry;
        record->entry = SnapshotOfCurrentEntry();

        // Confirm: whole-word readings at once, others by synthesis.
        bool confirmed = state.wholeWordReading;
        if (!confirmed) {
            std::string form;
            SynthesiseForm(state.candidates[i], state.candidateStem, form);
            confirmed = (form == word && formError == 0) ||
                        (altForm == word && altFormError == 0 && formError != form_error::kPrefix);
            record = state.candidates[i];
        }

        if (record != nullptr) {
            if (confirmed) {
                confirmedAny = true;
                SetReflexiveFeature(*record);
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
