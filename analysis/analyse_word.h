// The analysis entry: reflexive postfix, hyphenated words and particles,
// the retry without a leading "не".
#pragma once

#include <cstddef>
#include <string>

#include "core/engine_state.h"
#include "core/record.h"

namespace lexova {

// Analyses one word. `word` holds the word in code page 866 (cut to
// `capacity`); on return it holds the same word in code page 1251. `head`
// receives the readings (possibly none); the caller releases them with
// ReleaseAnalysisList. True when the word has readings (see the exceptions of
// whole-word acceptance).
bool AnalyseWord(std::string& word, std::size_t capacity, AnalysisRecord*& head);

}  // namespace lexova
