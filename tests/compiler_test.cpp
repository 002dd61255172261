// The dictionary compiler: records, their order, determinism and refusals.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/analogy_table.h"
#include "dictionary/checksum.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "lexicon/compiler.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "text/ascansi.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// Tests the lexicon compiler by compiling text into a CompiledDictionary and checking its counts,
// raw file bytes and manifest, then writing and loading it to query records. A converts UTF-8 keys
// to code page 1251 bytes for FindRecord. CompileOk and CompileErrors expect the compile to
// succeed or to fail. StoredKeys reads key order straight from the bytes, so sort order is checked
// without relying on the reader. Load writes and loads a dictionary that FindRecord and
// PrefixTableBit then query with no handle, so every test that calls Load ends with
// FreeDictionary.
std::string A(std::string_view utf8) { return Utf8ToCp1251(utf8); }

CompiledDictionary CompileOk(const std::string& text, const std::string& description = "test") {
    CompiledDictionary out;
    std::vector<std::string> errors;
    // When the compile fails, only the first error is shown, which keeps the failure message
    // short.
    EXPECT_TRUE(CompileLexicons({LexiconSource{"t.lex", text}}, description, out, errors))
        << (errors.empty() ? "" : errors.front());
    return out;
}

std::vector<std::string> CompileErrors(const std::vector<LexiconSource>& sources) {
    CompiledDictionary out;
    std::vector<std::string> errors;
    // The output dictionary is thrown away; only the error messages matter.
    EXPECT_FALSE(CompileLexicons(sources, "test", out, errors));
    return errors;
}

// The keys of a keyed file (UTF-8) in stored order, read straight from the bytes.
std::vector<std::string> StoredKeys(const std::string& indexBytes, const std::string& dataBytes) {
    std::vector<std::string> keys;
    // The index is a sequence of 4-byte little-endian offsets into the data; for example, the
    // bytes 10 00 00 00 give offset 16. Trailing bytes that do not fill a whole offset are
    // ignored.
    for (std::size_t k = 0; k + 4 <= indexBytes.size(); k += 4) {
        std::uint32_t offset = 0;
        for (int b = 0; b < 4; ++b)
            offset |= static_cast<std::uint32_t>(static_cast<unsigned char>(indexBytes[k + b]))
                      << (8 * b);
        std::string key;
        for (std::size_t p = offset; p < dataBytes.size(); ++p) {
            // Each data byte is XORed with ScrambleKey, chosen by the byte's absolute position in
            // the data modulo 8, so the same key stored at two offsets produces different bytes.
            unsigned char plain = static_cast<unsigned char>(dataBytes[p]) ^ ScrambleKey[p % 8];
            // A plain 0xFF byte ends the key.
            if (plain == 0xFF) break;
            key.push_back(static_cast<char>(AscToAnsiByte(plain)));
        }
        keys.push_back(Cp1251ToUtf8(key));
    }
    return keys;
}

// Loads a compiled dictionary written into a scratch directory.
void Load(const CompiledDictionary& compiled, const std::string& name) {
    auto dir = testing::ScratchDir(name);
    std::string error;
    // Any write error stops the test here, before loading is attempted.
    ASSERT_TRUE(WriteDictionaryFiles(compiled, dir, error)) << error;
    // LoadDictionary returns 0 on success; on failure, DictionaryError supplies the reason.
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
}

std::vector<RawEntry> EntriesOf(DictionaryKind kind, std::string_view keyUtf8) {
    std::string payload;
    // A missing key gives an empty vector, which the tests use to check that a key is absent.
    if (!FindRecord(kind, A(keyUtf8), payload)) return {};
    return DecodePayload(payload);
}

TEST(CompilerRecords, HomonymsShareOneRecordInLexiconOrderAcrossFiles) {
    CompiledDictionary compiled;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileLexicons({{"one.lex", "лук м 1a\nстол м 1b\nлук м 3a byte=3\n"},
                                 {"two.lex", "лука ж 1a\n@delta ш св 0 codes=zi\n"
                                             "@delta ш нсв 0 codes=zi\n"}},
                                "test", compiled, errors));
    // "лука" contributes to the key "лук", so four stem entries share two records (лук and стол),
    // and both ш lines share one delta record.
    EXPECT_EQ(compiled.stemRecords, 2u);
    EXPECT_EQ(compiled.stemEntries, 4u);
    EXPECT_EQ(compiled.deltaRecords, 1u);
    EXPECT_EQ(compiled.deltaEntries, 2u);
    Load(compiled, "compiler-homonyms");

    auto luk = EntriesOf(DictionaryKind::Stem, "лук");
    ASSERT_EQ(luk.size(), 3u);
    EXPECT_EQ(luk[0].markCode, 2);  // м 1a
    EXPECT_EQ(luk[0].typeNumber, 1);
    EXPECT_EQ(luk[1].typeNumber, 3);  // м 3a byte=3
    EXPECT_EQ(luk[1].indexByte, 3);
    // Entries keep the order of the files as given and, within a file, the order of its lines.
    EXPECT_EQ(luk[2].markCode, 0);  // ж 1a, from the second file
    EXPECT_EQ(EntriesOf(DictionaryKind::Stem, "стол").size(), 1u);

    auto sh = EntriesOf(DictionaryKind::Delta, "ш");
    ASSERT_EQ(sh.size(), 2u);
    EXPECT_EQ(sh[0].markCode, 12);  // св first, as written
    EXPECT_EQ(sh[1].markCode, 9);
    FreeDictionary();
}

