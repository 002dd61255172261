/*
 * Allocates, frees and copies single readings, and releases whole reading lists. A record owns its
 * EntrySnapshot, so freeing a record deletes the snapshot first. Copying transfers only as many
 * feature bytes as the source's word class uses and does not touch the snapshot pointer.
 */
#include "core/record.h"

#include "text/short_string.h"

namespace lexova {

namespace {

// How many feature bytes a class uses.
std::size_t FeatureCount(std::uint8_t wordClass) {
    // Classes not listed, such as Preposition or Adverb, count 0. Copying one of them transfers no
    // feature bytes, so the destination keeps its old ones.
    switch (wordClass) {
        case Noun: return 4;
        case Verb:
        case Infinitive: return 6;
        case Adjective:
        case Pronoun:
        case Numeral:
        case AdjectivalNumeral: return 5;
        case Participle: return 9;
        default: return 0;
    }
}

}  // namespace

AnalysisRecord* NewAnalysisRecord() { return new AnalysisRecord; }

void FreeAnalysisRecord(AnalysisRecord* record) {
    if (record == nullptr) return;
    delete record->entry;
    record->entry = nullptr;
    delete record;
}

void CopyAnalysisRecord(const AnalysisRecord& source, AnalysisRecord& destination) {
    // After the copy, the destination points at the same next record as the source, so the two
    // chains share their tails.
    destination.next = source.next;
    AssignCut(destination.stem, source.stem, kStemCapacity);
    AssignCut(destination.ending, source.ending, kRecordEndingCapacity);
    destination.wordClass = source.wordClass;
    const std::size_t count = FeatureCount(source.wordClass);
    for (std::size_t i = 0; i < count; ++i) destination.features[i] = source.features[i];
}

void ReleaseAnalysisList(AnalysisRecord*& head) {
    // Unlink each record before freeing it, so `head` is always null or live.
    while (head != nullptr) {
        AnalysisRecord* first = head;
        head = first->next;
        FreeAnalysisRecord(first);
    }
}

}  // namespace lexova
