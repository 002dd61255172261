// The guesser by analogy: its ending table (built by the compiler, written
// and read back, checked at load), the readings it gives made-up words on a
// tiny dictionary, and its switches in `lexova analyse`.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/commands.h"
#include "dictionary/analogy_table.h"
#include "dictionary/checksum.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "lexicon/analogy_builder.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "text/ascansi.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLexicon = R"(
лампа   ж   1a
рампа   ж   1a
стол    м   1a
бокал   м   1a
кот     мо  1b
читать  нсв 1a
мечтать нсв 1a
такси   с   0
пальто  с   0
новый   п   1a
вдруг   н   0
)";

// ---- The table ----

std::string Entry(std::uint8_t mark, std::uint8_t type, std::uint8_t stress,
                  std::vector<std::string> marks = {}, std::vector<RawTag> tags = {}) {
    RawEntry entry;
    entry.markCode = mark;
    entry.typeNumber = type;
    entry.stressCode = stress;
    entry.marks = std::move(marks);
    entry.tags = std::move(tags);
    return EncodeEntry(entry);
}

std::string Key(const char* utf8) { return Utf8ToCp1251(utf8); }

TEST(AnalogyTable, VotesOfTheInflectingEntriesByEnding) {
    const std::string feminine = Entry(0, 1, 1);                       // ж 1a
    const std::string masculine = Entry(2, 1, 1);                      // м 1a
    const std::string listed = Entry(2, 1, 1, {"["});                  // forms listed one by one
    const std::string delta = Entry(2, 1, 1, {"@"});                   // forms in the delta dictionary
    const std::string adverb = Entry(8, 0, 0);                         // н: no paradigm, not a noun
    const std::string indeclinable = Entry(11, 0, 0);                  // с 0
    const std::string withBase = Entry(11, 0, 0, {}, {{1, Key("x")}}); // a form of another word
    const std::vector<KeyedRecordOut> records = {
        {Key("ламп"), feminine},
        {Key("рамп"), JoinEntries({feminine, masculine})},
        {Key("стол"), masculine},
        {Key("бокал"), JoinEntries({listed, delta})},
        {Key("вдруг"), adverb},
        {Key("такси"), JoinEntries({indeclinable, withBase})},
        {Key("ре-мп"), feminine},  // not letters only: no vote
    };
    const AnalogyTableData table = BuildAnalogyTable(records, "0123456789abcdef");
    ASSERT_EQ(table.entries.size(), 3u);  // in byte order: ж 1a, м 1a, с 0
    EXPECT_EQ(table.entries[0], feminine);
    EXPECT_EQ(table.entries[1], masculine);
    EXPECT_EQ(table.entries[2], indeclinable);

    const auto votes = [&](const char* ending) {
        std::vector<std::pair<std::string, std::uint32_t>> out;
        for (const auto& row : table.rows)
            if (row.ending == Key(ending))
                for (const AnalogyVote& vote : row.votes)
                    out.emplace_back(table.entries[vote.entry], vote.votes);
        return out;
    };
    using Votes = std::vector<std::pair<std::string, std::uint32_t>>;
    EXPECT_EQ(votes("мп"), (Votes{{feminine, 2}, {masculine, 1}}));
    EXPECT_EQ(votes("рамп"), (Votes{{feminine, 1}, {masculine, 1}}));
    EXPECT_EQ(votes("л"), (Votes{{masculine, 1}}));
    EXPECT_EQ(votes("кси"), (Votes{{indeclinable, 1}}));
    EXPECT_TRUE(votes("г").empty());
    EXPECT_TRUE(votes("кал").empty());
    EXPECT_TRUE(votes("лампа").empty());  // endings are of stems, up to the whole stem
    // Rows in byte order, each ending once.
    for (std::size_t i = 1; i < table.rows.size(); ++i)
        EXPECT_LT(table.rows[i - 1].ending, table.rows[i].ending);
}

