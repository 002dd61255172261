// `lexova analyse`: its options, words from the arguments or standard input,
// the line of a word without readings, and a missing or damaged dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "dictionary/dictionary.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;

// The words these tests ask about: стол has two readings, ёлка is written with ё so that ЁЛКА can
// be matched, делать supplies the gerund and participle for the option tests, and вдруг is an
// adverb with no paradigm.
constexpr const char* kLexicon = R"(
стол    м   1b
ёлка    ж   3*a
делать  нсв 1a
вдруг   н   0
)";

// Status and both streams are kept apart, so a test can check that errors go only to err and that
// out stays empty.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the command in memory; `input` stands in for standard input and is read only when the
// arguments name no word.
Outcome Analyse(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    cli::Io io{in, out, err};
    Outcome run;
    run.status = cli::RunAnalyse(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The dictionary is compiled once for the whole suite, and the tests never load it themselves:
// each run names it with --dict, except the one that finds it in the current directory.
class AnalyseCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dictionary_ = new fs::path(testing::CompileTestDictionaryText(kLexicon, "analyse_command"));
    }
    static void TearDownTestSuite() {
        delete dictionary_;
        dictionary_ = nullptr;
    }
    static std::string Dict() { return dictionary_->string(); }

    // Owned by the suite: it is set in SetUpTestSuite and deleted and nulled in TearDownTestSuite.
    static fs::path* dictionary_;
};
fs::path* AnalyseCommandTest::dictionary_ = nullptr;

TEST_F(AnalyseCommandTest, OneLinePerWordGiven) {
    // The word keeps the case it was written in, while each reading gives the lower-case lemma;
    // бзык is not in the lexicon, so its line holds only the word.
    Outcome run = Analyse({"--dict", Dict(), "Стол", "бзык", "ЁЛКА", "вдруг"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ]\n"
              "бзык\n"
              "ЁЛКА ёлка [Noun, Nom, Sg, Fem, Unanim, ]\n"
              "вдруг вдруг [Adv, ]\n");
    EXPECT_EQ(run.err, "");
}

// A stress accent or a soft hyphen in a word is shown as written and left out
// of the analysis.
TEST_F(AnalyseCommandTest, StressAccentsAndSoftHyphensStayOutOfTheAnalysis) {
    Outcome run = Analyse({"--dict", Dict(), "сто\u0301л", "вд\u00ADруг", "вдру\u0300г"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "сто\u0301л стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ]\n"
              "вд\u00ADруг вдруг [Adv, ]\n"
              "вдру\u0300г вдруг [Adv, ]\n");
}

// The options come before --dict, so these cases also show that option order is free; only --style
// changes the wording of the tags.
TEST_F(AnalyseCommandTest, OptionsChooseStyleAndParticipleLemma) {
    struct Case {
        std::vector<std::string> options;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{}, "делая делать [Gerund, Pres/Fut, ]\n"},
        {{"--style", "english"}, "делая делать [Gerund, Pres/Fut, ]\n"},
        {{"--style", "short"}, "делая делать [дееприч.,наст/буд.вр.,]\n"},
        {{"--style=long"}, "делая делать [Дееприч., наст/будущ. вр., ]\n"},
        {{"--participle-lemma"}, "делая делать [Gerund, Pres/Fut, ]\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--dict", Dict(), "делая"});
        Outcome run = Analyse(args);
        SCOPED_TRACE(::testing::PrintToString(c.options));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
    }
    // With --participle-lemma the participle is its own lemma rather than the verb делать.
    Outcome run = Analyse({"--dict", Dict(), "--participle-lemma", "делаемый"});
    EXPECT_EQ(run.out,
              "делаемый делаемый [Part, Passive, Pres/Fut, Full, Acc, Sg, Masc, ] "
              "делаемый [Part, Passive, Pres/Fut, Full, Nom, Sg, Masc, ]\n");
}

TEST_F(AnalyseCommandTest, WithoutWordsReadsStandardInputLineByLine) {
    // The input mixes a CRLF ending, padding spaces, an empty line and a last line with no
    // newline. The CR and spaces are dropped, the empty line comes back as an empty line, and the
    // unterminated last line is still analysed.
    Outcome run = Analyse({"--dict", Dict()}, "стол\r\n  вдруг \n\nбзык");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ]\n"
              "вдруг вдруг [Adv, ]\n"
              "\n"
              "бзык\n");
}

TEST_F(AnalyseCommandTest, TheWordIsPrintedAsWrittenEvenOutsideTheCodePage) {
    // Characters that code page 1251 cannot hold are not turned into "?".
    Outcome run = Analyse({"--dict", Dict(), "日本", "стол→"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "日本\nстол→\n");
}

TEST_F(AnalyseCommandTest, BadOptionsAreRefused) {
    // Each case is refused with exit status 2: an unknown style, an unknown option, --dict with no
    // value, and a value given to a flag.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--style", "fancy", "стол"},
          std::vector<std::string>{"--colour", "стол"}, std::vector<std::string>{"--dict"},
          std::vector<std::string>{"--participle-lemma=yes", "стол"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        Outcome run = Analyse(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("lexova analyse:"), std::string::npos) << run.err;
    }
}

TEST_F(AnalyseCommandTest, HelpNamesEveryOption) {
    // Help goes to standard output and exits with status 0.
    Outcome run = Analyse({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--style", "--participle-lemma", "--dict"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST_F(AnalyseCommandTest, AMissingOrDamagedDictionaryIsAnError) {
    const fs::path scratch = testing::ScratchDir("analyse_command_broken");
    const fs::path missing = scratch / "missing";
    const fs::path damaged = scratch / "damaged";
    // The damaged directory holds three junk bytes under each dictionary file name; the missing
    // directory is never created.
    for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                             kDeltaDataFile, kStemIndexFile, kStemDataFile})
        testing::WriteFileBytes(damaged / name, "\x01\x02\x03");

    for (const fs::path& dir : {missing, damaged}) {
        SCOPED_TRACE(dir.string());
        Outcome run = Analyse({"--dict", dir.string(), "стол"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // rfind from position 0 tests that the error starts with the fixed message.
        EXPECT_EQ(run.err.rfind("Error in dictionary\n", 0), 0u) << run.err;
        // The reason follows the fixed message.
        EXPECT_GT(run.err.size(), std::string("Error in dictionary\n").size() + 20) << run.err;
    }
    // The reason of a missing dictionary names the place.
    EXPECT_NE(Analyse({"--dict", missing.string(), "стол"}).err.find(missing.string()),
              std::string::npos);
}

TEST_F(AnalyseCommandTest, TheCurrentDirectoryIsUsedWhenItHoldsTheDictionary) {
    // The directory is restored right after the run, before any check, so the tests that follow
    // start from where they began.
    const fs::path before = fs::current_path();
    fs::current_path(Dict());
    Outcome run = Analyse({"вдруг"});
    fs::current_path(before);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "вдруг вдруг [Adv, ]\n");
}

}  // namespace
}  // namespace lexova
