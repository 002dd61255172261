// The round-trip checker: forms of a small source built in memory and of
// fixture lexicons checked against small dictionaries, the recall table, the
// misses, the thread count, the `lexova check` command, and a few lexemes of
// the real OpenCorpora source when it is fetched.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "dictionary/dictionary.h"
#include "importer/lexeme_split.h"
#include "importer/opencorpora_reader.h"
#include "importer/round_trip.h"
#include "tests/support/memory_source.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_text.h"
#include "text/text_codec.h"

namespace lexova::importer {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// ---- A source built in memory (tests/support/memory_source.h).

using SourceLexeme = testing::MemorySourceLexeme;

// Each SourceLexeme lists form and tag pairs; the tests below expect a miss's lemma to be the
// lexeme's first form, as with столик for lexeme 3.
OpenCorporaSource MakeSource(const std::vector<SourceLexeme>& lexemes) {
    return testing::MakeMemorySource(lexemes);
}

// A miss as UTF-8 text, for comparing.
struct Miss {
    // Form, lemma and tag come from the source; read is what the dictionary made of the form, and
    // it is empty when the form got no reading at all.
    std::string form, lemma, tag, read;
};

// The report and every miss the sink received, kept in the order the sink delivered them.
struct CheckRun {
    RoundTripReport report;
    std::vector<Miss> misses;
};

// Runs the check over `supply` with the dictionary loaded on this thread.
CheckRun Check(const FormSupply& supply, unsigned jobs = 1, std::size_t perBlock = 256) {
    // The sink is called once per lexeme that has misses, and each call's misses are converted to
    // UTF-8 in order. jobs and perBlock are passed through unchanged, so Check(supply) is one
    // thread with 256 lexemes a block. A false return fails the test with the error RunRoundTrip
    // wrote.
    CheckRun run;
    RoundTripOptions options;
    options.jobs = jobs;
    options.lexemesPerBlock = perBlock;
    std::string error;
    const bool ok = RunRoundTrip(
        supply, options,
        [&](const std::vector<RoundTripMiss>& misses) {
            EXPECT_FALSE(misses.empty()) << "the sink is called only for lexemes with misses";
            for (const RoundTripMiss& m : misses)
                run.misses.push_back({Utf(m.form), Utf(m.lemma), Utf(m.tag), Utf(m.read)});
        },
        run.report, error);
    EXPECT_TRUE(ok) << error;
    return run;
}

// Indexes the report's per-group array by the enum's value, so each RecallGroup must be a valid
// index below kRecallGroupCount.
RecallCount Group(const RoundTripReport& report, RecallGroup group) {
    return report.groups[static_cast<std::size_t>(group)];
}

// forms is how many forms the group demanded and found is how many of them the dictionary read
// with the right lemma and features; `what` labels a failure.
void ExpectCount(const RecallCount& count, std::uint64_t forms, std::uint64_t found,
                 const char* what) {
    EXPECT_EQ(count.forms, forms) << what;
    EXPECT_EQ(count.found, found) << what;
}

// The dictionary for the source tests: стол, ёлка, красивый and вдруг give the source's lexemes
// their readings, and the source's столик and бзык are not in it.
constexpr const char* kDictionaryLexicon = R"(
стол      м   1b
книга     ж   3a
ёлка      ж   3*a
красивый  п   1a
вдруг     н   0
)";

class RoundTripTest : public ::testing::Test {
protected:
    // Compiles the lexicon text into a test dictionary directory under `name` and loads it into
    // the dictionary state that RunRoundTrip reads.
    void LoadLexicon(std::string_view lexicon, const std::string& name) {
        const fs::path dir = testing::CompileTestDictionaryText(lexicon, name);
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    }
    // Frees the loaded dictionary after each test so that the next test starts with only the
    // dictionary it loads.
    void TearDown() override { FreeDictionary(); }
};

// ---- Forms of a source, each with its lemma and tag