TEST(AnalogyTable, ReadsBackWhatItWritesAndRefusesDamage) {
    AnalogyTableData data;
    data.identity = "0123456789abcdef";
    data.entries = {Entry(0, 1, 1), Entry(2, 1, 1)};
    data.rows = {{Key("а"), {{1, 7}, {0, 2}}}, {Key("па"), {{0, 5}}}};
    const std::string bytes = FormatAnalogyTable(data);
    EXPECT_EQ(FormatAnalogyTable(data), bytes);

    std::string problem;
    auto table = AnalogyTable::Parse(bytes, data.identity, problem);
    ASSERT_TRUE(table) << problem;
    EXPECT_EQ(table->Identity(), data.identity);
    ASSERT_EQ(table->EntryCount(), 2u);
    EXPECT_EQ(table->Entry(1), data.entries[1]);
    EXPECT_EQ(table->Entry(2), "");
    ASSERT_EQ(table->RowCount(), 2u);
    const auto row = table->Find(Key("а"));
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].entry, 1u);
    EXPECT_EQ(row[0].votes, 7u);
    EXPECT_EQ(table->Find(Key("па")).size(), 1u);
    EXPECT_TRUE(table->Find(Key("б")).empty());
    EXPECT_TRUE(table->Find("").empty());

    struct Case {
        const char* what;
        std::string bytes;
        std::string identity;
        const char* problem;  // a part of the problem's text
    };
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
    // Another format version, sealed with a checksum that fits it.
    std::string wrongVersion = bytes.substr(0, bytes.size() - 4);
    wrongVersion[8] = 9;
    const std::uint32_t crc = Crc32c(wrongVersion.data(), wrongVersion.size());
    for (int shift = 0; shift < 32; shift += 8) wrongVersion.push_back(static_cast<char>(crc >> shift));
    const std::vector<Case> cases = {
        {"another dictionary", bytes, "fedcba9876543210", "built for the dictionary"},
        {"another format version", wrongVersion, data.identity, "format version 9"},
        {"a flipped bit", flipped, data.identity, "checksum"},
        {"cut short", bytes.substr(0, bytes.size() - 9), data.identity, "checksum"},
        {"only its start", bytes.substr(0, 12), data.identity, "cut short"},
        {"not a table", "manifest", data.identity, "not an analogy table"},
        {"empty", "", data.identity, "not an analogy table"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(AnalogyTable::Parse(c.bytes, c.identity, problem)) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

// ---- The guesses ----

class AnalogyGuess : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dictionary_ = new fs::path(testing::CompileTestDictionaryText(kLexicon, "analogy_guess"));
    }
    static void TearDownTestSuite() {
        delete dictionary_;
        dictionary_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(LoadDictionary(dictionary_->string(), true), 0) << DictionaryError();
    }
    void TearDown() override { FreeDictionary(); }

    // The result strings of a token (UTF-8), with guesses by analogy as asked.
    static std::vector<std::string> Results(const char* utf8, bool guess, bool analogy,
                                            std::vector<WordReading>* values = nullptr) {
        WordReadings found = ReadingsOfToken(Utf8ToCp1251(utf8), false, 0, guess, analogy);
        std::vector<std::string> out;
        for (const WordReading& r : found.readings) out.push_back(Cp1251ToUtf8(r.result));
        EXPECT_EQ(found.found, !out.empty()) << utf8;
        if (values) *values = std::move(found.readings);
        return out;
    }

    static fs::path* dictionary_;
};
fs::path* AnalogyGuess::dictionary_ = nullptr;

TEST_F(AnalogyGuess, MadeUpWordsTakeTheParadigmOfTheWordsThatEndLikeThem) {
    struct Case {
        const char* word;
        std::vector<std::string> readings;
    };
    const std::vector<Case> cases = {
        // ламп-, рамп-: a feminine noun of type 1a, in any of its forms.
        {"мампа", {"мампа [Noun, Nom, Sg, Fem, Unanim, ]"}},
        {"Мампами", {"мампа [Noun, Abl, Pl, Fem, Unanim, ]"}},
        // чита-, мечта-: a verb; the split that shares most with them wins.
        {"глотать", {"глотать [Verb, inf, ]"}},
        {"глотаешь", {"глотать [Verb, Indic, Pres/Fut, 2 p, Sg, ]"}},
        // Two splits share as much: бокал- (a noun) and чита- (a verb).
        {"кубала", {"кубал [Noun, Gen, Sg, Masc, Unanim, ]", "кубать [Verb, Indic, Past, Sg, Fem, ]"}},
        // такси, пальто: an indeclinable noun.
        {"макси", {"макси [Noun, unchanging ]"}},
        // Too short, not Cyrillic, or nothing ends like it.
        {"ба", {}},
        {"mampa", {}},
        {"кабарда", {}},
        {"мам--па", {}},
    };
    for (const Case& c : cases) {
        std::vector<WordReading> values;
        EXPECT_EQ(Results(c.word, true, true, &values), c.readings) << c.word;
        for (const WordReading& value : values) EXPECT_EQ(value.source, ReadingSource::Guess);
    }
    // The entry the guess took is the one that voted: ж 1a.
    std::vector<WordReading> values;
    Results("мампу", true, true, &values);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(Cp1251ToUtf8(values[0].mark), "ж");
}

