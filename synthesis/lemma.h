// Lemma building: the dictionary form of one reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/record.h"

namespace lexova {

// Writes the lemma of `reading` as a stem part and an ending part (their
// concatenation is the lemma; both cut to their capacities). Both are empty
// when no lemma can be built.
void BuildLemma(const AnalysisRecord& reading, std::string& stemPart, std::size_t stemCapacity,
                std::string& endingPart, std::size_t endingCapacity, bool lemmaIsParticiple);

// True when one of the six marks of the record's snapshot is exactly `mark`.
bool SnapshotHasMark(const AnalysisRecord& record, std::string_view mark);

}  // namespace lexova