const std::vector<SourceLexeme> kSourceLexemes = {
    // 0: every form read with its lemma and features.
    {{"стол", "NOUN,inan,masc sing,nomn"},
     {"стола", "NOUN,inan,masc sing,gent"},
     {"столами", "NOUN,inan,masc plur,ablt"}},
    // 1: capitals and "ё" in the source's spelling.
    {{"Ёлка", "NOUN,inan,femn sing,nomn"}, {"Ёлку", "NOUN,inan,femn sing,accs"}},
    // 2: forms tagged with a case and a number that the word does not have.
    {{"стол", "NOUN,inan,masc sing,nomn"},
     {"столу", "NOUN,inan,masc sing,gent"},
     {"столы", "NOUN,inan,masc sing,nomn"}},
    // 3: a lemma the dictionary does not have; a form of it that another lemma gives.
    {{"столик", "NOUN,inan,masc sing,nomn"}, {"стола", "NOUN,inan,masc sing,gent"}},
    // 4: full, short and comparative adjective forms.
    {{"красивый", "ADJF,Qual masc,sing,nomn"},
     {"красивая", "ADJF,Qual femn,sing,nomn"},
     {"красива", "ADJS,Qual femn,sing"},
     {"красивее", "COMP,Qual"}},
    // 5: an adverb.
    {{"вдруг", "ADVB"}},
    // 6: a word without any reading.
    {{"бзык", "NOUN,inan,masc sing,nomn"}},
};

TEST_F(RoundTripTest, SourceFormsNeedTheirLemmaAndTheirFeatures) {
    // Lexeme 1 gives no misses, so Ёлка and Ёлку count as found against ёлка.
    LoadLexicon(kDictionaryLexicon, "round-trip-source");
    const OpenCorporaSource source = MakeSource(kSourceLexemes);
    const CheckRun run = Check(*SourceFormSupply(source));

    // Lexeme 2 gives 2 misses, lexeme 3 gives 2 and lexeme 6 gives 1, for 5; lexemes 0, 1, 4 and 5
    // are read in full.
    ASSERT_EQ(run.misses.size(), 5u);
    // Lexeme order, then form order; each miss says what was read instead.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"столу", "стол"}, {"столы", "стол"}, {"столик", "столик"},
        {"стола", "столик"}, {"бзык", "бзык"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.misses[i].form, expected[i].first) << i;
        EXPECT_EQ(run.misses[i].lemma, expected[i].second) << i;
    }
    EXPECT_EQ(run.misses[0].tag, "NOUN,inan,masc sing,gent");
    // столу is read with the right lemma but as a dative, against the genitive tag, and features
    // that differ are enough for a miss.
    EXPECT_THAT(run.misses[0].read, HasSubstr("стол [Noun, Dat, Sg"));
    EXPECT_THAT(run.misses[1].read, HasSubstr("стол [Noun, Nom, Pl"));
    // столик has no reading at all, so read stays empty.
    EXPECT_EQ(run.misses[2].read, "");
    // стола has the right features but is read under стол, not столик, and a wrong lemma is still
    // a miss.
    EXPECT_THAT(run.misses[3].read, HasSubstr("стол [Noun, Gen, Sg"));
    EXPECT_EQ(run.misses[4].read, "");

    const RoundTripReport& r = run.report;
    // Nouns are 3+2+3+2+1 = 11 forms and 3+2+1+0+0 = 6 found; the total adds the four adjective
    // and adverb forms, all found: 16 forms, 11 found.
    ExpectCount(Group(r, RecallGroup::Noun), 11, 6, "nouns");
    ExpectCount(Group(r, RecallGroup::AdjectiveFull), 2, 2, "full adjectives");
    ExpectCount(Group(r, RecallGroup::AdjectiveShort), 1, 1, "short adjectives");
    ExpectCount(Group(r, RecallGroup::Comparative), 1, 1, "comparatives");
    ExpectCount(Group(r, RecallGroup::Adverb), 1, 1, "adverbs");
    ExpectCount(r.Total(), 16, 11, "all");
    std::vector<RecallGroup> adjectives;
    // "adjectives" names the full, short and comparative groups, and Sum adds them: 2+1+1 = 4
    // forms, 4 found.
    ASSERT_TRUE(GroupsNamed("adjectives", adjectives));
    ExpectCount(r.Sum(adjectives), 4, 4, "adjectives");
    EXPECT_EQ(r.lexemes, 7u);
    // Complete means every form was found (lexemes 0, 1, 4 and 5); touched means at least one form
    // was found, which adds lexeme 2 to make 5.
    EXPECT_EQ(r.lexemesComplete, 4u);
    EXPECT_EQ(r.lexemesTouched, 5u);
}

