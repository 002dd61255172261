// libFuzzer target: The lexicon compiler on arbitrary text.

#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

namespace {

// One scratch directory per fuzzing process, shared by every input.
std::filesystem::path gScratch;

void RemoveScratch() {
    std::error_code error;
    std::filesystem::remove_all(gScratch, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gScratch = lexova::fuzz::MakeScratchDirectory("compiler");
    // Removed at exit; the error_code form of remove_all does not throw.
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The target clears and rewrites gScratch/dict for each input, so no input sees another's
    // files.
    const std::string problem = lexova::fuzz::LexiconCompilerTarget(input, gScratch / "dict");
    if (!problem.empty()) {
        std::fprintf(stderr, "lexova fuzz: %s\n", problem.c_str());
        // Aborting makes libFuzzer keep the input as a crash.
        std::abort();
    }
    return 0;
}
