// Form synthesis for analysis: the form the current entry has for a
// candidate's features, with its alternative form and error codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "core/record.h"

namespace lexova {

// Builds the form of the current entry for the reading in `reading` (which may
// be changed in place: animacy, participle conversion, reflexive byte).
// `stem` is the working stem (capacity 40) and ends up holding the form cut
// to 40; `output` receives the whole form (at most 63 letters), which is what
// confirmation compares with the word.
void SynthesiseForm(AnalysisRecord*& reading, std::string& stem, std::string& output);

// May set `errorCode` to -3.
void CheckReflexive(std::string_view form, const AnalysisRecord& reading, std::int32_t& errorCode);
// One of the 29 prefixes whose vowel alternates (в/во, с/со, раз/рас/разо ...).
bool IsAlternatingPrefix(std::string_view prefix);

}  // namespace lexova
