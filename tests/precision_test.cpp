// The precision check: the readings of a small source built in memory,
// checked against small dictionaries, sorted into source readings, accepted
// kinds and extra readings; the thread count; the arguments of
// `lexova check --precision`.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "dictionary/dictionary.h"
#include "importer/precision.h"
#include "tests/support/memory_source.h"
#include "tests/support/test_dictionary.h"
#include "text/text_codec.h"

namespace lexova::importer {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Extra {
    std::string form, reading, kind, source;
};

struct PrecisionRun {
    PrecisionReport report;
    std::vector<Extra> extras;
};

PrecisionRun CheckPrecision(const OpenCorporaSource& source, unsigned jobs = 1, std::size_t perBlock = 1024) {
    PrecisionRun run;
    PrecisionOptions options;
    options.jobs = jobs;
    options.formsPerBlock = perBlock;
    std::string error;
    const bool ok = RunPrecisionCheck(
        source, options,
        [&](const std::vector<ExtraReading>& extras) {
            for (const ExtraReading& e : extras)
                run.extras.push_back({Cp1251ToUtf8(e.form), Cp1251ToUtf8(e.reading), e.kind,
                                      Cp1251ToUtf8(e.sourceReadings)});
        },
        run.report, error);
    EXPECT_TRUE(ok) << error;
    return run;
}

PrecisionCount Group(const PrecisionReport& report, RecallGroup group) {
    return report.groups[static_cast<std::size_t>(group)];
}

void ExpectCount(const PrecisionCount& count, std::uint64_t readings, std::uint64_t source,
                 std::uint64_t accepted, const char* what) {
    EXPECT_EQ(count.readings, readings) << what;
    EXPECT_EQ(count.source, source) << what;
    EXPECT_EQ(count.accepted, accepted) << what;
}

constexpr const char* kLexicon = R"(
стол      м       1b
красивый  п       1a
молодой   п       1b
моложе    п       0    marks=[ base=молодой codes=s
моложе    сравн.  0    base=молодо
молодо    н       0
вдруг     н       0
)";

using Lexemes = std::vector<testing::MemorySourceLexeme>;

const Lexemes kSource = {
    // стол: the accusative the dictionary also reads is not in the source.
    {{"стол", "NOUN,inan,masc sing,nomn"}, {"стола", "NOUN,inan,masc sing,gent"}},
    // красивое: nominative and accusative both in the source; the
    // comparative too.
    {{"красивый", "ADJF,Qual masc,sing,nomn"},
     {"красивое", "ADJF,Qual neut,sing,nomn"},
     {"красивое", "ADJF,Qual neut,sing,accs"},
     {"красивее", "COMP,Qual"}},
    // моложе: the comparative of молодой; the adverb's reading is accepted.
    {{"молодой", "ADJF,Qual masc,sing,nomn"}, {"моложе", "COMP,Qual"}},
    {{"молодо", "ADVB"}},
    // вдруг, given as a particle: the adverb reading is extra.
    {{"вдруг", "PRCL"}},
};

class PrecisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path dir = testing::CompileTestDictionaryText(kLexicon, "precision");
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    }
    void TearDown() override { FreeDictionary(); }
};

TEST_F(PrecisionTest, EachReadingIsASourceReadingAnAcceptedOneOrAnExtra) {
    const PrecisionRun run = CheckPrecision(testing::MakeMemorySource(kSource));
    const PrecisionReport& r = run.report;

    // стол: Nom (source), Acc (extra); стола: Gen (source).
    ExpectCount(Group(r, RecallGroup::Noun), 3, 2, 0, "nouns");
    // красивый: Nom (source) and Acc; красивое: Nom and Acc (both source);
    // молодой: Nom (source), Acc and the four feminine oblique cases.
    ExpectCount(Group(r, RecallGroup::AdjectiveFull), 10, 4, 0, "full adjectives");
    // молодо read as the short neuter of молодой, which the source does not give.
    ExpectCount(Group(r, RecallGroup::AdjectiveShort), 1, 0, 0, "short adjectives");
    ExpectCount(Group(r, RecallGroup::Comparative), 2, 2, 0, "comparatives");
    // молодо (source), моложе as молодо (accepted), вдруг as an adverb (extra).
    ExpectCount(Group(r, RecallGroup::Adverb), 3, 1, 1, "adverbs");
    ExpectCount(r.Total(), 19, 9, 1, "all");
    EXPECT_NEAR(PrecisionPercent(r.Total()), 100.0 * 10 / 19, 1e-9);
    EXPECT_EQ(r.forms, 9u);
    EXPECT_EQ(r.formsWithExtra, 5u);

    // The extras, in the order of their forms, each with its kind and what
    // the source gives the form.
    ASSERT_EQ(run.extras.size(), 9u);
    EXPECT_EQ(run.extras[0].form, "вдруг");
    EXPECT_EQ(run.extras[0].reading, "вдруг [Adv, ]");
    EXPECT_EQ(run.extras[0].kind, "adverb: a lemma of the form, features the source does not give it");
    EXPECT_EQ(run.extras[0].source, "вдруг PRCL");
    EXPECT_EQ(run.extras[1].form, "красивый");
    EXPECT_THAT(run.extras[1].reading, HasSubstr("Acc, Sg, Masc"));
    EXPECT_EQ(run.extras[2].form, "молодо");
    EXPECT_EQ(run.extras[2].kind, "adjective, short: a lemma of the source, not of this form");
    EXPECT_EQ(run.extras[2].source, "молодо ADVB");
    EXPECT_EQ(run.extras[3].form, "молодой");
    EXPECT_EQ(run.extras[8].form, "стол");
    EXPECT_EQ(run.extras[8].kind,
              "noun: a lemma of the form, features the source does not give it");

    // The kinds, the most frequent first, with examples.
    ASSERT_FALSE(r.extraKinds.empty());
    EXPECT_EQ(r.extraKinds[0].name,
              "adjective, full: a lemma of the form, features the source does not give it");
    EXPECT_EQ(r.extraKinds[0].count, 6u);
    EXPECT_EQ(r.extraKinds[0].examples.size(), 5u);
    ASSERT_EQ(r.acceptedKinds.size(), AcceptedReadingKinds().size());
    EXPECT_EQ(r.acceptedKinds[0].count, 1u);
    ASSERT_EQ(r.acceptedKinds[0].examples.size(), 1u);
    EXPECT_THAT(Cp1251ToUtf8(r.acceptedKinds[0].examples[0]), HasSubstr("моложе: молодо"));
}

