/*
 * Compiles lexicons for tests into scratch directories and runs analysis with lemmas on the loaded
 * dictionary. Compile and write failures are reported with ADD_FAILURE, so the current test fails
 * but keeps running and still gets its directory back. The core dictionary is compiled at most
 * once per process, and its failure text is kept so that every later call fails its own test too.
 * AnalyseWithLemmas copies class, features and name fields out of the analyser's list before
 * releasing it.
 */
#include "tests/support/test_dictionary.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "analysis/analyse_word.h"
#include "lexicon/compiler.h"
#include "synthesis/lemma.h"
#include "tests/support/test_paths.h"
#include "text/ascansi.h"

namespace lexova::testing {

namespace {

// Puts each compiler message on its own indented line for the failure text; an empty list gives an
// empty string.
std::string JoinMessages(const std::vector<std::string>& errors) {
    std::string all;
    for (const auto& message : errors) all += "\n  " + message;
    return all;
}

}  // namespace

std::filesystem::path CompileTestDictionaryText(std::string_view lexiconUtf8,
                                                const std::string& name) {
    // The directory is created before compiling, so it is returned even when compiling fails.
    auto dir = ScratchDir(name);
    CompiledDictionary compiled;
    std::vector<std::string> errors;
    // The text goes to the compiler as one in-memory source named after the test; on refusal
    // nothing is written.
    if (!CompileLexicons({LexiconSource{name + ".lex", std::string(lexiconUtf8)}},
                         "test lexicon " + name, compiled, errors)) {
        ADD_FAILURE() << "the test lexicon '" << name << "' does not compile:"
                      << JoinMessages(errors);
        return dir;
    }
    std::string error;
    // For text lexicons, writing is a separate step; a write error fails the test but still
    // returns the directory.
    if (!WriteDictionaryFiles(compiled, dir, error))
        ADD_FAILURE() << "cannot write the test dictionary '" << name << "': " << error;
    return dir;
}

std::filesystem::path CompileTestDictionary(const std::filesystem::path& lexiconFile,
                                            const std::string& name) {
    auto dir = ScratchDir(name);
    CompiledDictionary compiled;
    std::vector<std::string> errors;
    // Here the output directory is handed to CompileLexiconFiles itself, and no separate write
    // step follows.
    if (!CompileLexiconFiles({lexiconFile}, dir, "test lexicon " + lexiconFile.filename().string(),
                             compiled, errors))
        ADD_FAILURE() << "the lexicon " << lexiconFile << " does not compile:"
                      << JoinMessages(errors);
    return dir;
}

std::filesystem::path CoreLexiconPath() { return SourceDir() / "data" / "lexicon" / "core.lex"; }

std::filesystem::path CoreDictionary() {
    static std::once_flag once;
    static std::filesystem::path dir;
    static std::string failure;
    // Runs once per process, even when several threads call at once; dir and failure are only set
    // inside.
    std::call_once(once, [] {
        auto lexicon = CoreLexiconPath();
        dir = ScratchDir("core");
        // An absent lexicon leaves the scratch directory without dictionary files and records the
        // text that every caller will report.
        if (!std::filesystem::exists(lexicon)) {
            failure = "the hand-written lexicon " + lexicon.string() +
                      " is missing; tests that need the core dictionary cannot run";
            return;
        }
        CompiledDictionary compiled;
        std::vector<std::string> errors;
        if (!CompileLexiconFiles({lexicon}, dir, "data/lexicon/core.lex", compiled, errors))
            failure = "data/lexicon/core.lex does not compile:" + JoinMessages(errors);
    });
    // Checked on every call, so each test that asks for the core dictionary fails, not just the
    // first one.
    if (!failure.empty()) ADD_FAILURE() << failure;
    return dir;
}

std::vector<LemmaReading> AnalyseWithLemmas(const std::string& word) {
    std::vector<LemmaReading> out;
    // The conversion and the analysis work on a copy of the word, each given a capacity of 255.
    std::string buffer = word;
    ShortAnsiToAsc(buffer, 255);
    AnalysisRecord* head = nullptr;
    AnalyseWord(buffer, 255, head);
    for (const AnalysisRecord* r = head; r != nullptr; r = r->next) {
        std::string stemPart, endingPart;
        BuildLemma(*r, stemPart, 255, endingPart, 255, false);
        LemmaReading reading;
        // The lemma comes back in two parts, stem and ending, which are joined here.
        reading.lemma = stemPart + endingPart;
        reading.record.wordClass = r->wordClass;
        reading.record.features = r->features;
        // A reading without an entry keeps the None name kind and false for capitals.
        if (r->entry != nullptr) {
            reading.nameKind = r->entry->nameKind;
            reading.nameInCapitals = r->entry->nameInCapitals;
        }
        out.push_back(reading);
    }
    // The list is released and the compound table cleared before returning, so only the copies in
    // out outlive the call.
    ReleaseAnalysisList(head);
    ClearCompoundTable();
    return out;
}

}  // namespace lexova::testing
