// The state that segmentation, confirmation, the ending tables, whole-word
// readings and form synthesis share while one word form is analysed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/record.h"

namespace lexova {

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
    std::int32_t participleClass = 0;  // 36 or 39 after a strip; 0 at each split
    bool wholeWordReading = false;     // confirmation accepts without synthesis
    std::array<AnalysisRecord*, 7> candidates{};  // slots 1..6 (slot 0 unused)
    std::uint8_t candidateCount = 0;
    std::string candidateStem;     // 40: stem written into candidates
    AnalysisRecord* listTail = nullptr;  // last record appended to the caller's list
    AnalysisRecord** listHead = nullptr;  // the caller's list head variable (set by FindReadings)
    LastCreated lastCreated;
};

// This thread's segmentation state.
extern thread_local SegmentationState Segmentation;

// 0: no reflexive postfix; 1: "ся" taken off; 2: "сь" taken off.
extern thread_local std::uint8_t reflexiveMode;
// 0 at the start of an analysis; 1 set by synthesis (maybe the first part of a
// compound); 2 while the part after the hyphen is analysed because of it.
extern thread_local std::uint8_t compoundState;

// Whether `marks` carries the one-letter mark `sign`: slots are compared in
// order, a slot holding "(" stops the search with false.
bool HasMarkIn(const std::array<std::string, 6>& marks, std::string_view sign);
// HasMarkIn over CurrentEntry.marks.
bool HasMark(std::string_view sign);

// Records `record` as the candidate created last.
void NoteCreated(const AnalysisRecord& record);

}  // namespace lexova
