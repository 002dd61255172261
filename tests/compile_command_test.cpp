// `lexova compile` and `lexova dump`, run in-process.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/cli/commands.h"
#include "dictionary/dictionary.h"
#include "lexicon/compiler.h"
#include "tests/support/test_paths.h"

namespace lexova::cli {
namespace {

// Runs the compile and dump commands in-process by calling their entry functions with an argument
// list and capturing the exit status, standard output and standard error in a CommandRun. Each
// test writes lexicon files into a scratch directory and compiles them. It then checks the printed
// summary or the manifest, or runs dump on the directory compile wrote, so a successful compile
// has to come first. The expected statuses are 0 for success and --help, 1 for refused lexicons or
// inputs that cannot be opened, and 2 for usage errors, with each error message naming the file
// and line at fault.
struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Gives the command an empty standard input and its own output and error buffers, so one run's
// output never mixes with another's.
CommandRun RunCommand(int (*command)(const Args&, Io&), const Args& args) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // Io refers to the three local streams, so their text is copied into the result before they go
    // out of scope.
    Io io{in, out, err};
    CommandRun run;
    run.status = command(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(CompileCommand, CompilesThenDumpPrintsTheLexiconBack) {
    auto dir = testing::ScratchDir("cli-compile");
    testing::WriteFileBytes(dir / "a.lex", "стол м 1b\n");
    testing::WriteFileBytes(dir / "b.lex", "лук м 1a\n@prefixes1 2 3\n");
    auto out = dir / "dict";

    // The --source value is a separate argument that may contain spaces; the last two arguments
    // are the lexicon files.
    CommandRun compile = RunCommand(RunCompile, {"-o", out.string(), "--source", "two files",
                                          (dir / "a.lex").string(), (dir / "b.lex").string()});
    EXPECT_EQ(compile.status, 0) << compile.err;
    EXPECT_EQ(compile.err, "");
    // Each file holds one distinct key, so the summary reports two records holding two entries.
    EXPECT_NE(compile.out.find("2 stem records (2 entries)"), std::string::npos) << compile.out;
    // The manifest keeps the --source text as given.
    EXPECT_NE(testing::ReadFileBytes(out / kManifestFile).find("source: two files\n"),
              std::string::npos);

    CommandRun dump = RunCommand(RunDump, {"--dict", out.string()});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    // Dump prints records in key order, so "лук" comes before "стол" even though it was in the
    // second file; the prefix row is printed as its own line.
    EXPECT_NE(dump.out.find("\nлук м 1a\nстол м 1b\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\n@prefixes1 2 3\n"), std::string::npos) << dump.out;
}

// Without --source, the manifest records the lexicon's file name ("core.lex"), not its full
// scratch path.
TEST(CompileCommand, DefaultSourceIsTheFileNames) {
    auto dir = testing::ScratchDir("cli-source");
    testing::WriteFileBytes(dir / "core.lex", "стол м 1b\n");
    // Also covers the --output=DIR spelling of the option.
    CommandRun compile = RunCommand(RunCompile, {"--output=" + (dir / "d").string(),
                                          (dir / "core.lex").string()});
    ASSERT_EQ(compile.status, 0) << compile.err;
    EXPECT_NE(testing::ReadFileBytes(dir / "d" / kManifestFile).find("source: core.lex\n"),
              std::string::npos);
}

TEST(CompileCommand, RefusedLinesGoToStandardErrorAndNothingIsWritten) {
    auto dir = testing::ScratchDir("cli-refused");
    auto lexicon = (dir / "bad.lex").string();
    testing::WriteFileBytes(lexicon, "стол м 1b\nстол мм 1b\nлук м 1q\n");
    CommandRun compile = RunCommand(RunCompile, {"-o", (dir / "d").string(), lexicon});
    EXPECT_EQ(compile.status, 1);
    EXPECT_NE(compile.err.find(lexicon + ":2: unknown mark 'мм'"), std::string::npos)
        << compile.err;
    EXPECT_NE(compile.err.find(lexicon + ":3: unknown stress scheme 'q'"), std::string::npos)
        << compile.err;
    EXPECT_NE(compile.err.find("2 errors; no dictionary written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "d"));
}

TEST(CompileCommand, UsageErrors) {
    struct Case {
        int (*command)(const Args&, Io&);
        Args args;
        int status;
        std::string message;
    };
    // Usage mistakes return 2; a lexicon file or dictionary that cannot be opened returns 1.
    const Case cases[] = {
        {RunCompile, {}, 2, "give at least one lexicon file"},
        {RunCompile, {"--colour", "x.lex"}, 2, "unknown option '--colour'"},
        {RunCompile, {"-o"}, 2, "--output needs a value"},
        {RunCompile, {"/nonexistent/x.lex"}, 1, "/nonexistent/x.lex: cannot open the lexicon file"},
        {RunDump, {"somewhere"}, 2, "unexpected argument 'somewhere'"},
        {RunDump, {"--dict", "/nonexistent/dict"}, 1, "no dictionary in /nonexistent/dict"},
    };
    for (const auto& c : cases) {
        CommandRun run = RunCommand(c.command, c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        // Only a substring is required, so extra wording around the message does not break the
        // test.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// --help prints to standard output and returns 0 instead of treating the option as an error.
TEST(CompileCommand, HelpDescribesTheOptions) {
    CommandRun compile = RunCommand(RunCompile, {"--help"});
    EXPECT_EQ(compile.status, 0);
    EXPECT_NE(compile.out.find("-o, --output DIR"), std::string::npos) << compile.out;
    EXPECT_NE(compile.out.find("--source TEXT"), std::string::npos);
    CommandRun dump = RunCommand(RunDump, {"--help"});
    EXPECT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("--dict DIR"), std::string::npos) << dump.out;
}

}  // namespace
}  // namespace lexova::cli
