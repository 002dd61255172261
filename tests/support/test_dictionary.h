// Dictionaries for tests: lexicon text or files compiled into scratch
// directories at test time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace lexova::testing {

// Compiles a lexicon text (UTF-8, the format of docs/lexicon-format.md) into
// ScratchDir(name) and returns that directory. When the compiler refuses a
// line the current test fails with the compiler's messages (the directory is
// then left without dictionary files).
std::filesystem::path CompileTestDictionaryText(std::string_view lexiconUtf8,
                                                const std::string& name);

// The same for a lexicon file.
std::filesystem::path CompileTestDictionary(const std::filesystem::path& lexiconFile,
                                            const std::string& name);

// data/lexicon/core.lex compiled once per process into ScratchDir("core").
// Every call fails the current test when the file is missing or refused.
std::filesystem::path CoreDictionary();

// The source path of the hand-written lexicon.
std::filesystem::path CoreLexiconPath();

// A reading of a word together with the lemma built for it (code page 1251).
struct LemmaReading {
    std::string lemma;
    AnalysisRecord record;  // word class and features only; no list links
    NameKind nameKind = NameKind::None;  // of the entry that gave the reading
    bool nameInCapitals = false;          // of the entry that gave the reading
};

// The readings of `word` (code page 1251) on this thread's loaded dictionary,
// each with its lemma, in the analyser's order.
std::vector<LemmaReading> AnalyseWithLemmas(const std::string& word);

}  // namespace lexova::testing
