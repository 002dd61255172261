// Printing built dictionaries back as lexicons: the round trip lexicon ->
// files -> dump -> lexicon -> files, and the record search over every key of
// a compiled lexicon.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/analogy_table.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "lexicon/compiler.h"
#include "lexicon/dictionary_writer.h"
#include "lexicon/dump.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// The six built files that the round trip compares byte for byte. The ending table written beside
// them (kAnalogyFile) is not in this list, so the round trip never compares it.
const char* const kSixFiles[] = {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                                 kDeltaDataFile,    kStemIndexFile,    kStemDataFile};

// The round-trip test and the record search test both use this fixture lexicon, so both check the
// same keys.
std::filesystem::path FixtureLexicon() {
    return testing::FixturesDir() / "lexicon" / "roundtrip.lex";
}

// Compiles a lexicon file, dumps the result, compiles the dump and compares
// the six files byte for byte.
void ExpectRoundTrip(const std::filesystem::path& lexicon, const std::string& name) {
    // The two builds get different names (-first, -second). The comparison below needs first and
    // second to be separate builds of their own text.
    auto first = testing::CompileTestDictionary(lexicon, name + "-first");
    // Whatever the compile step reported shows up as a gtest failure, so HasFailure is the check.
    // An ASSERT in this helper returns only from ExpectRoundTrip. That still keeps the dump from
    // running on a build that went wrong.
    ASSERT_FALSE(::testing::Test::HasFailure());

    std::ostringstream printed;
    std::vector<std::string> problems;
    // DumpDictionary writes the lexicon to the stream and appends one text per problem. Each
    // problem becomes its own failure, so every message shows in the log. EXPECT rather than
    // ASSERT lets the rest of the round trip still run.
    EXPECT_TRUE(DumpDictionary(first, printed, problems));
    for (const auto& problem : problems) ADD_FAILURE() << problem;

    // The printed text is compiled as a lexicon in its own right. On failure the whole dump is
    // shown, so the line the compiler rejected can be found in it.
    auto second = testing::CompileTestDictionaryText(printed.str(), name + "-second");
    ASSERT_FALSE(::testing::Test::HasFailure()) << printed.str();
    for (const char* file : kSixFiles) {
        // Each file is read from both directories. A mismatch names the file, and every file is
        // still checked after one differs.
        EXPECT_EQ(testing::ReadFileBytes(first / file), testing::ReadFileBytes(second / file))
            << file << " differs after the round trip";
    }
    // The dump of the second build prints the same lexicon again.
    std::ostringstream again;
    problems.clear();
    // The second build's files already match the first build's. So the second dump must give the
    // same text, or the printer's output does not depend only on the files.
    EXPECT_TRUE(DumpDictionary(second, again, problems));
    EXPECT_EQ(printed.str(), again.str());
}

TEST(DumpRoundTrip, FixtureLexicon) { ExpectRoundTrip(FixtureLexicon(), "dump-fixture"); }

TEST(DumpRoundTrip, CoreLexicon) {
    // GTEST_SKIP marks the test as skipped, not passed, and returns from the test body. A checkout
    // without the core lexicon still runs the other tests.
    if (!std::filesystem::exists(testing::CoreLexiconPath()))
        GTEST_SKIP() << "data/lexicon/core.lex is not there yet";
    ExpectRoundTrip(testing::CoreLexiconPath(), "dump-core");
}

TEST(DumpOutput, PrintsSectionsInOrder) {
    // The input mixes the sections. Prefix table 2 comes before table 1, the delta line sits
    // between stem entries, and лук's two lines come after стол.
    auto dir = testing::CompileTestDictionaryText(
        "стол м 1b\n@prefixes2 3 4\n@delta ш св 0 codes=zi\nлук м 1a\nлук м 3a\n"
        "@prefixes1 2 1,5\n",
        "dump-sections");
    std::ostringstream printed;
    std::vector<std::string> problems;
    ASSERT_TRUE(DumpDictionary(dir, printed, problems));
    // The dump regroups them. First comes the header, then the stem section sorted by key (лук
    // before стол): two records holding three entries, because лук has two. Then come the delta
    // section, prefix table 1 and prefix table 2, each opened by an empty line and a # heading.
    EXPECT_EQ(printed.str(),
              "# Lexova lexicon printed from built dictionary files\n"
              "# stem dictionary: 2 records, 3 entries\n"
              "лук м 1a\n"
              "лук м 3a\n"
              "стол м 1b\n"
              "\n# delta dictionary: 1 records, 1 entries\n"
              "@delta ш св 0 codes=zi\n"
              "\n# prefix table 1\n"
              "@prefixes1 2 1,5\n"
              "\n# prefix table 2\n"
              "@prefixes2 3 4\n");
}

