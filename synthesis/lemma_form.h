// Form synthesis for lemma building: the twin of SynthesiseForm that reads the
// entry from a reading's snapshot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/record.h"

namespace lexova {

// Builds the form of the working record `reading` (class and features of the
// lemma form; its entry is the reading's snapshot) into `stemBuffer` (on
// entry the record's stem). `status` (set to 0 by the caller) becomes negative
// when no form can be built. `alternative` receives the alternative form.
void SynthesiseLemmaForm(AnalysisRecord& reading, std::string& stemBuffer,
                         std::size_t stemCapacity, std::int32_t& spareStatus,
                         std::int32_t& status, std::string& remark, std::uint8_t& animate,
                         std::uint8_t reflexive, std::string_view shortScheme,
                         std::string_view stressScheme2, const std::array<std::string, 6>& marks,
                         std::string_view stressScheme, std::int32_t typeNumber,
                         std::string& mark, std::size_t markCapacity, std::string& alternative,
                         std::size_t alternativeCapacity);

}  // namespace lexova