// ---- Forms of a lexicon

constexpr const char* kFixtureDictionary = R"(
стол   м   1b
книга  ж   3a
сон    м   1*b
сон    м   1*b   marks=z   stem=сн
вдруг  н   0
)";

// The same words and one more, окно, that the dictionary does not have.
constexpr const char* kFixtureCheck = R"(
стол   м   1b
книга  ж   3a
окно   с   1*d
сон    м   1*b
сон    м   1*b   marks=z   stem=сн
вдруг  н   0
)";

TEST_F(RoundTripTest, LexiconFormsMissingFromTheDictionaryAreTheOnlyMisses) {
    LoadLexicon(kFixtureDictionary, "round-trip-lexicon");
    std::string error;
    // Builds the forms to check from lexicon text. A null result means the text did not parse, and
    // `error` then says why.
    const auto supply = LexiconFormSupply(kFixtureCheck, error);
    ASSERT_NE(supply, nullptr) << error;
    const CheckRun run = Check(*supply);

    // Every case of окно in both numbers, and nothing of the words the dictionary has.
    const std::vector<std::string> okno = {"окно", "окна", "окну",  "окно",   "окном", "окне",
                                           "окна", "окон", "окнам", "окна", "окнами", "окнах"};
    // The twelve cells run singular then plural, nominative to prepositional. A form that fills
    // two cells, such as окно or окна, is a separate miss in each cell.
    ASSERT_EQ(run.misses.size(), okno.size());
    for (std::size_t i = 0; i < okno.size(); ++i) {
        EXPECT_EQ(run.misses[i].form, okno[i]) << i;
        EXPECT_EQ(run.misses[i].lemma, "окно") << i;
        EXPECT_EQ(run.misses[i].read, "") << i;
    }
    // Lexicon forms carry the cell name as their tag, not a source tag; miss 7 is окон.
    EXPECT_EQ(run.misses[7].tag, "Gen Pl");

    // стол 12 cells, книга 12 and the instrumental книгою, сон 12 (сна and the
    // rest through the alternate stem), окно 12; вдруг one whole word.
    const RoundTripReport& r = run.report;
    // 12 + 13 + 12 + 12 = 49 noun forms, of which 37 are found, since only окно's 12 are missing.
    // Adding вдруг gives 50 forms with 38 found. окно is the one lexeme neither complete nor
    // touched.
    ExpectCount(Group(r, RecallGroup::Noun), 49, 37, "nouns");
    ExpectCount(Group(r, RecallGroup::Adverb), 1, 1, "adverbs");
    ExpectCount(r.Total(), 50, 38, "all");
    EXPECT_EQ(r.lexemes, 5u);
    EXPECT_EQ(r.lexemesComplete, 4u);
    EXPECT_EQ(r.lexemesTouched, 4u);
    EXPECT_EQ(r.lexemesSkipped, 1u) << "the alternate stem's entry gives no forms of its own";
}

TEST_F(RoundTripTest, AReadingOfAnotherClassIsAMiss) {
    LoadLexicon("вдруг част. 0\n", "round-trip-class");
    std::string error;
    // The dictionary knows вдруг only as a particle while the lexicon demands an adverb. The
    // reading is reported, but it does not count as found for the adverb group.
    const auto supply = LexiconFormSupply("вдруг н 0\n", error);
    ASSERT_NE(supply, nullptr) << error;
    const CheckRun run = Check(*supply);
    ASSERT_EQ(run.misses.size(), 1u);
    EXPECT_EQ(run.misses[0].form, "вдруг");
    EXPECT_THAT(run.misses[0].read, HasSubstr("[Particle"));
    ExpectCount(Group(run.report, RecallGroup::Adverb), 1, 0, "adverbs");
}