TEST(CompilerRecords, KeysAreSortedByTheirCodePage1251Bytes) {
    // "я" is the byte 0xFF in code page 1251; "ё" is folded to "е"; a hyphen
    // and Latin letters sort before Russian letters; a key that is a proper
    // prefix of another sorts first.
    auto compiled = CompileOk(
        "ягода ж 1a\nя мс 0\nёж мо 4b\nа союз 0\nz н 0\nяблоко с 1a\nб н 0\n-то част. 0\n"
        "@delta ягод ж 0\n@delta а союз 0\n");
    // The stored keys show ё folded to е and word endings stripped ("яблоко" becomes "яблок"). "я"
    // is stored before "яблок" because a proper prefix sorts first.
    EXPECT_EQ(StoredKeys(compiled.stemIndex, compiled.stemData),
              (std::vector<std::string>{"-то", "z", "а", "б", "еж", "я", "яблок", "ягод"}));
    EXPECT_EQ(StoredKeys(compiled.deltaIndex, compiled.deltaData),
              (std::vector<std::string>{"а", "ягод"}));

    // The reader's binary search agrees with that order.
    Load(compiled, "compiler-order");
    // Every expected key must be found once by the reader's lookup, which fails if the stored
    // order does not match the order it searches by.
    for (const char* key : {"-то", "z", "а", "б", "еж", "я", "яблок", "ягод"})
        EXPECT_EQ(EntriesOf(DictionaryKind::Stem, key).size(), 1u) << key;
    // A keeps ё as its own code page byte, while the stored key was folded to е, so looking up the
    // unfolded key finds nothing.
    EXPECT_TRUE(EntriesOf(DictionaryKind::Stem, "ёж").empty());
    FreeDictionary();
}

TEST(CompilerRecords, SameLexiconGivesSameBytes) {
    const std::string text =
        "стол м 1b\nлук м 1a\nлук м 3a\n@delta ш св 0 codes=zi\n@prefixes1 3 1,2\n";
    // Lines of different keys in another order: only homonym order matters.
    const std::string shuffled =
        "@prefixes1 3 1,2\nлук м 1a\n@delta ш св 0 codes=zi\nстол м 1b\nлук м 3a\n";
    auto first = CompileOk(text);
    auto second = CompileOk(text);
    auto third = CompileOk(shuffled);
    // Compares every output table and the manifest; pointers avoid copying the dictionaries.
    for (const auto* other : {&second, &third}) {
        EXPECT_EQ(first.stemIndex, other->stemIndex);
        EXPECT_EQ(first.stemData, other->stemData);
        EXPECT_EQ(first.deltaIndex, other->deltaIndex);
        EXPECT_EQ(first.deltaData, other->deltaData);
        EXPECT_EQ(first.prefixTable1, other->prefixTable1);
        EXPECT_EQ(first.prefixTable2, other->prefixTable2);
        EXPECT_EQ(first.manifest, other->manifest);
    }
    // Homonyms in another order are another dictionary.
    auto swapped = CompileOk("стол м 1b\nлук м 3a\nлук м 1a\n@delta ш св 0 codes=zi\n"
                             "@prefixes1 3 1,2\n");
    // Only stem data is compared: the reordered лук entries change the record's bytes.
    EXPECT_NE(first.stemData, swapped.stemData);
}

