// The analysis entry: reflexive postfix, hyphenated words and particles,
// the retry without a leading "не".
#pragma once

#include <cstddef>
#include <string>

#include "analysis/record.h"

namespace lexova {

// First part of a hyphenated word whose tail was analysed separately.
struct CompoundTableEntry {
    AnalysisRecord* list = nullptr;  // the head's readings (owned)
    std::string text;                // the head's text
};

struct AnalysisEntryState {
    std::string hyphenHead;    // 255: text before the last hyphen, until analysed
    std::string hyphenTail;    // 255: text after the last hyphen, until analysed
    std::string headCopy;      // 255: unchanging copy of the head
    std::string tailCopy;      // 255: unchanging copy of the tail
    std::string particleTail;  // "-нибудь" / "-либо" when attached, else empty
    CompoundTableEntry compoundTable;
};

// This thread's analysis-entry state.
extern thread_local AnalysisEntryState AnalysisEntry;

// Analyses one word. `word` holds the word in code page 866 (cut to
// `capacity`); on return it holds the same word in code page 1251. `head`
// receives the readings (possibly none); the caller releases them with
// ReleaseAnalysisList. True when the word has readings (see the exceptions of
// whole-word acceptance).
bool AnalyseWord(std::string& word, std::size_t capacity, AnalysisRecord*& head);

// Empties the compound table, freeing the readings it holds.
void ClearCompoundTable();

}  // namespace lexova
