// `lexova info`: the dictionary it would load, why, and what it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "dictionary/manifest.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

CommandResult RunInfo(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    const int status = cli::RunInfo(args, io);
    return {status, out.str(), err.str()};
}

TEST(InfoCommand, DescribesTheDictionaryItWouldLoad) {
    const std::filesystem::path dir = testing::CompileTestDictionaryText("стол м 1b\n", "info");
    const CommandResult result = RunInfo({"--dict", dir.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    for (const std::string& line :
         {std::string("program: lexova " LEXOVA_VERSION "\n"),
          "dictionary: " + std::filesystem::absolute(dir).string() + "\n",
          std::string("chosen: named with --dict\n"),
          "format-version: " + std::to_string(kDictionaryFormatVersion) + "\n",
          std::string("stem-records: 1\n"), std::string("loads: yes, in ")})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

TEST(InfoCommand, SaysWhenThereIsNoDictionary) {
    const std::filesystem::path empty = testing::ScratchDir("info-empty");
    const CommandResult result = RunInfo({"--dict", empty.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("dictionary: none\n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("no dictionary in " + empty.string()), std::string::npos)
        << result.err;
    EXPECT_EQ(RunInfo({"extra"}).status, 2);
}

}  // namespace
}  // namespace lexova