TEST(CompilerRecords, PrefixRowsAndManifest) {
    auto compiled = CompileOk(
        "стол м 1b\n@prefixes1 1 1,2,3\n@prefixes1 1023 24\n@prefixes2 511 0,13\n",
        "hand-written\nlexicon");
    // Both prefix tables have a fixed size however many rows the lexicon gives.
    EXPECT_EQ(compiled.prefixTable1.size(), 4096u);
    EXPECT_EQ(compiled.prefixTable2.size(), 2048u);
    // The counts, then each file's size and checksum, the identity, and the
    // manifest's own checksum.
    std::string expected =
        "# Lexova dictionary\n"
        "format-version: 2\n"
        "source: hand-written lexicon\n"
        "stem-records: 1\n"
        "stem-entries: 1\n"
        "delta-records: 0\n"
        "delta-entries: 0\n"
        "prefix-rows-1: 2\n"
        "prefix-rows-2: 1\n";
    // The manifest lists the files in this order, so the expected text has to be built in the same
    // order.
    const std::pair<const char*, const std::string*> files[] = {
        {"set_pr1.cen", &compiled.prefixTable1}, {"set_pr2.cen", &compiled.prefixTable2},
        {"ind_d.cen", &compiled.deltaIndex},     {"delta_z.cen", &compiled.deltaData},
        {"ind_z.cen", &compiled.stemIndex},      {"check_z.cen", &compiled.stemData}};
    for (const auto& [name, bytes] : files) {
        char crc[16];
        // The checksum is written as eight lower-case hex digits.
        std::snprintf(crc, sizeof crc, "%08x", Crc32c(bytes->data(), bytes->size()));
        expected += std::string("file: ") + name + " " + std::to_string(bytes->size()) +
                    " crc32c:" + crc + "\n";
    }
    ASSERT_EQ(compiled.manifest.substr(0, expected.size()), expected);
    const std::string rest = compiled.manifest.substr(expected.size());
    EXPECT_TRUE(rest.starts_with("identity: ")) << rest;
    const std::size_t last = compiled.manifest.rfind("manifest-crc32c: ");
    ASSERT_NE(last, std::string::npos);
    char crc[16];
    // The manifest's own checksum covers every byte before its "manifest-crc32c: " line.
    std::snprintf(crc, sizeof crc, "%08x", Crc32c(compiled.manifest.data(), last));
    EXPECT_EQ(compiled.manifest.substr(last), std::string("manifest-crc32c: ") + crc + "\n");
    Load(compiled, "compiler-prefixes");
    EXPECT_TRUE(PrefixTableBit(1, 1, 1));
    EXPECT_TRUE(PrefixTableBit(1, 1, 3));
    EXPECT_FALSE(PrefixTableBit(1, 1, 4));
    EXPECT_TRUE(PrefixTableBit(1, 1023, 24));
    EXPECT_TRUE(PrefixTableBit(2, 511, 0));
    EXPECT_TRUE(PrefixTableBit(2, 511, 13));
    EXPECT_FALSE(PrefixTableBit(1, 0, 1));  // row 0 accepts no prefix
    // Row 1 of table 2 is never given, so none of its bits from 0 to 24 are set.
    for (int c = 0; c <= 24; ++c) EXPECT_FALSE(PrefixTableBit(2, 1, c));
    FreeDictionary();
}

TEST(CompilerRecords, ALexiconWithoutEntriesGivesALoadableDictionary) {
    // Comment lines and blank lines produce no records, but the result must still write and load.
    auto compiled = CompileOk("# nothing yet\n\n");
    EXPECT_EQ(compiled.stemRecords, 0u);
    Load(compiled, "compiler-empty");
    std::string payload;
    EXPECT_FALSE(FindRecord(DictionaryKind::Stem, A("стол"), payload));
    EXPECT_FALSE(FindRecord(DictionaryKind::Delta, A("ш"), payload));
    FreeDictionary();
}

// A lexicon whose stem record "лук" holds entries of the given sizes (each
// at least 6 bytes: 4 head bytes, 0xFF, tag 1 and a base text).
std::string LukRecord(const std::vector<std::size_t>& entrySizes) {
    std::string text;
    for (std::size_t size : entrySizes)
        text += "лук м 1a base=" + std::string(size - 6, 'x') + "\n";
    return text;
}

std::string DeltaRecord(std::size_t fullEntries, std::size_t lastSize) {
    std::string text;
    for (std::size_t i = 0; i < fullEntries; ++i) text += "@delta x н 0 base=" + std::string(40, 'b') + "\n";
    // Full entries use a 40-byte base, making 46 bytes each; the last entry is lastSize bytes.
    text += "@delta x н 0 base=" + std::string(lastSize - 6, 'b') + "\n";
    return text;
}

