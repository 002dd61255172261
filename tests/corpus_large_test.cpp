// The corpus run on long real texts with the hand-written lexicon: nothing of
// the input is lost, and the output does not depend on the number of threads.

#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/commands.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::SharedDir;
using testing::WriteFileBytes;

std::string AnnotateFile(const fs::path& input, const std::string& jobs,
                         const std::string& chunk = "262144") {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    int status = cli::RunAnnotate({"--dict", testing::CoreDictionary().string(), "--stdout",
                                   "--quiet", "--jobs", jobs, "--chunk-size", chunk,
                                   input.string()},
                                  io);
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

// Splits UTF-8 text into characters.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        chars.push_back(text.substr(i, length));
        i += length;
    }
    return chars;
}

// Every character of the input that is not a blank or a line break appears,
// in order, in the first fields of the output lines. A hyphen at the end of a
// line may disappear where it joined a word broken across the line break.
void ExpectNothingLost(const std::string& input, const std::string& output) {
    std::vector<std::string> expected;
    for (auto& c : Characters(input))
        if (c != " " && c != "\n" && c != "\r") expected.push_back(c);
    std::vector<std::string> got;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line == "PRG PRG []") continue;
        // The first field runs to the first blank; a token that is a blank never occurs.
        std::size_t blank = line.find(' ');
        for (auto& c : Characters(line.substr(0, blank))) got.push_back(c);
    }
    std::size_t i = 0, j = 0;
    while (i < expected.size() && j < got.size()) {
        if (expected[i] == got[j]) {
            ++i;
            ++j;
        } else if (expected[i] == "-") {
            ++i;  // a line-end hyphen of a joined word
        } else {
            break;
        }
    }
    EXPECT_EQ(i, expected.size()) << "input character " << i << " ('"
                                  << (i < expected.size() ? expected[i] : "") << "') is missing";
    EXPECT_EQ(j, got.size()) << "the output has more than the input";
}

TEST(CorpusLarge, NothingLostOnANovel) {
    fs::path novel = SharedDir() / "corpus" / "anna_karenina.txt";
    if (!fs::exists(novel)) GTEST_SKIP() << "no " << novel;
    ExpectNothingLost(ReadFileBytes(novel), AnnotateFile(novel, "2"));
}

TEST(CorpusLarge, NothingLostOnTheTreebankTexts) {
    for (const char* name : {"ru_gsd-ud-dev.txt", "ru_gsd-ud-test.txt"}) {
        fs::path text = SharedDir() / "ud" / "UD_Russian-GSD" / name;
        if (!fs::exists(text)) GTEST_SKIP() << "no " << text;
        ExpectNothingLost(ReadFileBytes(text), AnnotateFile(text, "1"));
    }
}

TEST(CorpusLarge, ThreadsGiveTheSameBytes) {
    fs::path novel = SharedDir() / "corpus" / "war_and_peace.txt";
    if (!fs::exists(novel)) GTEST_SKIP() << "no " << novel;
    // A megabyte of the novel, with a word broken at the end of every tenth
    // line, handed to the threads in small chunks: many chunk boundaries fall
    // where a word is carried to the next line.
    std::string novelText = ReadFileBytes(novel).substr(0, 1 << 20);
    std::string text;
    std::istringstream lines(novelText.substr(0, novelText.rfind('\n') + 1));
    int number = 0;
    for (std::string line; std::getline(lines, line);)
        text += line + (++number % 10 == 0 ? " раз-\n" : "\n");
    fs::path input = ScratchDir("corpus-threads") / "part.txt";
    WriteFileBytes(input, text);
    std::string one = AnnotateFile(input, "1");
    EXPECT_EQ(AnnotateFile(input, "2"), one);
    EXPECT_EQ(AnnotateFile(input, "3", "4096"), one);
}

}  // namespace
}  // namespace lexova