TEST_F(PrecisionTest, AComparativeOfAnAdverbTheSourceDoesNotPairWithItIsExtra) {
    // The source has no comparative моложе: the adverb's reading of it is no
    // more accepted than the adjective's.
    const Lexemes source = {{{"молодой", "ADJF,Qual masc,sing,nomn"}, {"моложе", "ADJF,Qual masc,sing,nomn"}},
                            {{"молодо", "ADVB"}}};
    const PrecisionRun run = CheckPrecision(testing::MakeMemorySource(source));
    EXPECT_EQ(Group(run.report, RecallGroup::Adverb).accepted, 0u);
    EXPECT_EQ(Group(run.report, RecallGroup::Comparative).source, 0u);
}

TEST_F(PrecisionTest, TheThreadCountChangesNeitherTheCountsNorTheOrderOfTheExtras) {
    Lexemes many;
    for (int i = 0; i < 30; ++i) many.insert(many.end(), kSource.begin(), kSource.end());
    const OpenCorporaSource source = testing::MakeMemorySource(many);
    const PrecisionRun one = CheckPrecision(source);
    for (unsigned jobs : {2u, 3u}) {
        const PrecisionRun other = CheckPrecision(source, jobs, 1);
        const PrecisionCount a = one.report.Total(), b = other.report.Total();
        EXPECT_EQ(a.readings, b.readings) << jobs;
        EXPECT_EQ(a.source, b.source) << jobs;
        EXPECT_EQ(a.accepted, b.accepted) << jobs;
        ASSERT_EQ(one.extras.size(), other.extras.size()) << jobs;
        for (std::size_t i = 0; i < one.extras.size(); ++i)
            EXPECT_EQ(one.extras[i].reading, other.extras[i].reading) << jobs << " " << i;
        ASSERT_EQ(one.report.extraKinds.size(), other.report.extraKinds.size());
        for (std::size_t k = 0; k < one.report.extraKinds.size(); ++k)
            EXPECT_EQ(one.report.extraKinds[k].examples, other.report.extraKinds[k].examples);
    }
}

TEST(PrecisionRun, WithoutADictionaryNothingIsChecked) {
    FreeDictionary();
    PrecisionReport report;
    std::string error;
    EXPECT_FALSE(RunPrecisionCheck(testing::MakeMemorySource(kSource), {}, {}, report, error));
    EXPECT_FALSE(error.empty());
}

TEST(PrecisionRun, AGroupWithoutReadingsMeetsAnyMinimum) {
    EXPECT_DOUBLE_EQ(PrecisionPercent({0, 0, 0}), 100.0);
    EXPECT_DOUBLE_EQ(PrecisionPercent({8, 5, 1}), 75.0);
}

TEST(PrecisionReportText, ListsTheGroupsTheKindsAndTheAcceptedKindsWithTheirReasons) {
    PrecisionReport report;
    report.groups[static_cast<std::size_t>(RecallGroup::Noun)] = {200, 190, 0};
    report.groups[static_cast<std::size_t>(RecallGroup::Adverb)] = {10, 5, 5};
    report.forms = 150;
    report.formsWithExtra = 7;
    report.extraKinds = {{"noun: a lemma the source lacks", "", 6, {Utf8ToCp1251("стол: стул [Noun]")}},
                         {"noun: no lemma", "", 4, {}}};
    report.acceptedKinds = {{"comparative of the adverb", "because", 5, {}}};
    std::ostringstream out;
    PrintPrecisionReport(report, 1, out);
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("95.00%"));   // nouns
    EXPECT_THAT(text, HasSubstr("100.00%"));  // adverbs, with the accepted readings
    EXPECT_THAT(text, HasSubstr("7 of 150"));
    EXPECT_THAT(text, HasSubstr("1 of 2 kinds"));
    EXPECT_THAT(text, HasSubstr("6  noun: a lemma the source lacks\n      стол: стул [Noun]"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("no lemma")));
    EXPECT_THAT(text, HasSubstr("5  comparative of the adverb: because"));
}

// ---- The arguments of the command

TEST(PrecisionCommand, RefusesOptionsThatDoNotGoTogether) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--lexicon", "x.lex", "--precision"}, "--precision needs --source"},
        {{"--source", "x", "--min-precision", "all=99"}, "--min-precision needs --precision"},
        {{"--source", "x", "--extras", "e.tsv"}, "--extras needs --precision"},
        {{"--source", "x", "--precision", "--min-recall", "all=99"}, "--min-recall does not go"},
        {{"--source", "x", "--precision", "--misses", "m.tsv"}, "--misses does not go"},
        {{"--source", "x", "--precision", "--min-precision", "verbz=5"}, "unknown group"},
    };
    for (const auto& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        cli::Io io{in, out, err};
        EXPECT_EQ(cli::RunCheck(c.args, io), 2) << c.message;
        EXPECT_THAT(err.str(), HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace lexova::importer
