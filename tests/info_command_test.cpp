// `lexova info`: the dictionary it would load, why, and what it holds; and
// what it and `lexova check --verify` say of the ending table and the
// disambiguation model beside the dictionary's six files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "dictionary/analogy_table.h"
#include "dictionary/manifest.h"
#include "disambiguation/model_file.h"
#include "lexicon/dump.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

// Runs `lexova info` and `lexova check --verify` in-process against compiled test dictionaries and
// checks their exit status and output text. RunCommand hands a command string streams in place of
// stdin, stdout and stderr, then returns the status with both captured outputs; RunInfo binds it
// to the info command. The tests look for substrings and their order rather than whole outputs, so
// unrelated output lines do not affect them. The table-driven test copies one sound dictionary,
// with a model written beside it, into a scratch directory for each case, then replaces or removes
// one file before running both commands.
struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

// The input stream is left empty, so a command that reads stdin sees no text; the command's return
// value is taken as the exit status.
CommandResult RunCommand(int (*command)(const cli::Args&, cli::Io&), const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    const int status = command(args, io);
    return {status, out.str(), err.str()};
}

CommandResult RunInfo(const std::vector<std::string>& args) { return RunCommand(cli::RunInfo, args); }

TEST(InfoCommand, DescribesTheDictionaryItWouldLoad) {
    const std::filesystem::path dir = testing::CompileTestDictionaryText("стол м 1b\n", "info");
    const CommandResult result = RunInfo({"--dict", dir.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    // Each expected line is searched as a substring of stdout. The dictionary is reported by
    // absolute path, so the expectation makes `dir` absolute too. The last probe ends at "in ", so
    // whatever follows it is not checked.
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
    // A directory without a dictionary gives status 1, a "none" line on stdout and the reason,
    // with the path as given, on stderr.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("dictionary: none\n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("no dictionary in " + empty.string()), std::string::npos)
        << result.err;
    // A stray positional argument gives status 2, apart from the 1 of a missing dictionary.
    EXPECT_EQ(RunInfo({"extra"}).status, 2);
}

// The ending table and the model beside a dictionary, sound, missing,
// damaged (one bit flipped) or made for another dictionary:
// what info says of each (it reads the table's head, the model whole) and
// what check --verify says (both whole). A missing file is no failure.
TEST(InfoCommand, TellsOfTheEndingTableAndTheModelAndVerifyChecksThem) {
    namespace fs = std::filesystem;
    const fs::path sound = testing::CompileTestDictionaryText("стол м 1b\n", "beside-sound");
    const fs::path other = testing::CompileTestDictionaryText("дом м 1c\n", "beside-other");
    DictionaryManifest manifest;
    std::string problem;
    // The manifest is parsed only for its identity, which binds the model to this dictionary and
    // appears in info's "trained against" line.
    ASSERT_EQ(ParseManifest(testing::ReadFileBytes(sound / kManifestFile), manifest, problem),
              ManifestStatus::Sound)
        << problem;
    // A model of one weight is enough for its file's checks.
    const auto modelFor = [](const std::string& identity) {
        ModelFile model;
        model.dictionaryIdentity = identity;
        model.trainedOn = "two sentences";
        model.weights = {{.key = 7, .weight = 0.5f}};
        return EncodeModelFile(model);
    };
    // The model is written into the sound dictionary itself, so each case's copy starts with a
    // model present unless the case removes it.
    testing::WriteFileBytes(sound / kModelFileName, modelFor(manifest.identity));
    const std::string table = testing::ReadFileBytes(sound / kAnalogyFile);
    // The model is read back from disk so that its size and bytes are those of the file the
    // commands will see.
    const std::string model = testing::ReadFileBytes(sound / kModelFileName);
    // Takes the bytes by value and XORs one byte with 0x10, flipping a single bit; the original
    // string is left unchanged and the length stays the same.
    const auto flipped = [](std::string bytes, std::size_t at) {
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    // A flipped bit keeps the file size, so the damaged cases expect the same byte counts as the
    // sound ones.
    const std::string tableSize = std::to_string(table.size());
    const std::string modelSize = std::to_string(model.size());

    // One scenario: the file to change, its new bytes or nullopt to delete it, and the status and
    // stdout substrings expected from info and from verify.
    const struct Case {
        const char* name;
        const char* file;         // the file replaced (or removed when `bytes` is null)
        std::optional<std::string> bytes;
        int infoStatus;
        std::vector<std::string> infoSays;
        int verifyStatus;
        std::vector<std::string> verifySays;
    } cases[] = {
        {"sound", kModelFileName, model, 0,
         {"\nending-table: analogy.tab " + tableSize +
              " built for this dictionary (its head checks)\n",
          "\ndisambiguation-model: disambiguation.model " + modelSize +
              " trained against this dictionary (" + manifest.identity + ") on two sentences\n"},
         0,
         {"  analogy.tab: " + tableSize +
              " bytes, ending table built for this dictionary, read whole and sound\n",
          "  disambiguation.model: " + modelSize +
              " bytes, disambiguation model trained against this dictionary"}},
        {"no table", kAnalogyFile, std::nullopt, 0,
         {"\nending-table: analogy.tab missing; nothing is guessed by analogy", "--guess"},
         0,
         {"  analogy.tab: absent; ", "'lexova compile' builds it"}},
        {"no model", kModelFileName, std::nullopt, 0,
         {"\ndisambiguation-model: disambiguation.model missing; --best, --ranked and --scores "
          "need it; build it with"},
         0,
         {"  disambiguation.model: absent; ", "lexova train"}},
        // The load reads only the table's head: info cannot see damage after it.
        {"damaged table", kAnalogyFile, flipped(table, table.size() / 2), 0,
         {"(its head checks)"},
         1,
         {"  analogy.tab: " + tableSize + " bytes, NOT SOUND: ", "the file is damaged",
          "'lexova compile'"}},
        // A bit of its weights (its checksum covers them).
        {"damaged model", kModelFileName, flipped(model, model.size() - 2), 0,
         {"\ndisambiguation-model: disambiguation.model " + modelSize + " NOT SOUND: ",
          "the checksum does not match"},
         1,
         {"  disambiguation.model: " + modelSize + " bytes, NOT SOUND: ", "damaged",
          "lexova train"}},
        // A table for another dictionary is refused by the load itself.
        {"stale table", kAnalogyFile, testing::ReadFileBytes(other / kAnalogyFile), 1,
         {"\nending-table: analogy.tab ", " NOT SOUND: ", "not for this one", "loads: no\n"},
         1,
         {"  structure: every offset, key and terminator in place\n", "  stem records: 1\n",
          "  analogy.tab: ", "not for this one"}},
        {"stale model", kModelFileName, modelFor("0123456789abcdef"), 0,
         {" NOT SOUND: ", "trained against another dictionary (0123456789abcdef"},
         1,
         {"  disambiguation.model: ", "trained against another dictionary"}},
    };
    // SCOPED_TRACE puts the case name on every failure inside the loop body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = testing::ScratchDir("beside-case");
        for (const auto& item : fs::directory_iterator(sound))
            fs::copy_file(item.path(), dir / item.path().filename());
        // A case with bytes overwrites the file; a case without them removes it.
        if (c.bytes)
            testing::WriteFileBytes(dir / c.file, *c.bytes);
        else
            fs::remove(dir / c.file);

        const CommandResult info = RunInfo({"--dict", dir.string()});
        EXPECT_EQ(info.status, c.infoStatus) << info.err;
        for (const std::string& says : c.infoSays)
            EXPECT_NE(info.out.find(says), std::string::npos) << says << "\n" << info.out;
        // The two lines come after the manifest's and before the size.
        const std::size_t table = info.out.find("\nending-table: ");
        const std::size_t model = info.out.find("\ndisambiguation-model: ");
        EXPECT_LT(info.out.find("\nmanifest-crc32c: "), table) << info.out;
        EXPECT_LT(table, model) << info.out;
        EXPECT_LT(model, info.out.find("\nsize: ")) << info.out;

        const CommandResult verify = RunCommand(cli::RunCheck, {"--dict", dir.string(), "--verify"});
        EXPECT_EQ(verify.status, c.verifyStatus) << verify.err;
        for (const std::string& says : c.verifySays)
            EXPECT_NE(verify.out.find(says), std::string::npos) << says << "\n" << verify.out;
        // Whenever verify fails, its output has to name the full path of the file at fault.
        if (c.verifyStatus != 0) {
            EXPECT_NE(verify.out.find((dir / c.file).string()), std::string::npos) << verify.out;
        }
    }
}

}  // namespace
}  // namespace lexova