TEST_F(AnalogyGuess, OnlyWhenAskedAndOnlyForWhatNothingElseReads) {
    EXPECT_TRUE(Results("мампа", true, false).empty());
    EXPECT_TRUE(Results("мампа", false, true).empty());
    // A dictionary word is read from the dictionary, never guessed.
    std::vector<WordReading> values;
    EXPECT_EQ(Results("лампа", true, true, &values),
              (std::vector<std::string>{"лампа [Noun, Nom, Sg, Fem, Unanim, ]"}));
    EXPECT_EQ(values.at(0).source, ReadingSource::Dictionary);
}

// A copy of the fixture dictionary whose table is replaced by `table` (or
// removed when null).
fs::path WithTable(const fs::path& from, const std::string& name, const std::string* table) {
    const fs::path to = testing::ScratchDir(name);
    for (const auto& item : fs::directory_iterator(from))
        fs::copy_file(item.path(), to / item.path().filename(),
                      fs::copy_options::overwrite_existing);
    if (table)
        testing::WriteFileBytes(to / kAnalogyFile, *table);
    else
        fs::remove(to / kAnalogyFile);
    return to;
}

TEST_F(AnalogyGuess, TheTableIsCheckedAtLoadAndMayBeMissing) {
    FreeDictionary();
    const std::string good = testing::ReadFileBytes(*dictionary_ / kAnalogyFile);

    // Without it the dictionary loads and nothing is guessed by analogy.
    const fs::path without = WithTable(*dictionary_, "analogy_guess_without", nullptr);
    ASSERT_EQ(LoadDictionary(without.string(), true), 0) << DictionaryError();
    EXPECT_EQ(PrepareAnalogyTable(), 0);
    EXPECT_TRUE(Results("мампа", true, true).empty());
    EXPECT_FALSE(Results("лампа", true, true).empty());

    // Made for another dictionary, or damaged in its head: the load fails and
    // names it.
    std::string badHead = good;
    badHead[10] = static_cast<char>(badHead[10] ^ 1);  // in the format version
    const fs::path other = testing::CompileTestDictionaryText("стол м 1a\n", "analogy_guess_other");
    const std::string foreign = testing::ReadFileBytes(other / kAnalogyFile);
    const struct {
        const std::string* table;
        const char* why;
    } refused[] = {{&foreign, "not for this one"}, {&badHead, "damaged"}};
    for (const auto& c : refused) {
        const fs::path dir = WithTable(*dictionary_, "analogy_guess_bad", c.table);
        EXPECT_EQ(LoadDictionary(dir.string(), true), -1);
        EXPECT_NE(DictionaryError().find(kAnalogyFile), std::string::npos) << DictionaryError();
        EXPECT_NE(DictionaryError().find(c.why), std::string::npos) << DictionaryError();
        EXPECT_TRUE(Results("лампа", true, true).empty());  // nothing stays loaded
    }
}

