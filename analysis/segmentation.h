// Segmentation of a word form into prefix, stem and ending; every split is
// tried and every confirmed reading collected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/record.h"

namespace lexova {

// Appends every confirmed reading of `word` (lower case, code page 1251, no
// reflexive postfix, at most 255 letters) to the list at `head` (which the
// caller has set to null). True when a candidate was confirmed or a whole-word
// reading accepted.
bool FindReadings(std::string_view word, AnalysisRecord*& head);

// Appends the readings of the whole-word entries stored under `word` itself
// (no prefix taken off, no ending split) to the list at `head` (set to null
// by the caller). True when such a reading was accepted.
bool FindWholeWordReadings(std::string_view word, AnalysisRecord*& head);

// Ending group code; 0 when `ending` is not a known ending.
std::int32_t ClassifyEnding(std::string_view ending);

// Takes the longest known prefix (up to 6 letters, leaving one) off `text`
// (capacity 40) into currentPrefix, or currentPrefix2 when that is taken.
// 1 when a prefix was taken, 0 otherwise.
int StripPrefix(std::string& text);

// Takes a participle or gerund suffix off `stem`; 2 with participleSuffix and
// participleClass set, 0 with participleSuffix emptied.
int StripParticipleSuffix(std::string& stem);

}  // namespace lexova
