// The corpus run: golden fixtures (tests/fixtures/corpus/*/), the mended
// faults of the run, and the command's errors and exit codes.

#include "app/corpus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <streambuf>

#include "app/cli/commands.h"
#include "dictionary/analogy_table.h"
#include "dictionary/dictionary.h"
#include "formats/format_writer.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;
using testing::FixturesDir;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

fs::path FixtureDictionary() {
    static fs::path dir =
        testing::CompileTestDictionary(FixturesDir() / "corpus" / "lexicon.lex", "corpus-dict");
    return dir;
}

struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

CommandRun Annotate(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    CommandRun run;
    run.status = cli::RunAnnotate(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Asks the run to stop once it has asked `checks` times whether to.
class CancelAfter : public CorpusObserver {
public:
    explicit CancelAfter(int checks) : checks_(checks) {}
    bool CancelRequested() override { return ++asked_ > checks_; }

private:
    int checks_;
    int asked_ = 0;
};

// A run of UTF-8 files with the fixture dictionary, its outputs into `dir`.
CorpusSettings Utf8Settings(const fs::path& dir) {
    CorpusSettings settings;
    settings.inFormat = settings.outFormat = TextFormat::Utf8;
    settings.dictionaryDirectory = FixtureDictionary();
    settings.outputDirectory = dir;
    return settings;
}

std::vector<std::string> SplitArgs(const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    return args;
}

// Every folder under fixtures/corpus with an input.txt: annotating it with the
// options in `args` gives expected.txt, byte for byte, with one thread and two.
TEST(CorpusFixtures, GoldenOutputs) {
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(FixturesDir() / "corpus")) {
        if (!fs::exists(entry.path() / "input.txt")) continue;
        ++cases;
        std::string name = entry.path().filename().string();
        std::string expected = ReadFileBytes(entry.path() / "expected.txt");
        // One thread; two threads; two threads handed a few bytes at a time, so
        // that words broken across lines fall on the boundaries.
        for (const char* jobs : {"1", "2", "2 --chunk-size 8"}) {
            auto args = SplitArgs(ReadFileBytes(entry.path() / "args") + " --jobs " + jobs);
            args.insert(args.end(), {"--dict", FixtureDictionary().string(), "--stdout",
                                     "--quiet", (entry.path() / "input.txt").string()});
            CommandRun run = Annotate(args);
            EXPECT_EQ(run.status, 0) << name << ": " << run.err;
            EXPECT_EQ(run.out, expected) << "fixture " << name << " with --jobs " << jobs;
        }
    }
    EXPECT_GT(cases, 0);
}

TEST(NextToken, TakesWordRunsAndSingleCharacters) {
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"  " + std::string(W("слово")) + ", " + std::string(W("дело")),
         {std::string(W("слово")), ",", std::string(W("дело"))}},
        {std::string(W("ещё-то 12")), {std::string(W("ещё-то")), "12"}},
        {"a\tb", {"a", "\t", "b"}},
        {"   ", {""}},
        {std::string(W("из-за\"")), {std::string(W("из-за")), "\""}},
        // Two hyphens are a dash, also glued to a word; one stays in the word.
        {std::string(W("блудница-- и--то --да")),
         {std::string(W("блудница")), "--", std::string(W("и")), "--", std::string(W("то")), "--",
          std::string(W("да"))}},
        {"---", {"---"}},
        // A run of Latin letters and digits with inner hyphens is one token.
        {"Wi-Fi 3D COVID-19, x-", {"Wi-Fi", "3D", "COVID-19", ",", "x", "-"}},
        {std::string(W("hello-мир")), {"hello", std::string(W("-мир"))}},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        std::vector<std::string> got;
        do {
            got.push_back(NextToken(line));
        } while (!line.empty());
        EXPECT_EQ(got, c.tokens);
    }
}

