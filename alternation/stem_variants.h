// Stem alternations: the alternate stems of an entry (fleeting vowels, nouns
// in "енок", velar adjectives, verb stem alternations) and their inverse.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine_state.h"

namespace lexova {

// Fills stemVariants from the stored stem and the entry's index. `remark`
// becomes the current remark text (CurrentEntry.remark) that RemarkLetter reads.
void ComputeStemVariants(std::string_view stem, std::string_view mark, std::int32_t typeNumber,
                         std::string_view stress, const std::array<std::string, 6>& marks,
                         std::string_view remark);

// The letter of the first "(+X+)" in the current remark text, translated
// (T/Т -> т, C/С -> с, Q -> б, S -> г, Z -> к); a blank when there is none.
char RemarkLetter();

// The dictionary stem of an entry stored with an alternate stem (marks z, y,
// x, w); the stored stem itself otherwise. `remark` becomes the current
// remark text.
std::string RebuildBaseStem(std::string_view stem, std::string_view mark, std::int32_t typeNumber,
                            std::string_view stress, const std::array<std::string, 6>& marks,
                            std::string_view remark);

}  // namespace lexova