TEST(CompilerLimits, RecordPayloadsUpToWhatTheReaderKeeps) {
    // 5 entries of 46 bytes and one of 15: 5*46 + 15 + 5 separators of 2 = 255.
    CompileOk(LukRecord({46, 46, 46, 46, 46, 15}));
    // 85 delta entries of 46 bytes and one of 9: 86*... = 4089.
    CompileOk(DeltaRecord(85, 9));

    // A sixth entry of 16 bytes brings the record to 256 bytes, one over the limit. The error
    // names the line that overflows and the lines of the entries already in the record.
    auto errors = CompileErrors({{"big.lex", LukRecord({46, 46, 46, 46, 46, 16})}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("big.lex:6: the stem record 'лук' grows to 256 bytes", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find("at most 255 bytes (its other entries: big.lex:1, big.lex:2, "
                             "big.lex:3, big.lex:4, big.lex:5)"),
              std::string::npos)
        << errors[0];

    errors = CompileErrors({{"d.lex", DeltaRecord(85, 10)}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("d.lex:86: the delta record 'x' grows to 4090 bytes", 0), 0u)
        << errors[0];
}

struct Refusal {
    std::string lexicon;
    std::string message;  // the start of the first message
};

// Lets googletest label each case by its expected message instead of dumping the struct's bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.message; }

class CompilerRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(CompilerRefuses, NamesFileAndLine) {
    auto errors = CompileErrors({{"core.lex", GetParam().lexicon}});
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 checks only that the message starts with the expected text.
    EXPECT_EQ(errors[0].rfind(GetParam().message, 0), 0u) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Compiler, CompilerRefuses,
    ::testing::Values(
        Refusal{"стол м 1b\nстол мм 1b\n", "core.lex:2: unknown mark 'мм'; use one of ж, жо, м"},
        Refusal{"# x\n\n" + std::string(41, 'z') + " н 0\n", "core.lex:3: the key 'zzz"},
        Refusal{"стол м 1b colour=red\n", "core.lex:1: unknown field 'colour='"},
        Refusal{"стол м 1b marks=1234567\n", "core.lex:1: the entry has 7 marks"},
        Refusal{"стол м 1b base=«\n", "core.lex:1: base= '«' holds '«'"},
        Refusal{"ёж мо 4b remark=" + std::string(26, 'r') + "\n", "core.lex:1: remark="},
        Refusal{"@prefixes1 5 1\n@prefixes2 5 2\n\n@prefixes1 5 3\n",
                "core.lex:4: row 5 of prefix table 1 is already given at core.lex:1"}));

TEST(CompilerRefuses, CollectsTheErrorsOfEveryFileAndWritesNothing) {
    auto dir = testing::ScratchDir("compiler-refused");
    auto good = dir / "good.lex";
    auto bad = dir / "bad.lex";
    testing::WriteFileBytes(good, "стол м 1b\nстол мм 1b\n");
    testing::WriteFileBytes(bad, "\nлук м 1q\n");
    auto out = dir / "out";
    CompiledDictionary compiled;
    std::vector<std::string> errors;
    // When any file cannot be opened, that is the only error reported; the parse errors in
    // good.lex and bad.lex are not listed.
    EXPECT_FALSE(CompileLexiconFiles({good, bad, dir / "missing.lex"}, out, "t", compiled, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing.lex: cannot open the lexicon file"), std::string::npos);

    errors.clear();
    EXPECT_FALSE(CompileLexiconFiles({good, bad}, out, "t", compiled, errors));
    // With every file readable, errors from all files are collected in file order, not just the
    // first file's.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(good.string() + ":2: unknown mark", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind(bad.string() + ":2: unknown stress scheme 'q'", 0), 0u)
        << errors[1];
    // A refused compile does not create the output directory.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CompilerFiles, WritesTheSixFilesAndTheManifest) {
    auto dir = testing::ScratchDir("compiler-files");
    auto lexicon = dir / "l.lex";
    testing::WriteFileBytes(lexicon, "стол м 1b\n");
    // Both missing parent directories are created when the files are written.
    auto out = dir / "a" / "b";  // created as needed
    CompiledDictionary compiled;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileLexiconFiles({lexicon}, out, "t", compiled, errors));
    for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                             kDeltaDataFile, kStemIndexFile, kStemDataFile, kAnalogyFile,
                             kManifestFile})
        EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
    // The file on disk matches the compiled bytes exactly.
    EXPECT_EQ(testing::ReadFileBytes(out / kStemDataFile), compiled.stemData);
    // No temporary file is left behind.
    std::size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(out)) {
        (void)item;
        ++files;
    }
    // Exactly eight entries means nothing besides the expected files is left in the directory.
    EXPECT_EQ(files, 8u);
}

TEST(TestDictionaries, CompileTestDictionaryTextGivesALoadableDirectory) {
    // The support helper compiles the text into its own directory, which must then load and return
    // the entry.
    auto dir = testing::CompileTestDictionaryText("стол м 1b\n", "support-text");
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    EXPECT_EQ(EntriesOf(DictionaryKind::Stem, "стол").size(), 1u);
    FreeDictionary();
}

}  // namespace
}  // namespace lexova
