// Form synthesis for analysis: the form the current entry has for a
// candidate's features, with its alternative form and error codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/record.h"

namespace lexova {

// Error codes of synthesised forms.
namespace form_error {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kReflexive = -3;
inline constexpr std::int32_t kNoParticiple = -7;
inline constexpr std::int32_t kRestricted = -11;
inline constexpr std::int32_t kPrefix = -20;
inline constexpr std::int32_t kPassiveReflexive = -128;
inline constexpr std::int32_t kReflexiveOnly = -129;
inline constexpr std::int32_t kDeltaForm = -200;
inline constexpr std::int32_t kSuffixMismatch = -255;
}  // namespace form_error

// Outputs of the last synthesis (reset by the caller before each call).
// The alternative form, or empty. Like `output` it holds the whole form (the
// prefixes, stem, suffix and ending, at most 63 letters), never one cut to 40
// that could equal a word by accident.
extern thread_local std::string altForm;
extern thread_local std::int32_t formError;     // error of the synthesised form
extern thread_local std::int32_t altFormError;  // error of the alternative form

// Builds the form of the current entry for the reading in `reading` (which may
// be changed in place: animacy, participle conversion, reflexive byte).
// `stem` is the working stem (capacity 40) and ends up holding the form cut
// to 40; `output` receives the whole form (at most 63 letters), which is what
// confirmation compares with the word.
void SynthesiseForm(AnalysisRecord*& reading, std::string& stem, std::string& output);

// Fills stemVariants for the current entry.
void PrepareStemVariants(std::string_view stem);
// The stem slot (1..4) the reading's form is built on.
int ChooseStemVariant(const AnalysisRecord& reading);
int VerbStemSlot();
int PastStemSlot();
// May set formError to -20.
void CheckPrefixes(const AnalysisRecord& reading);
// Applies the entry's marks to the ending (capacity 5) and suffix; may set formError.
void AdjustEndingByMarks(AnalysisRecord& reading, std::string& ending);
// May set `errorCode` to -3.
void CheckReflexive(std::string_view form, const AnalysisRecord& reading, std::int32_t& errorCode);
// One of the 29 prefixes whose vowel alternates (в/во, с/со, раз/рас/разо ...).
bool IsAlternatingPrefix(std::string_view prefix);

}  // namespace lexova