// Individual outputs go to files named c_ + input name; the input's own name
// is never an output, and two inputs with one name do not overwrite each other.
TEST(CorpusFiles, IndividualOutputsNeverClobberInputs) {
    fs::path dir = ScratchDir("corpus-clobber");
    WriteFileBytes(dir / "a" / "text.txt", "вдруг\n");
    WriteFileBytes(dir / "b" / "text.txt", "и\n");
    WriteFileBytes(dir / "c_self.txt", "и\n");
    fs::path out = dir / "out";
    fs::create_directories(out);
    // c_self.txt annotated into the directory where it lives would overwrite itself.
    CommandRun run = Annotate({"--dict", FixtureDictionary().string(), "--quiet", "-o",
                               out.string(), (dir / "a" / "text.txt").string(),
                               (dir / "b" / "text.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("would overwrite"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(out / "c_text.txt"), "вдруг вдруг [Adv, ] \n");

    fs::path self = dir / "c_c_self.txt";
    WriteFileBytes(self, "и\n");
    run = Annotate({"--dict", FixtureDictionary().string(), "--quiet", "-o", dir.string(),
                    (dir / "c_self.txt").string(), self.string()});
    // c_self.txt -> c_c_self.txt, which is an input: refused; c_c_self.txt -> c_c_c_self.txt.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFileBytes(self), "и\n");
    EXPECT_EQ(ReadFileBytes(dir / "c_c_c_self.txt"), "и и [Conj, ] \n");
}

// The temporary output of an input is made afresh: no name the run writes
// is an input, and no link lying where an output goes is written through.
TEST(CorpusFiles, NoNameTheRunWritesIsAnInputAndNoLinkIsFollowed) {
    fs::path dir = ScratchDir("corpus-links");
    WriteFileBytes(dir / "a.txt", "вдруг\n");
    WriteFileBytes(dir / "c_a.txt.partial", "и\n");  // an input named as a.txt's partial output
    WriteFileBytes(dir / "b.txt", "и\n");
    fs::create_symlink(dir / "b.txt", dir / "c_b.txt.partial");  // a link to an input
    WriteFileBytes(dir / "d.txt", "вдруг\n");
    WriteFileBytes(dir / "victim.txt", "mine\n");
    fs::create_symlink(dir / "victim.txt", dir / "c_d.txt.partial");  // a link to any file
    CommandRun run =
        Annotate({"--dict", FixtureDictionary().string(), "--quiet", "-o", dir.string(),
                  (dir / "a.txt").string(), (dir / "c_a.txt.partial").string(),
                  (dir / "b.txt").string(), (dir / "d.txt").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(dir / "c_a.txt.partial"), "и\n");
    EXPECT_EQ(ReadFileBytes(dir / "b.txt"), "и\n");
    EXPECT_EQ(ReadFileBytes(dir / "victim.txt"), "mine\n");
    EXPECT_EQ(ReadFileBytes(dir / "c_a.txt"), "вдруг вдруг [Adv, ] \n");
    EXPECT_EQ(ReadFileBytes(dir / "c_c_a.txt.partial"), "и и [Conj, ] \n");
    EXPECT_EQ(ReadFileBytes(dir / "c_b.txt"), "и и [Conj, ] \n");
    EXPECT_EQ(ReadFileBytes(dir / "c_d.txt"), "вдруг вдруг [Adv, ] \n");
    for (const auto& item : fs::directory_iterator(dir))
        EXPECT_FALSE(item.path().string().ends_with(".tmp")) << item.path() << " is left behind";
}

TEST(CorpusFiles, AppendModeSkipsItsOwnOutputAndKeepsEarlierContent) {
    fs::path dir = ScratchDir("corpus-append");
    WriteFileBytes(dir / "one.txt", "вдруг\n");
    WriteFileBytes(dir / "corpus.txt", "earlier\n");
    CommandRun run = Annotate({"--dict", FixtureDictionary().string(), "--quiet", "--append",
                               (dir / "corpus.txt").string(), (dir / "one.txt").string(),
                               (dir / "corpus.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is the output file itself"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(dir / "corpus.txt"), "earlier\nвдруг вдруг [Adv, ] \n");
}

TEST(CorpusErrors, FixedMessagesAndExitStatus) {
    fs::path dir = ScratchDir("corpus-errors");
    WriteFileBytes(dir / "in.txt", "и\n");

    // No dictionary there.
    CommandRun run = Annotate({"--dict", (dir / "nothing").string(), "--stdout",
                               (dir / "in.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("Error in dictionary\n", 0), 0u) << run.err;

    // The output directory does not exist.
    run = Annotate({"--dict", FixtureDictionary().string(), "-o", (dir / "missing").string(),
                    (dir / "in.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("Error in directory\n", 0), 0u) << run.err;

    // An input that is missing or a directory is skipped with a message; the rest is done.
    run = Annotate({"--dict", FixtureDictionary().string(), "--stdout", "--quiet",
                    (dir / "absent.txt").string(), dir.string(), (dir / "in.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("absent.txt: cannot be read; skipped"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("is a directory; skipped"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "и и [Conj, ] \n");

    // Bad options and values are refused before anything runs.
    EXPECT_EQ(Annotate({"--in", "koi8", "x"}).status, 2);
    EXPECT_EQ(Annotate({"--jobs", "0", "x"}).status, 2);
    EXPECT_EQ(Annotate({"--bogus", "x"}).status, 2);
    EXPECT_EQ(Annotate({}).status, 2);
}

TEST(CorpusErrors, FullDiskIsReportedAndLeavesNoOutput) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    fs::path dir = ScratchDir("corpus-full");
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "вдруг и\n";
    WriteFileBytes(dir / "in.txt", text);
    CommandRun run = Annotate({"--dict", FixtureDictionary().string(), "--quiet", "--append",
                               "/dev/full", (dir / "in.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error in output file"), std::string::npos) << run.err;
}

TEST(CorpusStreams, StandardInputToStandardOutput) {
    CommandRun run = Annotate(
        {"--dict", FixtureDictionary().string(), "--stdout", "--quiet", "-"}, "вдруг\nи\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "вдруг вдруг [Adv, ] \nи и [Conj, ] \n");
}

// --no-guess turns the rules for unknown words off in every format: the
// ordinal rule reads "1990-х" after the model word пятый, and without it the
// word has no reading.
TEST(CorpusStreams, NoGuessLeavesUnknownWordsWithoutReadings) {
    const fs::path dict = testing::CompileTestDictionaryText("пятый п 1a\n", "corpus-no-guess");
    struct Case {
        std::string options;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", "1990-х 1990-й [Adj, Full, Acc, Pl, ] 1990-й [Adj, Full, Gen, Pl, ] "
             "1990-й [Adj, Full, Prep, Pl, ] \n"},
        {"--no-guess", "1990-х 1990-х [??]\n"},
        {"--format jsonl --no-guess",
         "{\"token\":\"1990-х\",\"kind\":\"word\",\"start\":0,\"end\":7,\"sentence\":1,"
         "\"readings\":[]}\n"},
        {"--lemmas --no-guess", "1990-х\n"},
        {"--lemmas", "1990-й\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto args = SplitArgs(c.options);
        args.insert(args.end(), {"--dict", dict.string(), "--stdout", "--quiet", "-"});
        CommandRun run = Annotate(args, "1990-х\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
    }
}

// Guessing by analogy in a run: the text format guesses only with --guess,
// the others unless told not to; the run counts the words it guessed, in one
// thread or two, with or without the word cache.
TEST(CorpusStreams, GuessesByAnalogyWhereAskedAndCountsThem) {
    const fs::path dict =
        testing::CompileTestDictionaryText("лампа ж 1a\nрампа ж 1a\nстол м 1a\n", "corpus-analogy");
    const std::string stolLine = "стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, "
                               "Masc, Unanim, ] \n";
    struct Case {
        std::string options;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", "мампы мампы [??]\n" + stolLine},
        {"--guess", "мампы мампа [Noun, Acc, Pl, Fem, Unanim, ] мампа [Noun, Gen, Sg, Fem, "
                    "Unanim, ] мампа [Noun, Nom, Pl, Fem, Unanim, ] \n" + stolLine},
        {"--lemmas", "мампа\nстол\n"},
        {"--lemmas --no-guess", "мампы\nстол\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto args = SplitArgs(c.options);
        args.insert(args.end(), {"--dict", dict.string(), "--stdout", "--quiet", "-"});
        CommandRun run = Annotate(args, "мампы\nстол\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
    }

    const fs::path dir = testing::ScratchDir("corpus-analogy-count");
    WriteFileBytes(dir / "in.txt", "мампы стол мампы\nмампой\n");
    for (const bool analogy : {false, true}) {
        for (const unsigned jobs : {1u, 2u}) {
            for (const bool cache : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "analogy " << analogy << " jobs " << jobs
                                                  << " cache " << cache);
                CorpusSettings settings = Utf8Settings(dir);
                settings.dictionaryDirectory = dict;
                settings.analogy = analogy;
                settings.jobs = jobs;
                settings.chunkBytes = 8;
                settings.cacheWords = cache;
                CorpusObserver observer;
                const CorpusResult result = RunCorpus({{dir / "in.txt"}}, settings, observer);
                EXPECT_EQ(result.status, CorpusStatus::Done);
                EXPECT_EQ(result.words, 4u);
                EXPECT_EQ(result.guessed, analogy ? 3u : 0u);
            }
        }
    }
}

// A damaged ending table stops a run that guesses before it writes a line,
// naming the file, even when the damage lies where only a late word would
// look; a run that does not guess never reads it.
TEST(CorpusStreams, ADamagedEndingTableStopsAGuessingRunBeforeItsOutput) {
    const fs::path built =
        testing::CompileTestDictionaryText("лампа ж 1a\nрампа ж 1a\nстол м 1a\n", "corpus-analogy");
    const fs::path dict = testing::ScratchDir("corpus-analogy-damaged");
    for (const auto& item : fs::directory_iterator(built))
        fs::copy_file(item.path(), dict / item.path().filename(),
                      fs::copy_options::overwrite_existing);
    std::string table = testing::ReadFileBytes(dict / kAnalogyFile);
    table[table.size() / 2] = static_cast<char>(table[table.size() / 2] ^ 1);
    WriteFileBytes(dict / kAnalogyFile, table);

    const std::string input = "стол\nлампа\nмампы\n";
    for (const char* options : {"--guess", "--format jsonl", "--format conllu --jobs 2"}) {
        SCOPED_TRACE(options);
        auto args = SplitArgs(options);
        args.insert(args.end(), {"--dict", dict.string(), "--stdout", "--quiet", "-"});
        CommandRun run = Annotate(args, input);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(kAnalogyFile), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    }
    for (const char* options : {"", "--format jsonl --no-guess"}) {
        SCOPED_TRACE(options);
        auto args = SplitArgs(options);
        args.insert(args.end(), {"--dict", dict.string(), "--stdout", "--quiet", "-"});
        CommandRun run = Annotate(args, input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out, "");
    }
}

// A cancel request before the second line stops the run after the first: the
// output is complete up to that line and no later file is opened.
TEST(CorpusCancel, StopsAfterTheCurrentLine) {
    CancelAfter observer(3);
    fs::path dir = ScratchDir("corpus-cancel");
    WriteFileBytes(dir / "one.txt", "вдруг\nи\nвдруг\n");
    WriteFileBytes(dir / "two.txt", "и\n");
    const CorpusSettings settings = Utf8Settings(dir);
    CorpusResult result =
        RunCorpus({{dir / "one.txt"}, {dir / "two.txt"}}, settings, observer);
    EXPECT_EQ(result.status, CorpusStatus::Cancelled);
    EXPECT_FALSE(fs::exists(dir / "c_one.txt"));
    EXPECT_EQ(ReadFileBytes(dir / "c_one.txt.partial"), "вдруг вдруг [Adv, ] \nи и [Conj, ] \n");
    EXPECT_FALSE(fs::exists(dir / "c_two.txt"));
    // What was written where, for the caller to tell.
    ASSERT_EQ(result.files.size(), 2u);
    EXPECT_EQ(result.files[0].fate, FileFate::Partial);
    EXPECT_EQ(result.files[0].output, dir / "c_one.txt.partial");
    EXPECT_EQ(result.files[0].lines, 2u);
    EXPECT_FALSE(result.files[0].olderOutputKept);
    EXPECT_EQ(result.files[1].fate, FileFate::NotStarted);
}

// A run stopped early leaves an older complete output alone and says so, and
// never puts its partial output under the name of an input.
TEST(CorpusCancel, OlderOutputsAndInputsAreLeftAlone) {
    fs::path dir = ScratchDir("corpus-cancel-older");
    WriteFileBytes(dir / "one.txt", "вдруг\nи\n");
    WriteFileBytes(dir / "c_one.txt", "older\n");
    WriteFileBytes(dir / "c_one.txt.partial", "an input\n");
    const CorpusSettings settings = Utf8Settings(dir);
    for (const bool partialIsAnInput : {false, true}) {
        SCOPED_TRACE(partialIsAnInput ? "c_one.txt.partial is an input" : "no clash");
        CancelAfter observer(2);
        std::vector<CorpusInput> inputs = {{dir / "one.txt"}};
        if (partialIsAnInput) inputs.push_back({dir / "c_one.txt.partial"});
        const CorpusResult result = RunCorpus(inputs, settings, observer);
        EXPECT_EQ(result.status, CorpusStatus::Cancelled);
        EXPECT_EQ(ReadFileBytes(dir / "c_one.txt"), "older\n");
        const FileOutcome& one = result.files.at(0);
        EXPECT_EQ(one.fate, FileFate::Partial);
        EXPECT_TRUE(one.olderOutputKept);
        EXPECT_EQ(ReadFileBytes(one.output), "вдруг вдруг [Adv, ] \n");
        if (partialIsAnInput) {
            EXPECT_EQ(ReadFileBytes(dir / "c_one.txt.partial"), "вдруг вдруг [Adv, ] \n")
                << "left from the first round";
            EXPECT_TRUE(one.output.string().ends_with(".tmp")) << one.output;
            fs::remove(one.output);
        } else {
            EXPECT_EQ(one.output, dir / "c_one.txt.partial");
        }
    }
}

// Characters the output's code page cannot hold are written as "?", counted,
// and said with the first line that has one; the run fails unless allowed.
TEST(CorpusEncodings, CharactersTheOutputCannotHoldAreCountedAndFailUnlessAllowed) {
    const std::string text = "вдруг\nи «и» — é\n";  // « » — é: none of them in code page 866
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const std::vector<std::string> base = {"--dict",       FixtureDictionary().string(),
                                               "--quiet",      "--stdout",
                                               "--jobs",       jobs,
                                               "--chunk-size", "1"};
        auto args = base;
        args.insert(args.end(), {"--out", "dos", "-"});
        CommandRun run = Annotate(args, text);
        EXPECT_EQ(run.status, 1) << run.err;
        // Each of the four is written three times (as token, lemma and feature).
        EXPECT_NE(run.err.find("standard output: 12 characters that --out dos (code page 866) "
                               "cannot hold written as \"?\", the first for line 2 of -"),
                  std::string::npos)
            << run.err;
        args.insert(args.end() - 1, "--replace-unmappable");
        run = Annotate(args, text);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("12 characters"), std::string::npos) << run.err;
        args = base;
        args.insert(args.end(), {"--out", "utf8", "-"});
        run = Annotate(args, text);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

// An input that looks like another encoding than the one it is read in is
// named in a warning with the option to give.
TEST(CorpusEncodings, AnInputReadInTheWrongEncodingIsNamedWithTheSettingToUse) {
    fs::path dir = ScratchDir("corpus-misread");
    const std::string utf8 = "Вдруг стол и окно.\n";
    std::string cp1251, cp866, utf16 = "\xFF\xFE";
    for (char32_t c : std::u32string(U"Вдруг стол и окно.\n")) {
        cp1251.push_back(static_cast<char>(UnicodeToCp1251(c)));
        cp866.push_back(static_cast<char>(UnicodeToCp866(c)));
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    const struct {
        const char* file;
        std::string bytes;
        const char* in;
        const char* warning;  // "" for none
    } cases[] = {
        {"utf8.txt", utf8, "dos", "utf8.txt looks like UTF-8 but is read as --in dos"},
        {"utf8.txt", utf8, "win", "utf8.txt looks like UTF-8 but is read as --in win"},
        {"utf8.txt", utf8, "utf8", ""},
        {"utf16.txt", utf16, "utf8", "utf16.txt looks like UTF-16"},
        {"win.txt", cp1251, "utf8",
         "win.txt looks like code page 1251 but is read as --in utf8: "
         "give --in win"},
        {"win.txt", cp1251, "win", ""},
        {"dos.txt", cp866, "win", "dos.txt looks like code page 866 but is read as --in win"},
        {"dos.txt", cp866, "dos", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " read as " + c.in);
        WriteFileBytes(dir / c.file, c.bytes);
        const CommandRun run = Annotate({"--dict", FixtureDictionary().string(), "--quiet",
                                         "--stdout", "--in", c.in, (dir / c.file).string()});
        if (*c.warning == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
        }
    }
}


// Bounded memory and time whatever the input's shape.

// Annotates `text` (UTF-8, from a file, so that --jobs 2 takes it) with
// `settings` into a string.
std::string AnnotateWith(const std::string& text, CorpusSettings settings) {
    const fs::path dir = ScratchDir("corpus-pieces");
    WriteFileBytes(dir / "in.txt", text);
    settings.dictionaryDirectory = FixtureDictionary();
    settings.outputDirectory = dir;
    std::ostringstream out;
    CorpusObserver quiet;
    const CorpusResult result = RunCorpus({{dir / "in.txt"}}, settings, quiet, &out);
    EXPECT_EQ(result.filesDone, 1u) << result.detail;
    return out.str();
}

// A line longer than the piece limit is annotated in pieces cut after a
// blank or punctuation mark: no word shorter than the limit (here none is
// longer than 12 bytes) is changed or lost, and what a line's start and end
// mean (paragraph marks, page numbers, words broken at the line's end) is
// kept. The text format and the lemmas, one line per input line, are as
// without the cuts, byte for byte; JSON Lines gives the same tokens at the
// same offsets.
TEST(CorpusLongLines, PiecesChangeNoWord) {
    const std::vector<std::string> texts = {
        "Вдру́г и вдру̀г, вд\u00ADруг и е́щё hello-world2 и Wi-Fi 3D, вдруг--и -- и-- "
        "«и» → и\tvs Вдруг, 1812 год! 3.14... кто-то (и) вдруг; и: ещё? и 😀 и \xFF и.\n",
        // Blanks that would start a paragraph, digits that would be a page
        // number and a hyphen that would break a word, each after a cut.
        "    и вдруг, и        и,        12 и, 34 вдруг- и вдруг-, и вдр-\nуг ещё, и вдруг и "
        "вдруг и вдруг и ещё и вдруг -\n56\n    и ещё и вдруг и ещё\n"
        "вдруг, вдруг, вдруг, вдруг, 12\nещё и ещё, 3\n",
        "и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и,и\r\nвдруг.вдруг.вдруг.вдруг."
        "вдруг.вдруг.вдруг.вдруг\rи и и и и и и и и и и и и и и и и и и и и и и и и",
    };
    struct Format {
        OutputFormat format;
        bool bytes;  // byte for byte; else the same tokens
    };
    const Format formats[] = {
        {OutputFormat::Text, true}, {OutputFormat::Lemmas, true}, {OutputFormat::Jsonl, false}};
    for (const Format& format : formats) {
        for (const std::string& text : texts) {
            CorpusSettings settings;
            settings.inFormat = settings.outFormat = TextFormat::Utf8;
            settings.format = format.format;
            settings.paragraphMarks = settings.ignorePageNumbers = true;
            const std::string whole = AnnotateWith(text, settings);
            std::vector<Token> wholeTokens;
            std::string error;
            if (!format.bytes) {
                ASSERT_TRUE(ReadJsonl(whole, wholeTokens, error)) << error;
            }
            for (const std::size_t limit : {13, 14, 16, 19, 24, 32}) {
                for (const unsigned jobs : {1u, 2u}) {
                    SCOPED_TRACE("format " + std::string(OutputFormatName(format.format)) +
                                 ", pieces of " + std::to_string(limit) + " bytes, --jobs " +
                                 std::to_string(jobs) + ", text " + text.substr(0, 20));
                    settings.pieceBytes = limit;
                    settings.jobs = jobs;
                    settings.chunkBytes = 8;
                    const std::string cut = AnnotateWith(text, settings);
                    if (format.bytes) {
                        EXPECT_EQ(cut, whole);
                        continue;
                    }
                    std::vector<Token> tokens;
                    ASSERT_TRUE(ReadJsonl(cut, tokens, error)) << error;
                    EXPECT_EQ(tokens, wholeTokens);
                }
            }
        }
    }
}

// A run of word characters longer than the limit is cut at a character
// boundary (here every 16 bytes, eight letters), so nothing is held whole
// and no character is split.
TEST(CorpusLongLines, AWordLongerThanTheLimitIsCutBetweenCharacters) {
    std::string word;
    for (int i = 0; i < 20; ++i) word += "ж";
    CorpusSettings settings;
    settings.inFormat = settings.outFormat = TextFormat::Utf8;
    settings.pieceBytes = 8;
    const std::string expected = "жжжжжжжж жжжжжжжж [??]\nжжжжжжжж жжжжжжжж [??]\n"
                                 "жжжж жжжж [??]\nи и [Conj, ] \n";
    for (const unsigned jobs : {1u, 2u}) {
        settings.jobs = jobs;
        EXPECT_EQ(AnnotateWith(word + " и\n", settings), expected) << "--jobs " << jobs;
    }
}

// Serves one line of `total` bytes ("и " over and over, no line break), and
// notes how much output the run had written by the time it asked for the
// bytes past `mark`.
class EndlessLine : public std::streambuf {
public:
    EndlessLine(std::size_t total, std::size_t mark, const std::ostringstream& out)
        : total_(total), mark_(mark), out_(out) {
        while (pattern_.size() < kServed + 3) pattern_ += " \xD0\xB8";
    }
    // The output written when the mark was passed (npos: not yet).
    std::size_t OutputAtMark() const { return outputAtMark_; }

protected:
    int_type underflow() override {
        if (served_ >= total_) return traits_type::eof();
        if (served_ >= mark_ && outputAtMark_ == std::string::npos)
            outputAtMark_ = out_.str().size();
        // kServed bytes at a time, going on where the last left off: a
        // letter's two bytes fall apart at some of their ends.
        char* start = pattern_.data() + served_ % 3;
        const std::size_t n = std::min(kServed, total_ - served_);
        served_ += n;
        setg(start, start, start + n);
        return traits_type::to_int_type(*start);
    }

private:
    static constexpr std::size_t kServed = 4096;
    std::size_t total_, mark_;
    std::size_t served_ = 0;
    std::size_t outputAtMark_ = std::string::npos;
    const std::ostringstream& out_;
    std::string pattern_;  // " и" over and over
};

// A long line is annotated and written while it is read, not held whole
// until its end: after 1 MB of a 1.5 MB line much of its output is out.
TEST(CorpusLongLines, ALongLineIsWrittenWhileItIsRead) {
    ASSERT_EQ(LoadDictionary(FixtureDictionary().string(), true), 0);
    for (const unsigned jobs : {1u, 2u}) {
        SCOPED_TRACE("--jobs " + std::to_string(jobs));
        CorpusSettings settings;
        settings.inFormat = settings.outFormat = TextFormat::Utf8;
        settings.jobs = jobs;
        std::ostringstream out;
        EndlessLine line(3u << 19, 1u << 20, out);
        std::istream in(&line);
        CorpusObserver quiet;
        StreamReport report;
        EXPECT_TRUE(AnnotateStream(in, 0, out, settings, quiet, report));
        EXPECT_EQ(report.lines, 1u);
        EXPECT_EQ(report.words, (3u << 19) / 3);
        // "и и [Conj, ] " for each " и" read: 1 MB of it gives some 5 MB
        // (less what the threads' chunks still hold).
        EXPECT_GT(line.OutputAtMark(), std::size_t{2} << 20);
        EXPECT_EQ(out.str().size(), (3u << 19) / 3 * std::string("и и [Conj, ] \n").size());
    }
    FreeDictionary();
}

// Parts of a word broken by hyphens at line ends are joined up to a few
// hundred bytes; a longer chain is written in pieces, so that its time stays
// linear. Ordinary broken words still join (see the hyphenation fixture).
TEST(CorpusHyphens, AChainOfLineEndHyphensIsWrittenInPieces) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "ж-\n";
    text += "и\n";
    CorpusSettings settings;
    settings.inFormat = settings.outFormat = TextFormat::Utf8;
    std::string single;
    for (const unsigned jobs : {1u, 2u}) {
        SCOPED_TRACE("--jobs " + std::to_string(jobs));
        settings.jobs = jobs;
        settings.chunkBytes = 64;
        const std::string out = AnnotateWith(text, settings);
        if (jobs == 1) single = out;
        else EXPECT_EQ(out, single);
        std::istringstream lines(out);
        std::size_t letters = 0, pieces = 0;
        for (std::string line; std::getline(lines, line);) {
            std::size_t inToken = 0;
            const std::string token = line.substr(0, line.find(' '));
            for (std::size_t at = 0; (at = token.find("ж", at)) != std::string::npos; at += 2)
                ++inToken;
            EXPECT_LE(inToken, 300u) << "a token of " << inToken << " letters";
            letters += inToken;
            ++pieces;
        }
        EXPECT_EQ(letters, 3000u);
        EXPECT_GE(pieces, 10u);
    }
}

// The bounds of --jobs and --chunk-size are said in --help, and a value past
// them is refused with the bounds.
TEST(CorpusErrors, ThreadsAndChunksAreBounded) {
    const CommandRun help = Annotate({"--help"});
    EXPECT_NE(help.out.find("analysing threads, 1 to 16"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("1 to 1048576"), std::string::npos) << help.out;
    const struct {
        const char* option;
        const char* value;
        const char* message;
    } cases[] = {
        {"--jobs", "256", "--jobs takes a whole number from 1 to 16, not '256'"},
        {"--jobs", "17", "--jobs takes a whole number from 1 to 16, not '17'"},
        {"--jobs", "0", "--jobs takes a whole number from 1 to 16, not '0'"},
        {"--chunk-size", "1073741824",
         "--chunk-size takes a whole number from 1 to 1048576, not '1073741824'"},
        {"--chunk-size", "0", "--chunk-size takes a whole number from 1 to 1048576, not '0'"},
    };
    for (const auto& c : cases) {
        const CommandRun run =
            Annotate({"--dict", FixtureDictionary().string(), "--stdout", c.option, c.value, "-"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The bounds themselves are taken.
    const fs::path input = ScratchDir("corpus-bounds") / "in.txt";
    WriteFileBytes(input, "и\n");
    for (const char* args : {"--jobs 16 --chunk-size 1048576", "--jobs 2 --chunk-size 1"}) {
        auto all = SplitArgs(args);
        all.insert(all.end(),
                   {"--dict", FixtureDictionary().string(), "--stdout", "--quiet", input.string()});
        const CommandRun run = Annotate(all);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, "и и [Conj, ] \n") << args;
    }
}

}  // namespace
}  // namespace lexova
