// A small OpenCorpora source built in memory for tests: each lexeme is its own
// paradigm with an empty stem, so the suffixes are the whole forms; the first
// form is the lemma.
#pragma once

#include <vector>

#include "importer/opencorpora_reader.h"

namespace lexova::testing {

struct MemorySourceForm {
    const char* text;  // UTF-8
    const char* tag;   // the full source tag, e.g. "NOUN,inan,masc sing,nomn"
};
using MemorySourceLexeme = std::vector<MemorySourceForm>;

importer::OpenCorporaSource MakeMemorySource(const std::vector<MemorySourceLexeme>& lexemes);

}  // namespace lexova::testing
