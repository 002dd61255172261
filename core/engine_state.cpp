#include "analysis/state.h"

#include "dictionary/entry.h"
#include "text/cp1251_literal.h"

namespace lexova {

thread_local SegmentationState Segmentation;
thread_local std::uint8_t reflexiveMode = 0;
thread_local std::uint8_t compoundState = 0;

bool HasMarkIn(const std::array<std::string, 6>& marks, std::string_view sign) {
    for (const auto& slot : marks) {
        if (slot == "(") return false;
        if (slot == sign) return true;
    }
    return false;
}

bool HasMark(std::string_view sign) { return HasMarkIn(CurrentEntry.marks, sign); }

void NoteCreated(const AnalysisRecord& record) {
    Segmentation.lastCreated.any = true;
    Segmentation.lastCreated.wordClass = record.wordClass;
    Segmentation.lastCreated.feature0 = record.features[0];
}

}  // namespace lexova
