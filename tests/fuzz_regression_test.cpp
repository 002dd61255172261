// Replays the saved inputs of the fuzz targets (fuzz/regressions/<target>/,
// the inputs that once found a fault, and the seeds in fuzz/seeds/<target>/)
// through the same target bodies the libFuzzer programs run, so that a fault
// found once stays fixed in every build, with or without clang.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;

struct FuzzTarget {
    const char* name;  // the folder under fuzz/seeds and fuzz/regressions
    bool needsCoreDictionary;
    std::string (*run)(std::string_view input, const fs::path& scratch);
};

const FuzzTarget kTargets[] = {
    {"dictionary", false,
     [](std::string_view input, const fs::path& scratch) {
         return fuzz::DictionaryFilesTarget(input, scratch / "dict");
     }},
    {"analyse", true,
     [](std::string_view input, const fs::path&) { return fuzz::AnalyseWordTarget(input); }},
    {"annotate", true,
     [](std::string_view input, const fs::path&) { return fuzz::AnnotateStreamTarget(input); }},
    {"compiler", false,
     [](std::string_view input, const fs::path& scratch) {
         return fuzz::LexiconCompilerTarget(input, scratch / "dict");
     }},
    {"settings", false,
     [](std::string_view input, const fs::path& scratch) {
         return fuzz::SettingsFileTarget(input, scratch);
     }},
};

void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

// The files of one folder, in name order (empty when the folder is missing).
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return files;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.is_regular_file() && item.path().filename().string()[0] != '.')
            files.push_back(item.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, SavedInputsKeepEveryPromise) {
    const FuzzTarget& target = GetParam();
    const fs::path fuzzDir = testing::SourceDir() / "fuzz";
    std::vector<fs::path> inputs = FilesIn(fuzzDir / "regressions" / target.name);
    const std::vector<fs::path> seeds = FilesIn(fuzzDir / "seeds" / target.name);
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty()) << "no seeds for the fuzz target " << target.name;

    const fs::path scratch = testing::ScratchDir(std::string("fuzz-replay-") + target.name);
    const fs::path core = target.needsCoreDictionary ? testing::CoreDictionary() : fs::path();
    for (const auto& file : inputs) {
        if (target.needsCoreDictionary) {
            ASSERT_EQ(LoadDictionary(core.string(), true), 0) << DictionaryError();
        }
        EXPECT_EQ(target.run(testing::ReadFileBytes(file), scratch), "")
            << "replaying " << file.lexically_relative(fuzzDir).string();
    }
    FreeDictionary();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace lexova
