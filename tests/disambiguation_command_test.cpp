// `lexova train`, and `lexova annotate` and `lexova analyse` with --best,
// --ranked and --scores, on the hand-written lexicon and a model trained on a
// small corpus in which a noun before its verb is nominative and after it
// accusative.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "dictionary/dictionary.h"
#include "disambiguation/line_ranker.h"
#include "disambiguation/model_file.h"
#include "text/text_codec.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// Exit status and everything a command wrote to its output and error streams, captured from one
// run.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs one command entry point with string streams in place of the console: `input` becomes its
// standard input, and its output and errors come back as strings next to the status it returned.
Outcome RunCommand(int (*command)(const cli::Args&, cli::Io&), const std::vector<std::string>& args,
            const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    Outcome run;
    run.status = command(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The CoNLL-U corpus used for training; the fixture trains on it once, and the first test trains
// on it again to compare the bytes.
fs::path TrainingCorpus() { return testing::FixturesDir() / "disambiguation" / "train.conllu"; }

// A copy of a dictionary's six files (and its model, when asked) in a new directory.
fs::path CopyDictionary(const fs::path& from, const std::string& name, bool withModel) {
    // Only regular files are copied, so subdirectories are left behind. With `withModel` false the
    // model file is skipped, which gives a dictionary with no model for the tests that need one
    // missing.
    const fs::path to = ScratchDir(name);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string file = entry.path().filename().string();
        if (file == kModelFileName && !withModel) continue;
        if (entry.is_regular_file()) fs::copy_file(entry.path(), to / file);
    }
    return to;
}

// One dictionary is compiled and trained once for the whole suite and shared by every test. Tests
// that need a missing, foreign or damaged model work on a copy or on another dictionary, and never
// change this one.
class Disambiguation : public ::testing::Test {
protected:
    // Training runs with no --output, so the model lands in the dictionary's own model file, where
    // annotate and analyse look for it. The report is written beside it and read by
    // TrainingGivesTheSameBytesAndAReport.
    static void SetUpTestSuite() {
        dictionary_ = new fs::path(
            testing::CompileTestDictionary(testing::CoreLexiconPath(), "disambiguation_core"));
        const Outcome trained =
            RunCommand(cli::RunTrain, {"--dict", dictionary_->string(), "--quiet", "--report",
                                (*dictionary_ / "report.txt").string(), TrainingCorpus().string()});
        ASSERT_EQ(trained.status, 0) << trained.err;
    }
    static void TearDownTestSuite() {
        // Resets the pointer so that a later Dict() outside the suite fails on null rather than
        // reading freed memory.
        delete dictionary_;
        dictionary_ = nullptr;
    }
    static std::string Dict() { return dictionary_->string(); }

    // `lexova annotate --stdout` of `text` (UTF-8) with the options given.
    static Outcome Annotate(const std::string& text, std::vector<std::string> options,
                            const std::string& dictionary = Dict()) {
        // --stdout sends the annotation to the captured output stream, and the final "-" reads the
        // text from standard input. The extra options go between them, so they come before the
        // input name.
        std::vector<std::string> args = {"--dict", dictionary, "--stdout", "--quiet"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("-");
        return RunCommand(cli::RunAnnotate, args, text);
    }

    // Allocated in SetUpTestSuite and freed in TearDownTestSuite; it is null outside the suite.
    static fs::path* dictionary_;
};
fs::path* Disambiguation::dictionary_ = nullptr;

TEST_F(Disambiguation, TrainingGivesTheSameBytesAndAReport) {
    // A second training run into a separate file, so it can be compared with the model the fixture
    // wrote.
    const fs::path again = ScratchDir("disambiguation_again") / "again.model";
    const Outcome trained = RunCommand(cli::RunTrain, {"--dict", Dict(), "--quiet", "--output", again.string(),
                                                "--report", (again.parent_path() / "r.txt").string(),
                                                TrainingCorpus().string()});
    ASSERT_EQ(trained.status, 0) << trained.err;
    // Training the same dictionary on the same corpus must give the same bytes each time.
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(*dictionary_ / kModelFileName));
    const std::string report = ReadFileBytes(*dictionary_ / "report.txt");
    // Of the 21 sentences in the corpus, 2 are held out for the report's evaluation and the
    // remaining 19 are trained on.
    EXPECT_NE(report.find("sentences: 21 (19 for training, 2 held out)"), std::string::npos) << report;
    EXPECT_NE(report.find("the model's choice"), std::string::npos) << report;

    // A missing corpus fails with status 1, and the error names the file.
    const Outcome missing = RunCommand(cli::RunTrain, {"--dict", Dict(), "no-such.conllu"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no-such.conllu"), std::string::npos) << missing.err;
}

TEST_F(Disambiguation, BestChoosesTheReadingOfTheContext) {
    // "стол" comes before its verb, so it takes the nominative; "дом" follows "видит", so it takes
    // the accusative. Each adjective takes the case of its noun, and the punctuation lines come
    // out unchanged.
    const Outcome run = Annotate("Старый стол стоит. Она видит новый дом.\n", {"--best"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Старый старый [Adj, Full, Nom, Sg, Masc, ] \n"
              "стол стол [Noun, Nom, Sg, Masc, Unanim, ] \n"
              "стоит стоять [Verb, Indic, Pres/Fut, 3 p, Sg, ] \n"
              ". . [.]\n"
              "Она она [Pron, Nom, Sg, Fem, ] \n"
              "видит видеть [Verb, Indic, Pres/Fut, 3 p, Sg, ] \n"
              "новый новый [Adj, Full, Acc, Sg, Masc, ] \n"
              "дом дом [Noun, Acc, Sg, Masc, Unanim, ] \n"
              ". . [.]\n");
}

// The readings of the line of `word` in an output.
std::string LineOf(const std::string& output, const std::string& word) {
    // Returns the first line that starts with `word` followed by a space, or an empty string if
    // none does. rfind with position 0 is used as a prefix test.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(word + " ", 0) == 0) return line;
    return {};
}

TEST_F(Disambiguation, RankedAndScoredLines) {
    const std::string text = "Она видит дом.\n";
    // The same sentence run under each combination of the options: plain, each option alone,
    // ranked with scores, and best with scores.
    const Outcome plain = Annotate(text, {});
    const Outcome ranked = Annotate(text, {"--ranked"});
    const Outcome scored = Annotate(text, {"--scores"});
    const Outcome both = Annotate(text, {"--ranked", "--scores"});
    const Outcome best = Annotate(text, {"--best", "--scores"});
    for (const Outcome* run : {&plain, &ranked, &scored, &both, &best}) ASSERT_EQ(run->status, 0) << run->err;
    // The specified line keeps the sorted order; ranked puts the accusative first.
    EXPECT_EQ(LineOf(plain.out, "дом"),
              "дом дом [Noun, Acc, Sg, Masc, Unanim, ] дом [Noun, Nom, Sg, Masc, Unanim, ] ");
    // The accusative already sorts first for "дом", so ranking leaves the line unchanged.
    EXPECT_EQ(LineOf(ranked.out, "дом"), LineOf(plain.out, "дом"));
    // Scores: each reading followed by its probability; they add up to 1.
    const std::string line = LineOf(both.out, "дом");
    // `first` points just past the first reading's "] " and `second` just past the last one's.
    // Each probability is six characters wide, such as "0.9731".
    const std::size_t first = line.find("] ") + 2, second = line.rfind("] ") + 2;
    const double p1 = std::stod(line.substr(first, 6)), p2 = std::stod(line.substr(second, 6));
    EXPECT_GT(p1, p2);
    // Each of the two printed values is rounded to four decimals and may be off by up to 0.00005,
    // so their sum may miss 1 by up to 0.0001.
    EXPECT_NEAR(p1 + p2, 1.0, 0.00011);
    EXPECT_EQ(LineOf(scored.out, "дом"), line);  // the sorted order is also the ranked one here
    // With --best only the first reading stays: the line up to its probability, plus six digits,
    // plus the trailing space, which is `first + 7` characters.
    EXPECT_EQ(LineOf(best.out, "дом"), line.substr(0, first + 7));
    // A word with one reading is certain.
    EXPECT_EQ(LineOf(both.out, "видит"), "видит видеть [Verb, Indic, Pres/Fut, 3 p, Sg, ] 1.0000 ");
    // Punctuation, numbers and unknown words keep their lines.
    const std::string marks = "12 12 [число]\nжлобрик жлобрик [??]\n, , [,]\n";
    for (const char* option : {"--best", "--ranked"}) {
        const Outcome others = Annotate("Она видит 12 жлобрик, дом.\n", {option});
        EXPECT_NE(others.out.find(marks), std::string::npos) << others.out;
    }
}

TEST_F(Disambiguation, ASentenceWrappedOverLinesIsWeighedWhole) {
    // The accusative needs the verb of the line before; a blank line ends the sentence.
    EXPECT_EQ(LineOf(Annotate("Она видит\nновый дом.\n", {"--best"}).out, "дом"),
              "дом дом [Noun, Acc, Sg, Masc, Unanim, ] ");
    // The blank line closes the sentence, so "дом" starts a new one before its verb and takes the
    // nominative.
    const std::string cut = Annotate("Она видит\n\nдом стоит.\n", {"--best"}).out;
    EXPECT_EQ(LineOf(cut, "дом"), "дом дом [Noun, Nom, Sg, Masc, Unanim, ] ");
}

TEST_F(Disambiguation, ThreadsGiveTheSameBytes) {
    std::string text;
    // The lines include a sentence wrapped over two lines, a blank line, and "сто-"/"л" where a
    // word is split by a hyphen at the end of a line.
    const char* lines[] = {"Старый стол стоит. Она видит новый дом.", "Он видит", "старый стол.",
                           "Книги лежат, а он видит книги и дом.", "", "Дом стоит. Новый сто-",
                           "л стоит."};
    // 60 copies of 7 lines give 420 lines, enough for many chunks.
    for (int i = 0; i < 60; ++i)
        for (const char* line : lines) text += std::string(line) + "\n";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--best"}, std::vector<std::string>{"--ranked", "--scores"}}) {
        std::vector<std::string> one = options, three = options;
        one.insert(one.end(), {"--jobs", "1"});
        // Three jobs with 40-line chunks put chunk boundaries inside the text. The output must
        // still equal the single-threaded run byte for byte, under both --best and --ranked with
        // --scores.
        three.insert(three.end(), {"--jobs", "3", "--chunk-size", "40"});
        const Outcome a = Annotate(text, one), b = Annotate(text, three);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.out, b.out) << options[0];
    }
}

// A stress accent stays in its word's line as written while the word is
// read without it; characters the output's code page cannot hold are counted
// and said with the line of the first, as in the plain run.
TEST_F(Disambiguation, AccentsAndUnmappableCharactersAsInThePlainRun) {
    // The combining accent stays in the form written on the line, but the word is still found as
    // "видеть".
    EXPECT_EQ(LineOf(Annotate("Она ви\u0301дит\nдом.\n", {"--best"}).out, "ви\u0301дит"),
              "ви\u0301дит видеть [Verb, Indic, Pres/Fut, 3 p, Sg, ] ");
    // « »: not in code page 866, on the first line of a sentence that ends on the second.
    const std::string text = "Она видит «дом»\nи дом.\n";
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        // The smallest chunk size with two jobs splits the text into separate chunks, while the
        // sentence still runs across both lines.
        const std::vector<std::string> dos = {"--out", "dos", "--jobs", jobs, "--chunk-size", "1"};
        std::vector<std::string> best = dos;
        best.push_back("--best");
        const Outcome plain = Annotate(text, dos), ranked = Annotate(text, best);
        // Writing "?" for characters the code page cannot hold makes the run end with status 1
        // even though it completes.
        EXPECT_EQ(ranked.status, 1);
        EXPECT_NE(ranked.err.find("6 characters that --out dos (code page 866) cannot hold "
                                  "written as \"?\", the first for line 1 of -"),
                  std::string::npos)
            << ranked.err;
        // With --best the count of unmappable characters and the line named must be exactly those
        // of the plain run.
        EXPECT_EQ(ranked.err, plain.err);
    }
    const Outcome analysed =
        RunCommand(cli::RunAnalyse, {"--dict", Dict(), "--best", "Она", "ви\u0301дит", "дом."});
    ASSERT_EQ(analysed.status, 0) << analysed.err;
    // Lines from analyse have no trailing space, unlike those from annotate.
    EXPECT_EQ(LineOf(analysed.out, "ви\u0301дит"),
              "ви\u0301дит видеть [Verb, Indic, Pres/Fut, 3 p, Sg, ]");
}

TEST_F(Disambiguation, WithoutTheOptionsNoModelIsNeeded) {
    // A copy of the shared dictionary without its model file.
    const fs::path bare = CopyDictionary(*dictionary_, "disambiguation_bare", false);
    const std::string text = "Она видит дом.\n";
    const Outcome plain = Annotate(text, {}, bare.string());
    EXPECT_EQ(plain.status, 0) << plain.err;
    // Without any of the options the model is never opened, and the output matches the full
    // dictionary's.
    EXPECT_EQ(plain.out, Annotate(text, {}).out);

    const std::string modelPath = (bare / kModelFileName).string();
    // Each of the three options needs the model. Without it the run fails with status 1 and writes
    // no output. The error begins with its heading, names the missing path, and mentions --target
    // dictionary.
    for (const char* option : {"--best", "--ranked", "--scores"}) {
        const Outcome run = Annotate(text, {option}, bare.string());
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.out, "") << option;
        EXPECT_EQ(run.err.rfind("Error in disambiguation model\n", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(modelPath), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--target dictionary"), std::string::npos) << run.err;
    }
    // analyse --best needs the model too, and fails the same way without it.
    const Outcome analyse = RunCommand(cli::RunAnalyse, {"--dict", bare.string(), "--best", "дом"});
    EXPECT_EQ(analyse.status, 1);
    EXPECT_NE(analyse.err.find(modelPath), std::string::npos) << analyse.err;
}

TEST_F(Disambiguation, StaleOrDamagedModelsAreRefused) {
    // The model of another dictionary.
    const fs::path other = testing::CompileTestDictionaryText("дом м 1c marks=1\n", "disambiguation_other");
    fs::copy_file(*dictionary_ / kModelFileName, other / kModelFileName);
    Outcome run = Annotate("дом\n", {"--best"}, other.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("trained against another dictionary"), std::string::npos) << run.err;

    // A model cut short.
    const fs::path damaged = CopyDictionary(*dictionary_, "disambiguation_damaged", true);
    const std::string bytes = ReadFileBytes(damaged / kModelFileName);
    // Dropping the last 100 bytes makes the file damaged. The run must stop before writing any
    // line.
    WriteFileBytes(damaged / kModelFileName, bytes.substr(0, bytes.size() - 100));
    run = Annotate("дом\n", {"--best"}, damaged.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
}

// The machine-readable formats carry the choice and the probabilities: the
// chosen reading is the token's best (CoNLL-U's columns and the lemmas take
// it), --best keeps it alone, --ranked puts it first, and the threads and
// a sentence wrapped over two lines give what one thread gives.
TEST_F(Disambiguation, FormatsCarryTheChoice) {
    // The nominative the model chooses for "Дом" is its second reading.
    const std::string text = "Она видит\nдом.\n\nДом стоит.\n";
    Outcome run = Annotate(text, {"--format", "conllu", "--scores"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The CoNLL-U row is found by its form column, set between tabs.
    const std::size_t row = run.out.find("\tДом\t");
    ASSERT_NE(row, std::string::npos) << run.out;
    const std::string line = run.out.substr(row, run.out.find('\n', row) - row);
    // The row's UPOS and features are those of the chosen nominative, not of the first reading.
    // Best counts readings from 1, so Best=2 is the second.
    EXPECT_NE(line.find("\tNOUN\t_\tAnimacy=Inan|Case=Nom|"), std::string::npos) << line;
    EXPECT_NE(line.find("|Best=2"), std::string::npos) << line;

    const std::string nom = "\"Case\":\"Nom\"", acc = "\"Case\":\"Acc\"";
    run = Annotate(text, {"--format", "jsonl", "--scores"});
    ASSERT_EQ(run.status, 0) << run.err;
    // "видит" has a single reading, so its score is exactly 1.
    EXPECT_NE(run.out.find("\"score\":1"), std::string::npos) << run.out;  // видит
    EXPECT_NE(run.out.find("\"best\":1"), std::string::npos) << run.out;
    for (const char* option : {"--best", "--ranked"}) {
        run = Annotate(text, {"--format", "jsonl", option});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::size_t dom = run.out.find("\"token\":\"Дом\"");
        ASSERT_NE(dom, std::string::npos) << run.out;
        const std::string token = run.out.substr(dom, run.out.find('\n', dom) - dom);
        ASSERT_NE(token.find(nom), std::string::npos) << token;
        // The nominative must come before the first "score" key, that is, it must be the token's
        // first reading.
        EXPECT_LT(token.find(nom), token.find("\"score\"")) << token;
        // The accusative stays only with --ranked; --best keeps the chosen reading alone.
        EXPECT_EQ(token.find(acc) != std::string::npos, std::string(option) == "--ranked")
            << token;
        // The chosen reading is now first, so its index in JSON Lines is 0; this index counts from
        // 0, unlike CoNLL-U's.
        EXPECT_NE(token.find("\"best\":0"), std::string::npos) << token;
    }

    std::string many;
    // 40 copies of 4 lines, with a wrapped sentence and a blank line in each, so the chunks of 40
    // lines cut through the text.
    for (int i = 0; i < 40; ++i) many += "Старый стол стоит. Она видит\nновый дом.\n\nДом стоит.\n";
    // Every machine-readable format must give the same bytes with one job and with three.
    for (const char* format : {"tsv", "jsonl", "conllu", "lemmas"}) {
        const Outcome one = Annotate(many, {"--format", format, "--scores", "--jobs", "1"});
        const Outcome three =
            Annotate(many, {"--format", format, "--scores", "--jobs", "3", "--chunk-size", "40"});
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(one.out, three.out) << format;
    }

    run = RunCommand(cli::RunAnalyse, {"--dict", Dict(), "--format", "jsonl", "--best", "Дом",
                                       "стоит."});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t dom = run.out.find("\"token\":\"Дом\"");
    ASSERT_NE(dom, std::string::npos) << run.out;
    // Searching from the token's position: the chosen nominative is present and the accusative is
    // gone.
    EXPECT_NE(run.out.find(nom, dom), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(acc, dom), std::string::npos) << run.out;
}

// A ranker that may remember only a few words forgets them all when full and
// analyses them again: its lines are those of a ranker that remembers every
// word, the words of the line it is weighing included.
TEST_F(Disambiguation, ARankerWithRoomForFewWordsGivesTheSameLines) {
    // The test loads the dictionary itself instead of going through a command, and frees it at the
    // end.
    ASSERT_EQ(LoadDictionary(Dict(), true), 0) << DictionaryError();
    std::string error;
    // The model is checked against the dictionary just loaded, so the load must come first.
    const auto model = LoadDisambiguationModel(Dict(), error);
    ASSERT_NE(model, nullptr) << error;
    RankOptions options;
    options.ranked = true;
    options.scores = true;
    const std::vector<std::vector<std::string>> sentences = {
        {"Старый", "стол", "стоит"}, {"Она", "видит", "новый", "дом"},
        {"Дом", "стоит"},            {"Она", "видит", "стол", "жлобрик", "дом"},
    };
    // Builds a ranker that may remember `room` words and runs every sentence through it twice. In
    // the second round it meets words it already saw, or words it had to forget.
    auto lines = [&](std::size_t room) {
        LineRanker ranker(model, options, false, 0, true, room);
        std::vector<std::string> out;
        for (int round = 0; round < 2; ++round) {
            for (const std::vector<std::string>& sentence : sentences) {
                std::vector<std::size_t> words;
                for (const std::string& word : sentence) {
                    // The ranker takes text in code page 1251, not UTF-8.
                    const std::string token = Utf8ToCp1251(word);
                    const std::size_t index = ranker.AddWord(token);
                    // A word the dictionary lacks, such as "жлобрик", gets no index. It still
                    // takes its place in the sentence as an unknown token, but it gets no line.
                    if (index == LineRanker::kNoWord) ranker.AddToken(ContextKind::Unknown, token);
                    else words.push_back(index);
                }
                // Each sentence is closed with a period, and Finish weighs it; only after that are
                // the word lines read.
                ranker.AddToken(ContextKind::Punctuation, ".");
                ranker.Finish();
                for (std::size_t index : words) out.push_back(ranker.WordLine(index));
            }
        }
        return out;
    };
    // The baseline: a ranker with the default room, which needs to forget nothing in these
    // sentences.
    const std::vector<std::string> all = lines(LineRanker::kDefaultSlots);
    ASSERT_FALSE(all.empty());
    // Rooms of 1 to 3 words are smaller than the longest sentence (5 tokens), which forces the
    // ranker to forget in the middle of a sentence.
    for (std::size_t room : {1, 2, 3}) EXPECT_EQ(lines(room), all) << room << " words";
    FreeDictionary();
}

TEST_F(Disambiguation, AnalyseASentence) {
    // Every command here starts with --dict and the shared dictionary; `args` appends the rest.
    const std::vector<std::string> dict = {"--dict", Dict()};
    auto args = [&](std::vector<std::string> more) {
        std::vector<std::string> all = dict;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const std::string expected =
        "Она она [Pron, Nom, Sg, Fem, ]\n"
        "видит видеть [Verb, Indic, Pres/Fut, 3 p, Sg, ]\n"
        "дом дом [Noun, Acc, Sg, Masc, Unanim, ]\n";
    Outcome run = RunCommand(cli::RunAnalyse, args({"--best", "Она", "видит", "дом."}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    // One sentence per line of standard input; a word without readings alone.
    run = RunCommand(cli::RunAnalyse, args({"--best"}), "Она видит дом.\nДом стоит, жлобрик.\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected +
                           "Дом дом [Noun, Nom, Sg, Masc, Unanim, ]\n"
                           "стоит стоять [Verb, Indic, Pres/Fut, 3 p, Sg, ]\n"
                           "жлобрик\n");
    // Without the options: one word per line, as specified.
    run = RunCommand(cli::RunAnalyse, args({}), "дом\n");
    EXPECT_EQ(run.out, "дом дом [Noun, Acc, Sg, Masc, Unanim, ] дом [Noun, Nom, Sg, Masc, Unanim, ]\n");

    // --best and --ranked together are a usage error with status 2, both in analyse and in
    // annotate.
    run = RunCommand(cli::RunAnalyse, args({"--best", "--ranked", "дом"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("exclude each other"), std::string::npos) << run.err;
    run = Annotate("дом\n", {"--best", "--ranked"});
    EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace lexova