TEST(RoundTripLexicon, ALexiconThatDoesNotParseIsRefusedWithItsLineNumbers) {
    std::string error;
    EXPECT_EQ(LexiconFormSupply("стол м 1b\nстул qq 1a\n", error), nullptr);
    EXPECT_THAT(error, HasSubstr("line 2"));
}

TEST_F(RoundTripTest, TheThreadCountChangesNeitherTheCountsNorTheOrderOfTheMisses) {
    LoadLexicon(kDictionaryLexicon, "round-trip-threads");
    // Many lexemes, so that blocks of one lexeme finish out of order.
    std::vector<SourceLexeme> lexemes;
    // 40 copies make 280 lexemes and 5 × 40 = 200 misses.
    for (int i = 0; i < 40; ++i)
        lexemes.insert(lexemes.end(), kSourceLexemes.begin(), kSourceLexemes.end());
    const OpenCorporaSource source = MakeSource(lexemes);
    const auto supply = SourceFormSupply(source);

    const CheckRun one = Check(*supply, 1);
    ASSERT_EQ(one.misses.size(), 5u * 40);
    for (unsigned jobs : {2u, 3u}) {
        // One lexeme per block lets blocks on 2 or 3 threads finish out of order. The sink must
        // still see misses in lexeme order, and the counts must match the single-thread run.
        const CheckRun many = Check(*supply, jobs, 1);
        for (std::size_t g = 0; g < kRecallGroupCount; ++g) {
            EXPECT_EQ(many.report.groups[g].forms, one.report.groups[g].forms) << jobs;
            EXPECT_EQ(many.report.groups[g].found, one.report.groups[g].found) << jobs;
        }
        EXPECT_EQ(many.report.lexemesComplete, one.report.lexemesComplete) << jobs;
        ASSERT_EQ(many.misses.size(), one.misses.size()) << jobs;
        for (std::size_t i = 0; i < one.misses.size(); ++i) {
            EXPECT_EQ(many.misses[i].form, one.misses[i].form) << jobs << " miss " << i;
            EXPECT_EQ(many.misses[i].lemma, one.misses[i].lemma) << jobs << " miss " << i;
        }
    }
}

TEST(RoundTripRun, WithoutADictionaryNothingIsChecked) {
    // Unloads any dictionary first so that the run finds none; default options and an empty sink
    // are enough because the run must refuse before checking.
    FreeDictionary();
    const OpenCorporaSource source = MakeSource(kSourceLexemes);
    RoundTripReport report;
    std::string error;
    EXPECT_FALSE(RunRoundTrip(*SourceFormSupply(source), {}, {}, report, error));
    EXPECT_FALSE(error.empty());
}

// ---- Minimum recalls

