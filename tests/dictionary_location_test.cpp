// Where the programs look for the dictionary, in which order, and what they
// say when there is none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;

// The six names a dictionary directory must hold; each "one file missing" case below loops over
// this list, so a name added here is tested in every such case.
const std::vector<std::string> kFiles = {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                                         kDeltaDataFile,    kStemIndexFile,    kStemDataFile};

// A directory holding the six files, except `without`.
fs::path Place(const fs::path& dir, const std::string& without = "") {
    // create_directories also makes missing parents, which the nested path built in
    // LongPathsAreNotCut needs.
    fs::create_directories(dir);
    // Each file holds one byte "x", yet the first check below accepts the directory, so only the
    // files' presence is judged here, not their contents.
    for (const auto& name : kFiles)
        if (name != without) testing::WriteFileBytes(dir / name, "x");
    return dir;
}

class DictionaryLocationTest : public ::testing::Test {
protected:
    // Each test builds its directories below root_, so the cases do not see each other's files.
    void SetUp() override { root_ = testing::ScratchDir("dictionary_location"); }
    fs::path root_;
};

TEST_F(DictionaryLocationTest, HoldsDictionaryNeedsAllSixFiles) {
    EXPECT_TRUE(HoldsDictionary(Place(root_ / "all")));
    for (const auto& name : kFiles) {
        SCOPED_TRACE(name);
        std::string missing;
        // Each directory lacks exactly one file, and the optional out-parameter must name that
        // file.
        EXPECT_FALSE(HoldsDictionary(Place(root_ / ("no-" + name), name), &missing));
        EXPECT_EQ(missing, name);
    }
    // A directory in a file's place does not count.
    auto dir = Place(root_ / "dir-in-place", kStemDataFile);
    // The skipped name is taken by a directory instead, so a check for the name alone would accept
    // it; HoldsDictionary must refuse it.
    fs::create_directory(dir / kStemDataFile);
    EXPECT_FALSE(HoldsDictionary(dir));
    // A path that does not exist gives false rather than an error.
    EXPECT_FALSE(HoldsDictionary(root_ / "does-not-exist"));
}

TEST_F(DictionaryLocationTest, SearchOrder) {
    const fs::path full1 = Place(root_ / "full1");
    const fs::path full2 = Place(root_ / "full2");
    const fs::path lacking = Place(root_ / "lacking", kDeltaDataFile);
    const fs::path absent = root_ / "absent";

    struct Case {
        const char* what;
        fs::path explicitDir;
        fs::path current;
        std::vector<fs::path> fallbacks;
        // The order is the explicit directory, else the current one, then the fallbacks in order;
        // an explicit directory that lacks a file ends the search even when the current one is
        // full.
        fs::path expected;  // empty: none found
    };
    const std::vector<Case> cases = {
        {"an explicit directory first", full1, full2, {full2}, full1},
        {"an explicit directory without the dictionary stops the search", lacking, full1, {full2},
         {}},
        {"the current directory before the installed ones", {}, full1, {full2}, full1},
        {"the installed directories in their order", {}, lacking, {absent, full2, full1}, full2},
        {"empty fallbacks are skipped", {}, absent, {fs::path(), full1}, full1},
        {"nowhere", {}, lacking, {absent}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        // Whenever nothing is found, problem must be filled.
        auto found = FindDictionaryDirectory(c.explicitDir, c.current, c.fallbacks, problem);
        if (c.expected.empty()) {
            EXPECT_FALSE(found.has_value());
            EXPECT_FALSE(problem.empty());
        } else {
            ASSERT_TRUE(found.has_value()) << problem;
            EXPECT_EQ(*found, c.expected);
        }
    }
}

TEST_F(DictionaryLocationTest, TheProblemSaysWhereItLookedAndWhatIsMissing) {
    const fs::path lacking = Place(root_ / "lacking", kStemIndexFile);
    const fs::path absent = root_ / "absent";
    std::string problem;

    // With an explicit directory, the message names that directory and the missing file; the
    // absent current directory is not looked at.
    ASSERT_FALSE(FindDictionaryDirectory(lacking, absent, {}, problem));
    EXPECT_NE(problem.find(lacking.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find(kStemIndexFile), std::string::npos) << problem;

    const std::vector<fs::path> fallbacks = {absent / "one", absent / "two"};
    // Without one, the message names the current directory and every fallback, and points to the
    // --dict option.
    ASSERT_FALSE(FindDictionaryDirectory({}, lacking, fallbacks, problem));
    for (const auto& place : {lacking, fallbacks[0], fallbacks[1]})
        EXPECT_NE(problem.find(place.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("--dict"), std::string::npos) << problem;
}

TEST_F(DictionaryLocationTest, LongPathsAreNotCut) {
    fs::path deep = root_;
    while (deep.string().size() <= 300) deep /= std::string(40, 'd');
    Place(deep);
    std::string problem;
    auto found = FindDictionaryDirectory(deep, root_, {}, problem);
    ASSERT_TRUE(found.has_value()) << problem;
    EXPECT_EQ(*found, deep);
    found = FindDictionaryDirectory({}, root_, std::vector<fs::path>{deep}, problem);
    ASSERT_TRUE(found.has_value()) << problem;
    EXPECT_EQ(*found, deep);
}

}  // namespace
}  // namespace lexova
