// Readings of entries without inflection and of entries with code lists.
#pragma once

#include <string_view>

#include "core/record.h"

namespace lexova {

// Whether the current (uninflected or "[") entry may give a reading for `stem`.
bool AcceptWholeWord(std::string_view stem);
// Builds and confirms the whole-word reading(s) of the current entry.
void BuildWholeWordReading(std::string_view stem, std::string_view word);
// The prefix rules for whole-word entries.
bool CheckPrefixedStem(std::string_view stem);
// Decodes the entry's code list into up to six readings, starting with `record`.
void ApplyCodeList(AnalysisRecord* record);

}  // namespace lexova