TEST(RoundTripMinimum, ParsesGroupAndPercent) {
    // The text is GROUP=PERCENT. The group must be a known name: "noun" is refused, while "all"
    // expands to every group and "adjectives" to three. The percent must parse completely and lie
    // from 0 to 100 inclusive, with a decimal part allowed.
    const struct {
        const char* text;
        bool ok;
        std::size_t groups;
        double percent;
    } cases[] = {
        {"nouns=99", true, 1, 99},
        {"participles=97.5", true, 1, 97.5},
        {"adjectives=99", true, 3, 99},
        {"all=0", true, kRecallGroupCount, 0},
        {"closed=100", true, 1, 100},
        {"nouns", false, 0, 0},
        {"nouns=", false, 0, 0},
        {"nouns=101", false, 0, 0},
        {"nouns=-1", false, 0, 0},
        {"nouns=9x", false, 0, 0},
        {"noun=99", false, 0, 0},
        {"=99", false, 0, 0},
    };
    for (const auto& c : cases) {
        RecallMinimum minimum;
        std::string error;
        EXPECT_EQ(ParseRecallMinimum(c.text, minimum, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(minimum.groups.size(), c.groups) << c.text;
        EXPECT_DOUBLE_EQ(minimum.percent, c.percent) << c.text;
    }
}

TEST(RoundTripMinimum, AGroupWithoutFormsMeetsAnyMinimum) {
    // The arguments are forms then found: 1 of 4 is 25%. A group with no forms counts as 100%, so
    // no minimum can fail it.
    EXPECT_DOUBLE_EQ(RecallPercent({0, 0}), 100.0);
    EXPECT_DOUBLE_EQ(RecallPercent({4, 1}), 25.0);
}

// ---- The command

struct CommandResult {
    int status = 0;
    std::string out, err;
};

CommandResult RunCheckCommand(const std::vector<std::string>& args) {
    // Runs the command with empty input and captures its output and error streams; status is its
    // exit code.
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    CommandResult result;
    result.status = cli::RunCheck(args, io);
    result.out = out.str();
    result.err = err.str();
    return result;
}

class CheckCommandTest : public ::testing::Test {
protected:
    // The dictionary and the lexicon file are made once for the whole suite, and the lexicon is
    // written into the dictionary's own directory. The command loads the dictionary from --dict
    // itself, so the tests here load nothing.
    static void SetUpTestSuite() {
        dir_ = new fs::path(testing::CompileTestDictionaryText(kFixtureDictionary, "check-command"));
        lexicon_ = new fs::path(*dir_ / "check.lex");
        testing::WriteFileBytes(*lexicon_, kFixtureCheck);
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete lexicon_;
    }
    // `lexova check --dict DIR --lexicon FILE` and `extra`.
    static CommandResult RunOnFixture(std::vector<std::string> extra) {
        // The extra arguments are appended after --dict and --lexicon, so options may follow the
        // required ones.
        std::vector<std::string> args = {"--dict", dir_->string(), "--lexicon",
                                         lexicon_->string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCheckCommand(args);
    }
    static fs::path* dir_;
    static fs::path* lexicon_;
};
fs::path* CheckCommandTest::dir_ = nullptr;
fs::path* CheckCommandTest::lexicon_ = nullptr;

// The fixture's recall: nouns 37 of 49 (75.5%), adverbs 1 of 1.
TEST_F(CheckCommandTest, ExitsWithOneWhenAMinimumRecallIsNotMet) {
    // With 37 of 49 nouns at 75.51%, nouns=75 passes and nouns=76 fails; all is 38 of 50 at 76%,
    // so all=77 fails. Both "--min-recall X" and "--min-recall=X" are accepted. A failure names
    // its group as "the recall of GROUP".
    const struct {
        std::vector<std::string> options;
        int status;
        const char* failedGroup;  // named in the output, or null
    } cases[] = {
        {{}, 0, nullptr},
        {{"--min-recall", "nouns=75"}, 0, nullptr},
        {{"--min-recall", "nouns=76"}, 1, "nouns"},
        {{"--min-recall=all=77"}, 1, "all"},
        {{"--min-recall", "adverbs=100"}, 0, nullptr},
        // Every minimum counts, repeated or listed, not just the last one.
        {{"--min-recall", "nouns=76", "--min-recall", "adverbs=100"}, 1, "nouns"},
        {{"--min-recall", "nouns=76,adverbs=100"}, 1, "nouns"},
        {{"--min-recall", "adverbs=100,nouns=70"}, 0, nullptr},
        // A group without forms has nothing to miss.
        {{"--min-recall", "verbs=100", "-j", "2"}, 0, nullptr},
    };
    for (const auto& c : cases) {
        const CommandResult result = RunOnFixture(c.options);
        const std::string name = ::testing::PrintToString(c.options);
        EXPECT_EQ(result.status, c.status) << name << "\n" << result.out << result.err;
        EXPECT_THAT(result.out, HasSubstr("nouns")) << name;
        if (c.failedGroup)
            EXPECT_THAT(result.out, HasSubstr(std::string("the recall of ") + c.failedGroup))
                << name;
        else
            EXPECT_THAT(result.out, ::testing::Not(HasSubstr("FAILED"))) << name;
    }
}

TEST_F(CheckCommandTest, PrintsTheRecallTable) {
    const CommandResult result = RunOnFixture({});
    ASSERT_EQ(result.status, 0) << result.err;
    // 37/49 = 0.75510 and 38/50 = 0.7600, printed to two decimals.
    EXPECT_THAT(result.out, HasSubstr("75.51%"));   // nouns 37/49
    EXPECT_THAT(result.out, HasSubstr("76.00%"));   // all 38/50
    EXPECT_THAT(result.out, HasSubstr("100.00%"));  // adverbs
    EXPECT_THAT(result.out, HasSubstr("lexemes: 5 checked, 4 with every form found"));
}

TEST_F(CheckCommandTest, WritesTheMissesAsTabSeparatedUtf8) {
    const fs::path misses = testing::ScratchDir("check-misses") / "misses.tsv";
    const CommandResult result = RunOnFixture({"--misses", misses.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream file(testing::ReadFileBytes(misses));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0].substr(0, 1), "#");
    EXPECT_EQ(lines[1], "окно\tокно\tNom Sg\t-");
    EXPECT_EQ(lines[8], "окон\tокно\tGen Pl\t-");
}

TEST_F(CheckCommandTest, RefusesBadArgumentsAndMissingFiles) {
    const std::string dict = dir_->string();
    const std::string lexicon = lexicon_->string();
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--dict", dict}, 2, "--source DIR or --lexicon FILE"},
        {{"--dict", dict, "--lexicon", lexicon, "--source", "x"},
         2,
         "--source DIR or --lexicon FILE"},
        {{"--dict", dict, "--lexicon", lexicon, "--verify"}, 2, "or --verify"},
        {{"--dict", dict, "--lexicon", lexicon, "extra"}, 2, "unexpected argument"},
        {{"--dict", dict, "--lexicon", lexicon, "--min-recall", "nouns"}, 2, "GROUP=PERCENT"},
        {{"--dict", dict, "--lexicon", lexicon, "--min-recall", "verbz=5"}, 2, "unknown group"},
        {{"--dict", dict, "--lexicon", lexicon, "--jobs", "0"}, 2, "--jobs"},
        {{"--dict", dict, "--lexicon", (*dir_ / "none.lex").string()}, 1, "cannot read"},
        {{"--dict", (*dir_ / "none").string(), "--lexicon", lexicon}, 1, "Error in dictionary"},
        {{"--dict", dict, "--source", (*dir_ / "none").string()}, 1, "lexova check:"},
        {{"--dict", dict, "--lexicon", lexicon, "--misses", (*dir_ / "no" / "m.tsv").string()},
         1,
         "misses file"},
    };
    for (const auto& c : cases) {
        const CommandResult result = RunCheckCommand(c.args);
        const std::string name = ::testing::PrintToString(c.args);
        EXPECT_EQ(result.status, c.status) << name << "\n" << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << name;
    }
    // The dictionary verified on demand.
    const CommandResult verified = RunCheckCommand({"--dict", dict, "--verify"});
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_THAT(verified.out, HasSubstr("check_z.cen: "));
    EXPECT_THAT(verified.out, HasSubstr(": as the manifest gives"));
    EXPECT_THAT(verified.err, HasSubstr("is sound"));
}

// ---- Lexemes of the real source

fs::path RealSourceDir() {
    // A non-empty LEXOVA_OPENCORPORA_DIR in the environment overrides the directory set at build
    // time; with neither, the path is empty and the suite skips.
    if (const char* env = std::getenv("LEXOVA_OPENCORPORA_DIR"); env && *env) return env;
#ifdef LEXOVA_OPENCORPORA_DIR
    return LEXOVA_OPENCORPORA_DIR;
#else
    return {};
#endif
}

bool HasRealSource() {
    const fs::path dir = RealSourceDir();
    std::error_code ec;
    // words.dawg is accepted either under dicts/ or directly in the directory. The error_code
    // overloads make an unreadable path count as absent instead of throwing.
    return !dir.empty() && (fs::exists(dir / "dicts" / "words.dawg", ec) ||
                            fs::exists(dir / "words.dawg", ec));
}

class RealSourceRoundTrip : public RoundTripTest {
protected:
    // The source is read and its joined lexemes split once for the suite. A failed read leaves its
    // message in error_, which SetUp asserts is empty, so every test then fails instead of
    // skipping.
    static void SetUpTestSuite() {
        if (!HasRealSource()) return;
        source_ = new OpenCorporaSource;
        if (!ReadOpenCorpora(RealSourceDir(), *source_, error_)) return;
        SplitJoinedLexemes(*source_);
    }
    static void TearDownTestSuite() {
        delete source_;
        source_ = nullptr;
    }
    void SetUp() override {
        if (!HasRealSource())
            GTEST_SKIP() << "the OpenCorpora source is not fetched: run `cmake --build BUILD "
                            "--target opencorpora` or set LEXOVA_OPENCORPORA_DIR";
        ASSERT_TRUE(error_.empty()) << error_;
    }

    // The source with only the lexemes whose lemma is one of `lemmas` and
    // whose lemma's tag starts with `pos`.
    static OpenCorporaSource Only(const std::vector<std::string>& lemmas, std::string_view pos) {
        // Copies the whole source, then keeps only matching lexemes in source order. A lexeme with
        // no forms is dropped before its lemma or first tag is taken; the part of speech is tested
        // on the first form's tag.
        OpenCorporaSource part = *source_;
        part.lexemes.clear();
        for (const Lexeme& lexeme : source_->lexemes) {
            if (lexeme.forms.empty()) continue;
            const std::string lemma = Utf(LemmaOf(*source_, lexeme));
            if (std::find(lemmas.begin(), lemmas.end(), lemma) == lemmas.end()) continue;
            if (!FormTag(*source_, lexeme, 0).starts_with(pos)) continue;
            part.lexemes.push_back(lexeme);
        }
        return part;
    }

    static OpenCorporaSource* source_;
    static std::string error_;
};
OpenCorporaSource* RealSourceRoundTrip::source_ = nullptr;
std::string RealSourceRoundTrip::error_;

TEST_F(RealSourceRoundTrip, EveryFormOfALexemeIsDemanded) {
    // стол with its second prepositional (на столу), книга, and its
    // abbreviation кн, a lexeme of its own once split; окно is left out.
    LoadLexicon("стол м 1b marks=П\nкнига ж 3a\nкн ж 0\n", "round-trip-real");
    const OpenCorporaSource part = Only({"стол", "книга", "кн", "окно"}, "NOUN");
    // One lexeme each for стол, книга, кн and окно, with кн counted as its own lexeme after the
    // split.
    ASSERT_EQ(part.lexemes.size(), 4u);
    const CheckRun run = Check(*SourceFormSupply(part), 2, 1);

    // стол: 12 forms and столу (loc2); книга: 12 forms and книгою; кн in 12
    // cells; окно: 12 forms, none of them in the dictionary.
    ExpectCount(Group(run.report, RecallGroup::Noun), 50, 38, "nouns");
    ExpectCount(run.report.Total(), 50, 38, "all");
    EXPECT_EQ(run.report.lexemesComplete, 3u);
    ASSERT_EQ(run.misses.size(), 12u);
    for (const Miss& miss : run.misses) {
        EXPECT_EQ(miss.lemma, "окно");
        EXPECT_THAT(miss.tag, HasSubstr("NOUN,inan,neut"));
    }
}

}  // namespace
}  // namespace lexova::importer