// Files written without the compiler, holding what a lexicon cannot say.
TEST(DumpOutput, ReportsWhatALexiconCannotHold) {
    // These files are written by hand, not by the compiler, so the stem records can hold bytes the
    // compiler would not produce.
    auto dir = testing::ScratchDir("dump-foreign");
    RawEntry strange;
    strange.markCode = 30;  // no mark has this code
    strange.typeNumber = 1;
    strange.stressCode = 2;
    RawEntry plain;
    plain.markCode = 2;
    plain.typeNumber = 1;
    plain.stressCode = 2;
    // лук gets a valid entry followed by one stray 0xFF byte. стол gets the plain entry and then
    // the strange one, so the bad entry is entry 2 of its record.
    std::vector<KeyedRecordOut> stem = {
        {std::string(W("лук")), EncodeEntry(plain) + "\xFF"},  // a trailing 0xFF
        {std::string(W("стол")), JoinEntries({EncodeEntry(plain), EncodeEntry(strange)})}};
    std::string index;
    std::string data;
    std::string error;
    // WriteKeyedFile turns keyed records into an index string and a data string. The same strings
    // are then reused for an empty record list, so the delta dictionary's two files exist as well.
    ASSERT_TRUE(WriteKeyedFile(stem, index, data, error)) << error;
    testing::WriteFileBytes(dir / kStemIndexFile, index);
    testing::WriteFileBytes(dir / kStemDataFile, data);
    ASSERT_TRUE(WriteKeyedFile({}, index, data, error)) << error;
    testing::WriteFileBytes(dir / kDeltaIndexFile, index);
    testing::WriteFileBytes(dir / kDeltaDataFile, data);
    // Prefix table 1 is 4096 zero bytes and table 2 is 2048. With rows read four bytes wide,
    // offset 4 * 9 + 3 = 39 is the last byte of row 9, and 0x80 there is the bit 31 that the
    // comment names.
    std::string table1(4096, '\0');
    table1[0] = 1;                                    // row 0 accepts a prefix
    table1[4 * 9 + 3] = static_cast<char>(0x80);      // row 9: bit 31
    testing::WriteFileBytes(dir / kPrefixTable1File, table1);
    testing::WriteFileBytes(dir / kPrefixTable2File, std::string(2048, '\0'));

    std::ostringstream printed;
    std::vector<std::string> problems;
    // The dump returns false once anything was reported, yet it still prints what it can.
    EXPECT_FALSE(DumpDictionary(dir, printed, problems));
    // There must be exactly four problems, in the order the dump meets them: the stem records by
    // key, then the rows of prefix table 1.
    ASSERT_EQ(problems.size(), 4u) << printed.str();
    EXPECT_NE(problems[0].find("stem record 'лук': its bytes are not laid out"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("stem record 'стол', entry 2: mark code 30"), std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("prefix table 1, row 0"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("prefix table 1, row 9: bits above class 24"), std::string::npos)
        << problems[3];
    // The entries that can be printed still are; the others become comments.
    const std::string text = printed.str();
    // лук is still printed from its valid entry, which the test expects as м 1b (mark code 2, type
    // 1, stress code 2). The stray byte only adds a problem.
    EXPECT_NE(text.find("\nлук м 1b\n"), std::string::npos) << text;
    // The unprintable entry stays in its place as a comment line right after стол's printable
    // line.
    EXPECT_NE(text.find("\nстол м 1b\n# cannot be printed exactly (mark code 30"),
              std::string::npos)
        << text;
}

TEST(DumpOutput, MissingDictionaryIsReported) {
    auto dir = testing::ScratchDir("dump-missing");
    std::ostringstream printed;
    std::vector<std::string> problems;
    // For a directory that does not exist, the dump reports a single problem naming the stem index
    // file and prints nothing at all.
    EXPECT_FALSE(DumpDictionary(dir / "nowhere", printed, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot load the dictionary in"), std::string::npos);
    EXPECT_NE(problems[0].find(kStemIndexFile), std::string::npos) << problems[0];
    EXPECT_TRUE(printed.str().empty());
}

// The lexicon is had back from the six files whatever the ending table beside
// them (here one made for another dictionary).
TEST(DumpOutput, TheEndingTableBesideTheFilesDoesNotMatter) {
    namespace fs = std::filesystem;
    // These are two builds of different lexicons. The second build's ending table is copied over
    // the first's before dumping.
    const fs::path dir = testing::CompileTestDictionaryText("стол м 1b\n", "beside-dump");
    const fs::path other = testing::CompileTestDictionaryText("дом м 1c\n", "beside-dump-other");
    testing::WriteFileBytes(dir / kAnalogyFile, testing::ReadFileBytes(other / kAnalogyFile));
    std::ostringstream out;
    std::vector<std::string> problems;
    // The dump must still succeed and print стол, the key of the first build.
    EXPECT_TRUE(DumpDictionary(dir, out, problems)) << ::testing::PrintToString(problems);
    EXPECT_NE(out.str().find("стол"), std::string::npos) << out.str();
}

// Every key of a compiled lexicon is found with all its entries; keys next
// to them are not found.
void ExpectEveryKeyFound(const std::filesystem::path& lexicon, const std::string& name) {
    std::vector<LexiconLine> lines;
    std::vector<LexiconError> errors;
    // The same lexicon text is parsed to learn which keys exist and how many lines each key has.
    ASSERT_TRUE(ParseLexicon(testing::ReadFileBytes(lexicon), lines, errors));
    std::map<std::string, std::size_t> stemCounts;
    std::map<std::string, std::size_t> deltaCounts;
    // Entry lines count toward the stem dictionary and Delta lines toward the delta one. A key
    // with several lines is one record with that many entries.
    for (const auto& line : lines) {
        if (line.kind == LexiconLineKind::Entry) ++stemCounts[line.key];
        if (line.kind == LexiconLineKind::Delta) ++deltaCounts[line.key];
    }
    auto dir = testing::CompileTestDictionary(lexicon, name);
    // LoadDictionary returns 0 on success. Otherwise DictionaryError gives the reason for the
    // failure message.
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();

    // Both dictionaries are searched the same way. Each pair holds a pointer to its map, so the
    // maps are not copied.
    for (const auto& [kind, counts] :
         {std::pair{DictionaryKind::Stem, &stemCounts}, std::pair{DictionaryKind::Delta, &deltaCounts}}) {
        // Neighbours are gathered for every key first and probed after the loop. The set collapses
        // duplicates that come from different keys.
        std::set<std::string> missing;
        for (const auto& [key, count] : *counts) {
            std::string payload;
            if (!FindRecord(kind, key, payload)) {
                ADD_FAILURE() << "key '" << Cp1251ToUtf8(key) << "' not found";
                continue;
            }
            // The payload must decode into exactly as many entries as the lexicon had lines for
            // this key.
            EXPECT_EQ(DecodePayload(payload).size(), count) << Cp1251ToUtf8(key);
            // Neighbours: one letter more, one less, the last letter changed,
            // and keys below and above every stored key.
            std::string last = key.substr(0, key.size() - 1);
            // W gives code page 1251 bytes, where я is the highest letter. So four of them in
            // front push a key above the stored ones, and \x01 in front pulls it below.
            for (std::string near : {key + std::string(W("а")), key + "-", last,
                                     last + std::string(W("ъ")), std::string("\x01") + key,
                                     std::string(W("яяяя")) + key}) {
                // A neighbour that is itself a stored key is not expected to be missing. An empty
                // neighbour, from trimming a one-letter key, is skipped.
                if (!near.empty() && !counts->count(near)) missing.insert(near);
            }
        }
        for (const auto& key : missing) {
            std::string payload;
            EXPECT_FALSE(FindRecord(kind, key, payload)) << "found '" << Cp1251ToUtf8(key) << "'";
            // A miss must also leave payload empty, not partly filled.
            EXPECT_TRUE(payload.empty());
        }
    }
    // Releases the loaded dictionary before the next test loads its own.
    FreeDictionary();
}

TEST(DumpFindRecord, EveryKeyOfTheFixtureAndNoOther) {
    // Runs the key search over the fixture lexicon, the same file the round-trip test uses.
    ExpectEveryKeyFound(FixtureLexicon(), "find-fixture");
}

TEST(DumpFindRecord, EveryKeyOfTheCoreLexiconAndNoOther) {
    // This is the same skip as in the round-trip test. Without the core lexicon there is nothing
    // to search.
    if (!std::filesystem::exists(testing::CoreLexiconPath()))
        GTEST_SKIP() << "data/lexicon/core.lex is not there yet";
    ExpectEveryKeyFound(testing::CoreLexiconPath(), "find-core");
}

}  // namespace
}  // namespace lexova
