// Wording of a reading's features in English, short Russian and long Russian.
#pragma once

#include <string>

#include "core/record.h"

namespace lexova {

enum GrammarStyle : int { English = 0, RussianShort = 1, RussianLong = 2 };

// Feature texts (code page 1251, at most 255 bytes). Every word carries its
// own trailing separator.
std::string WordFeaturesEnglish(const AnalysisRecord& record);
std::string WordFeaturesRussianShort(const AnalysisRecord& record);
std::string WordFeaturesRussianLong(const AnalysisRecord& record);

// Style 0 English, 1 short Russian, any other value long Russian.
std::string WordFeatures(const AnalysisRecord& record, int style);

}  // namespace lexova