TEST_F(AnalogyGuess, ADamagedTableIsFoundWhenFirstNeededAndGuessesNothing) {
    FreeDictionary();
    std::string damaged = testing::ReadFileBytes(*dictionary_ / kAnalogyFile);
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 1);
    const fs::path dir = WithTable(*dictionary_, "analogy_guess_damaged", &damaged);
    const auto namesIt = [](const std::string& problem) {
        return problem.find(kAnalogyFile) != std::string::npos &&
               problem.find("damaged") != std::string::npos &&
               problem.find("lexova compile") != std::string::npos;
    };

    // The load reads only its head; a dictionary word does not need the rest.
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    EXPECT_FALSE(Results("лампа", true, true).empty());
    EXPECT_EQ(AnalogyTableProblem(), "");
    // The first word to guess reads it, finds the damage and guesses nothing.
    EXPECT_TRUE(Results("мампа", true, true).empty());
    EXPECT_TRUE(namesIt(AnalogyTableProblem())) << AnalogyTableProblem();
    FreeDictionary();

    // Asked for before any word, as a run that guesses asks.
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    EXPECT_EQ(PrepareAnalogyTable(), -1);
    EXPECT_TRUE(namesIt(DictionaryError())) << DictionaryError();
    // A thread that shares the dictionary sees the same answer without a read of its own.
    const auto shared = CurrentDictionary();
    std::string seen;
    std::thread([&] {
        AttachDictionary(shared);
        seen = AnalogyTableProblem();
        FreeDictionary();
    }).join();
    EXPECT_TRUE(namesIt(seen)) << seen;
    FreeDictionary();

    // A sound table read on first use guesses as one read at once.
    ASSERT_EQ(LoadDictionary(dictionary_->string(), true), 0) << DictionaryError();
    EXPECT_EQ(Results("мампа", true, true),
              (std::vector<std::string>{"мампа [Noun, Nom, Sg, Fem, Unanim, ]"}));
    EXPECT_EQ(PrepareAnalogyTable(), 0);
    EXPECT_EQ(AnalogyTableProblem(), "");
}

// ---- The switches of `lexova analyse` ----

struct Outcome {
    int status = 0;
    std::string out;
};

Outcome Analyse(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    Outcome run;
    run.status = cli::RunAnalyse(args, io);
    run.out = out.str() + err.str();
    return run;
}

TEST_F(AnalogyGuess, TheTextFormatGuessesOnlyWhenAskedTheOthersUnlessTold) {
    FreeDictionary();
    const std::string dict = dictionary_->string();
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string out;
    };
    const std::string tsvHeader = "id\ttoken\tlemma\tpos\tfeatures\twording\tsource\tscore\tbest\n";
    const std::vector<Case> cases = {
        {{}, 0, "мампа\n"},
        {{"--guess"}, 0, "мампа мампа [Noun, Nom, Sg, Fem, Unanim, ]\n"},
        {{"--format", "tsv"}, 0,
         tsvHeader + "1\tмампа\tмампа\tNOUN\tAnimacy=Inan|Case=Nom|Gender=Fem|Number=Sing\t"
                     "Noun, Nom, Sg, Fem, Unanim\tguess\t\t\n\n"},
        {{"--format", "tsv", "--no-guess"}, 0, tsvHeader + "1\tмампа\tмампа\tX\t_\t\tnone\t\t\n\n"},
        {{"--guess", "--no-guess"}, 2, "lexova analyse: --guess and --no-guess exclude each other\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--dict", dict};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("мампа");
        const Outcome run = Analyse(args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.options);
        EXPECT_EQ(run.out, c.out) << ::testing::PrintToString(c.options);
    }
}

TEST_F(AnalogyGuess, AnalyseWithADamagedTableFailsBeforeItWritesAnything) {
    FreeDictionary();
    std::string damaged = testing::ReadFileBytes(*dictionary_ / kAnalogyFile);
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 1);
    const std::string dict = WithTable(*dictionary_, "analogy_guess_analyse", &damaged).string();
    struct Case {
        std::vector<std::string> args;
        std::string input;  // standard input when no word is given
        int status;
    };
    const std::vector<Case> cases = {
        // Words of the command line that need no guess do not read it.
        {{"--guess", "лампа"}, "", 0},
        {{"--format", "jsonl", "лампа", "стол"}, "", 0},
        // One that needs a guess does: nothing but the error is written.
        {{"--guess", "лампа", "мампа"}, "", 1},
        {{"--format", "conllu", "мампа"}, "", 1},
        // Lines of the input are answered as they come: it is read first.
        {{"--format", "jsonl"}, "лампа\n", 1},
        // Without guessing it is never needed.
        {{"--format", "jsonl", "--no-guess", "мампа"}, "", 0},
        {{"мампа"}, "", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--dict", dict};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::istringstream in(c.input);
        std::ostringstream out, err;
        cli::Io io{in, out, err};
        const int status = cli::RunAnalyse(args, io);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(status, c.status) << what << err.str();
        if (c.status == 0) {
            EXPECT_FALSE(out.str().empty()) << what;
            continue;
        }
        EXPECT_EQ(out.str(), "") << what;
        EXPECT_NE(err.str().find(kAnalogyFile), std::string::npos) << what << err.str();
        EXPECT_NE(err.str().find("damaged"), std::string::npos) << what << err.str();
    }
}

}  // namespace
}  // namespace lexova
