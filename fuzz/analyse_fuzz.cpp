// libFuzzer target: AnalyseWord and DescribeWord on arbitrary words, with the core dictionary.

#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

namespace {

std::filesystem::path gScratch;

void RemoveScratch() {
    std::error_code error;
    std::filesystem::remove_all(gScratch, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gScratch = lexova::fuzz::MakeScratchDirectory("analyse");
    std::atexit(RemoveScratch);
    // The core dictionary, compiled at start-up and loaded on this thread.
    std::string problem =
        lexova::fuzz::CompileCoreDictionary(LEXOVA_FUZZ_SOURCE_DIR, gScratch / "core");
    if (problem.empty() && lexova::LoadDictionary((gScratch / "core").string(), true) != 0)
        problem = "the core dictionary does not load: " + lexova::DictionaryError();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string problem = lexova::fuzz::AnalyseWordTarget(input);
    if (!problem.empty()) {
        std::fprintf(stderr, "lexova fuzz: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
