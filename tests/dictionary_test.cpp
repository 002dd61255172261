/*
 * Tests the keyed-file writer, the prefix-table encoder, the dictionary load and the record
 * lookup. The helpers build the six dictionary files as in-memory bytes, using EncodePrefixTable
 * and WriteKeyedFile, or ScrambleData and IndexBytes for layouts the writer refuses. WriteTo then
 * puts them in a scratch directory with a fresh manifest, LoadDictionary reads them, and
 * FindRecord and PrefixTableBit query the result. The loaded image is attached per thread and
 * reached through CurrentDictionary; a failed load leaves it null and names the faulty file in
 * DictionaryError. Tests that end on a good load call FreeDictionary, or rely on the fixture's
 * TearDown, so that later tests start with nothing attached.
 */
#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analyse_word.h"
#include "dictionary/entry.h"
#include "dictionary/entry_codec.h"
#include "dictionary/manifest.h"
#include "lexicon/dictionary_writer.h"
#include "tests/support/test_paths.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// Builds a string from raw byte values, so tests can write zeros and bytes above 0x7F without
// escape sequences or signed-char casts.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A payload that names its record: one entry whose base text is `text`.
std::string PayloadFor(std::string_view text, std::uint8_t indexByte = 0) {
    // The head fields are the same for every record, so only the base text and the index byte tell
    // one payload from another.
    RawEntry entry;
    entry.markCode = 2;
    entry.typeNumber = 1;
    entry.stressCode = 1;
    entry.indexByte = indexByte;
    entry.tags = {RawTag{entry_tag::kBaseText, std::string(text)}};
    // The encoded bytes are what FindRecord must later return verbatim;
    // FindsEveryKeyWithItsPayload compares against a second call with the same arguments.
    return EncodeEntry(entry);
}

// Pairs each key with a payload naming it, using its position as the index byte. The keys must
// already be unique and in ascending order, since WriteKeyedFile refuses duplicates and unsorted
// input.
std::vector<KeyedRecordOut> RecordsFor(const std::vector<std::string>& keys) {
    std::vector<KeyedRecordOut> records;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        records.push_back({keys[i], PayloadFor(keys[i], static_cast<std::uint8_t>(i))});
    }
    return records;
}

// The six files of a dictionary, as bytes.
struct DictionaryFiles {
    // Raw contents of the two prefix tables and of the index and data files of the delta and stem
    // dictionaries.
    std::string prefix1, prefix2, deltaIndex, deltaData, stemIndex, stemData;

    // Fresh files rather than truncated ones, which some file systems flush.
    void WriteTo(const fs::path& dir) const {
        for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile, kDeltaDataFile,
                                 kStemIndexFile, kStemDataFile}) {
            // Removing a file that is not there only returns false, so the first WriteTo into an
            // empty scratch directory works too.
            fs::remove(dir / name);
        }
        WriteFileBytes(dir / kPrefixTable1File, prefix1);
        WriteFileBytes(dir / kPrefixTable2File, prefix2);
        WriteFileBytes(dir / kDeltaIndexFile, deltaIndex);
        WriteFileBytes(dir / kDeltaDataFile, deltaData);
        WriteFileBytes(dir / kStemIndexFile, stemIndex);
        WriteFileBytes(dir / kStemDataFile, stemData);
        // The manifest has to be rewritten after every change to the files; tests that replace
        // single files afterwards call Prove themselves for the same reason.
        Prove(dir);
    }

    // A manifest for the files `dir` holds now, so that the load judges
    // their structure (a file that cannot be read leaves it as it was).
    static void Prove(const fs::path& dir) {
        std::string problem;
        WriteManifestOfFiles(dir, "test", problem);
    }
};

DictionaryFiles BuildFiles(const std::vector<KeyedRecordOut>& stem,
                           const std::vector<KeyedRecordOut>& delta) {
    DictionaryFiles files;
    // The row counts match the table sizes given to EncodePrefixTable. The bits set below are the
    // ones PrefixTableBits expects: table 1 row 5 class 3, row 1023 classes 0 and 24, and table 2
    // row 511 class 12.
    std::vector<std::uint32_t> rows1(1024, 0), rows2(512, 0);
    rows1[5] = 1u << 3;
    rows1[1023] = (1u << 0) | (1u << 24);
    rows2[511] = 1u << 12;
    // Each row becomes four little-endian bytes, so 1024 rows give a 4096-byte file and 512 rows
    // give 2048 bytes.
    files.prefix1 = EncodePrefixTable(rows1, 1024);
    files.prefix2 = EncodePrefixTable(rows2, 512);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void. The error text is streamed when the writer refuses.
    std::string error;
    EXPECT_TRUE(WriteKeyedFile(DictionaryKind::Stem, stem, files.stemIndex, files.stemData, error))
        << error;
    EXPECT_TRUE(WriteKeyedFile(DictionaryKind::Delta, delta, files.deltaIndex, files.deltaData, error))
        << error;
    return files;
}

// Keyed files made by hand, for what the writer refuses to make: plain
// records (key bytes already in 866) at the given offsets, scrambled.
std::string ScrambleData(std::string plain) {
    // Each byte is XORed with the key byte at its file position modulo 8, so the same plain byte
    // scrambles differently at different offsets. XOR is its own inverse, which is why applying
    // ScrambleData twice gives back the plain bytes.
    for (std::size_t p = 0; p < plain.size(); ++p) {
        plain[p] = static_cast<char>(static_cast<unsigned char>(plain[p]) ^ ScrambleKey[p % 8]);
    }
    return plain;
}

// Each offset is written as four little-endian bytes, with negatives going through the uint32 cast
// as two's complement. For example, 6 gives 06 00 00 00 and -4 gives FC FF FF FF.
std::string IndexBytes(const std::vector<std::int32_t>& offsets) {
    std::string out;
    for (std::int32_t v : offsets) {
        auto u = static_cast<std::uint32_t>(v);
        for (int s = 0; s < 32; s += 8) out.push_back(static_cast<char>((u >> s) & 0xFF));
    }
    return out;
}

// Plain records laid out one after another with a final byte.
void HandMade(const std::vector<std::pair<std::string, std::string>>& records,
              std::string& index, std::string& data, char finalByte = '\xFF') {
    // Each record is its key, a 0xFF separator and its payload, and each offset points at the
    // key's first byte. For example, {"ab","1"},{"cd","2"} gives "ab FF 1 cd FF 2" plus the final
    // byte, with offsets 0 and 4.
    std::string plain;
    std::vector<std::int32_t> offsets;
    for (const auto& [key866, payload] : records) {
        offsets.push_back(static_cast<std::int32_t>(plain.size()));
        plain += key866 + "\xFF" + payload;
    }
    // This final byte closes the last payload. PayloadBoundsAndLimits sets it to 'Z' to show that
    // its value never reaches a record.
    plain.push_back(finalByte);
    index = IndexBytes(offsets);
    data = ScrambleData(plain);
}

// Converts a copy through ShortAnsiToAsc, so that hand-made keys hold the bytes the writer would
// store; ScrambledLayoutWithTheFixedKey shows a key passed as "ад" stored as A0 A4.
std::string Asc(std::string_view ansi) {
    std::string out(ansi);
    ShortAnsiToAsc(out, 255);
    return out;
}

const std::vector<std::string>& StemKeys() {
    // The keys are in the ascending order the writer requires. "-" sorts below every letter and
    // "яя" above them all, giving the lookup both ends of the index to miss past.
    static const std::vector<std::string> keys = {
        "-",          std::string(W("а")),     std::string(W("бег")),  std::string(W("бега")),
        std::string(W("белк")), std::string(W("в")), std::string(W("дом")), std::string(W("дома")),
        std::string(W("домик")), std::string(W("ель")), std::string(W("ж")), std::string(W("яблок")),
        std::string(W("яя")),
    };
    return keys;
}

const std::vector<std::string>& DeltaKeys() {
    // Each key is a prefix of the next, so a lookup must tell an exact match from a stored prefix.
    static const std::vector<std::string> keys = {std::string(W("ш")), std::string(W("ше")),
                                                  std::string(W("шед"))};
    return keys;
}

class LoadedDictionary : public ::testing::Test {
protected:
    // Every fixture test starts from the same small dictionary, loaded with the allocating flag
    // set.
    void SetUp() override {
        dir_ = ScratchDir("dictionary-small");
        files_ = BuildFiles(RecordsFor(StemKeys()), RecordsFor(DeltaKeys()));
        files_.WriteTo(dir_);
        ASSERT_EQ(LoadDictionary(dir_.string(), true), 0) << DictionaryError();
    }
    // Freeing after each test keeps this thread's image and work buffers from reaching the next
    // test.
    void TearDown() override { FreeDictionary(); }

    fs::path dir_;
    DictionaryFiles files_;
};

TEST(DictionaryWriter, ScrambledLayoutWithTheFixedKey) {
    // The scramble key is part of the file format: dictionaries built once
    // must stay readable.
    EXPECT_EQ(ScrambleKey, (std::array<std::uint8_t, 8>{0x5A, 0xC3, 0x17, 0x8E, 0x69, 0x2D, 0xB4, 0x71}));

    std::string index, data, error;
    // Two records: "b" with a four-byte payload, then a key given as "ад" whose payload ends in
    // '*'.
    ASSERT_TRUE(WriteKeyedFile({{"b", Bytes({2, 1, 1, 0})}, {std::string(W("ад")), Bytes({10, 1, 1, 0, '*'})}},
                               index, data, error)) << error;
    // The second offset is 6 because "b", the separator and four payload bytes come first.
    EXPECT_EQ(index, Bytes({0, 0, 0, 0, 6, 0, 0, 0}));
    // The expected plain layout: the second key's bytes as stored (A0 A4), then the final 0xFF.
    const std::string plain = Bytes({'b', 0xFF, 2, 1, 1, 0, 0xA0, 0xA4, 0xFF, 10, 1, 1, 0, '*', 0xFF});
    const std::uint8_t key[8] = {0x5A, 0xC3, 0x17, 0x8E, 0x69, 0x2D, 0xB4, 0x71};
    ASSERT_EQ(data.size(), plain.size());
    for (std::size_t p = 0; p < plain.size(); ++p) {
        EXPECT_EQ(static_cast<unsigned char>(data[p]),
                  static_cast<unsigned char>(plain[p]) ^ key[p % 8]) << p;
    }

    // No records: an empty index and the final byte alone.
    ASSERT_TRUE(WriteKeyedFile({}, index, data, error));
    EXPECT_TRUE(index.empty());
    // With no records, the data file is only the final 0xFF, scrambled with the first key byte.
    EXPECT_EQ(data, Bytes({0xFF ^ 0x5A}));
}

// Each case must be refused with a message that names both the broken limit and "record", so a
// dictionary maker can find the offending input.
TEST(DictionaryWriter, RefusesWhatTheReaderCannotRead) {
    const std::string ok = PayloadFor("x");
    const std::string head = Bytes({2, 1, 1, 0});
    // Builds a payload of the four-byte head, a 0xFF, then one tag byte followed by its value.
    const auto withTag = [&](std::uint8_t tag, const std::string& value) {
        return head + "\xFF" + std::string(1, static_cast<char>(tag)) + value;
    };
    const struct {
        const char* name;
        DictionaryKind kind;
        std::vector<KeyedRecordOut> records;
        const char* mention;
    } cases[] = {
        {"empty key", DictionaryKind::Stem, {{"", ok}}, "empty"},
        {"key of 41 bytes", DictionaryKind::Stem, {{std::string(41, 'a'), ok}}, "41 bytes"},
        {"key with yo", DictionaryKind::Stem, {{std::string(W("ёж")), ok}}, "0xB8"},
        {"key with capital yo", DictionaryKind::Stem, {{std::string(W("Ёж")), ok}}, "0xA8"},
        {"key with a zero byte", DictionaryKind::Stem, {{std::string("a\0b", 3), ok}}, "zero"},
        {"duplicate keys", DictionaryKind::Stem, {{"a", ok}, {"a", ok}}, "record 1"},
        {"unsorted keys", DictionaryKind::Stem, {{std::string(W("б")), ok}, {std::string(W("а")), ok}},
         "sorted"},
        {"three FF in a row", DictionaryKind::Stem, {{"a", head + "\xFF\xFF\xFF" + head}}, "three"},
        {"short entry", DictionaryKind::Stem, {{"a", ok + "\xFF\xFF" + Bytes({1, 2})}}, "shorter"},
        {"FF in the head", DictionaryKind::Stem, {{"a", Bytes({2, 0xFF, 1, 0})}}, "head"},
        {"seven marks", DictionaryKind::Stem, {{"a", head + "1234567"}}, "7 mark"},
        {"base text of 41", DictionaryKind::Stem, {{"a", withTag(1, std::string(41, 'x'))}}, "tag 1"},
        {"code list of 41", DictionaryKind::Stem, {{"a", withTag(2, std::string(41, 'x'))}}, "tag 2"},
        {"delta code list with ';' of 40", DictionaryKind::Delta,
         {{"a", withTag(2, "ei;" + std::string(37, 'x'))}}, "39"},
        {"remark of 26", DictionaryKind::Stem, {{"a", withTag(3, std::string(26, 'x'))}}, "tag 3"},
        {"row not a number", DictionaryKind::Stem, {{"a", withTag(251, "1x")}}, "tag 251"},
        {"short scheme not Latin", DictionaryKind::Stem, {{"a", withTag(253, std::string(W("в")))}},
         "tag 253"},
        {"short scheme of two letters", DictionaryKind::Stem, {{"a", withTag(253, "ab")}}, "tag 253"},
        {"stem payload of 256", DictionaryKind::Stem, {{"a", head + "\xFF\x63" + std::string(250, '\x01')}}, "256"},
        {"delta payload of 4090", DictionaryKind::Delta, {{"a", head + "\xFF\x63" + std::string(4084, '\x01')}},
         "4090"},
    };
    for (const auto& c : cases) {
        std::string index = "stale", data = "stale", error;
        EXPECT_FALSE(WriteKeyedFile(c.kind, c.records, index, data, error)) << c.name;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("record"), std::string::npos) << c.name << ": " << error;
    }
}

// Each case sits exactly on a limit that the previous test refuses one step beyond: key 40 vs 41
// bytes, six marks vs seven, remark 25 vs 26, delta code list with ';' 39 vs 40, stem payload 255
// vs 256, and delta payload 4089 vs 4090.
TEST(DictionaryWriter, AcceptsTheLimits) {
    const std::string head = Bytes({2, 1, 1, 0});
    const struct {
        const char* name;
        DictionaryKind kind;
        std::string key;
        std::string payload;
    } cases[] = {
        {"key of 40", DictionaryKind::Stem, std::string(40, 'a'), head},
        {"six marks and a trailing FF", DictionaryKind::Stem, "a", head + "123456\xFF"},
        {"remark of 25", DictionaryKind::Stem, "a", head + "\xFF\x03" + std::string(25, 'x')},
        {"delta code list with ';' of 39", DictionaryKind::Delta, "a",
         head + "\xFF\x02" + "ei;" + std::string(36, 'x')},
        {"stem code list without ';' of 40", DictionaryKind::Stem, "a",
         head + "\xFF\x02" + std::string(40, 'x')},
        {"stem payload of 255", DictionaryKind::Stem, "a", head + "\xFF\x63" + std::string(249, '\x01')},
        {"delta payload of 4089", DictionaryKind::Delta, "a", head + "\xFF\x63" + std::string(4083, '\x01')},
        {"empty payload", DictionaryKind::Stem, "a", ""},
        {"empty tag 253 and 254", DictionaryKind::Stem, "a", head + "\xFF\xFD\xFF\xFE"},
    };
    for (const auto& c : cases) {
        std::string index, data, error;
        EXPECT_TRUE(WriteKeyedFile(c.kind, {{c.key, c.payload}}, index, data, error))
            << c.name << ": " << error;
    }
}

TEST(PrefixTables, EncodeRowsAsLittleEndianWords) {
    std::vector<std::uint32_t> rows(6, 0);
    rows[1] = 0xFFFFFFFFu;  // bits 25..31 are dropped
    rows[5] = 1u << 3;
    const std::string table = EncodePrefixTable(rows, 1024);
    ASSERT_EQ(table.size(), 4096u);
    // Row 1 occupies bytes 4..7; 0xFFFFFFFF cut to 25 bits is FF FF FF 01 in little-endian order.
    EXPECT_EQ(table.substr(4, 4), Bytes({0xFF, 0xFF, 0xFF, 0x01}));
    EXPECT_EQ(static_cast<unsigned char>(table[20]), 1u << 3);  // row 5, class 3
    // Only five bytes are non-zero: the three FF bytes and the 01 of row 1, and byte 20 of row 5.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\0'), 4096 - 5);

    // Rows beyond the table are not written.
    EXPECT_EQ(EncodePrefixTable(std::vector<std::uint32_t>(600, 1), 512).size(), 2048u);
}

// Every stem and delta key must come back with exactly the payload it was written with.
TEST_F(LoadedDictionary, FindsEveryKeyWithItsPayload) {
    std::string payload;
    for (std::size_t i = 0; i < StemKeys().size(); ++i) {
        EXPECT_TRUE(FindRecord(DictionaryKind::Stem, StemKeys()[i], payload)) << i;
        EXPECT_EQ(payload, PayloadFor(StemKeys()[i], static_cast<std::uint8_t>(i))) << i;
    }
    for (std::size_t i = 0; i < DeltaKeys().size(); ++i) {
        EXPECT_TRUE(FindRecord(DictionaryKind::Delta, DeltaKeys()[i], payload)) << i;
        EXPECT_EQ(payload, PayloadFor(DeltaKeys()[i], static_cast<std::uint8_t>(i))) << i;
    }
    // The two dictionaries are apart.
    EXPECT_FALSE(FindRecord(DictionaryKind::Delta, W("дом"), payload));
    EXPECT_FALSE(FindRecord(DictionaryKind::Stem, W("шед"), payload));
}

TEST_F(LoadedDictionary, NearMissesAreNotFound) {
    const std::string misses[] = {
        "",                          // below everything
        "+",                         // below the first key "-"
        "--",                        // one longer than the first
        std::string(W("бегаа")),     // one letter longer
        std::string(W("бе")),        // one letter shorter
        std::string(W("бек")),       // one letter changed
        std::string(W("доми")),      // between "дома" and "домик"
        std::string(W("в")) + "a",   // Latin letter after a key
        std::string(W("яяя")),       // above the last
        std::string(W("ёж")),        // "ё" is no key letter
        std::string(W("ДОМ")),       // capitals are other bytes
        std::string(300, 'a'),       // longer than any key can be
    };
    // Seeded with "stale" to show that a miss empties the payload rather than leaving the old
    // value.
    std::string payload = "stale";
    for (const auto& key : misses) {
        EXPECT_FALSE(FindRecord(DictionaryKind::Stem, key, payload)) << key;
        EXPECT_TRUE(payload.empty());
    }
}

// For every index size from 1 to 40 the keys are the odd numbers and the misses the even ones, so
// a miss lies before, between and after every key.
TEST(FindRecord, EveryIndexSizeFindsExactlyItsKeys) {
    const fs::path dir = ScratchDir("dictionary-sizes");
    for (std::size_t count = 1; count <= 40; ++count) {
        // Keys "k01", "k03", ... with the gaps "k00", "k02", ... around them.
        const auto numbered = [](std::size_t n) {
            // For example, n = 7 gives "k07"; two digits keep byte order equal to numeric order up
            // to 99.
            return "k" + std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
        };
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < count; ++i) keys.push_back(numbered(2 * i + 1));
        // The dictionary is rebuilt and reloaded each round; each load replaces the image the
        // previous round attached.
        BuildFiles(RecordsFor(keys), RecordsFor({"x"})).WriteTo(dir);
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
        std::string payload;
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(FindRecord(DictionaryKind::Stem, keys[i], payload)) << count << " " << keys[i];
            EXPECT_EQ(payload, PayloadFor(keys[i], static_cast<std::uint8_t>(i)));
        }
        for (std::size_t i = 0; i <= count; ++i) {
            const std::string gap = numbered(2 * i);
            EXPECT_FALSE(FindRecord(DictionaryKind::Stem, gap, payload)) << count << " " << gap;
            // A key with "a" appended sorts right after the stored key, so a match on a stored
            // prefix would show here. min keeps the index in range for the extra gap after the
            // last key.
            EXPECT_FALSE(FindRecord(DictionaryKind::Stem, keys[std::min(i, count - 1)] + "a", payload));
        }
    }
    FreeDictionary();
}

TEST(FindRecord, KeysAreComparedInCodePage1251) {
    // Stored 866 keys "ра", "\xF1ж" (the 866 ё, which the engine's table leaves
    // as the 1251 "с") and "та": the middle one is found as "сж".
    const fs::path dir = ScratchDir("dictionary-yo");
    DictionaryFiles files = BuildFiles({}, {});
    // Built by hand, since the writer refuses keys holding yo.
    HandMade({{Asc(W("ра")), "1"}, {"\xF1" + Asc(W("ж")), "2"}, {Asc(W("та")), "3"}},
             files.stemIndex, files.stemData);
    files.WriteTo(dir);
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    std::string payload;
    // The middle stored key is reached by its 1251 reading; the yo spelling and the plain "е" both
    // miss.
    EXPECT_TRUE(FindRecord(DictionaryKind::Stem, W("сж"), payload));
    EXPECT_EQ(payload, "2");
    EXPECT_FALSE(FindRecord(DictionaryKind::Stem, W("ёж"), payload));
    EXPECT_FALSE(FindRecord(DictionaryKind::Stem, W("еж"), payload));
    EXPECT_TRUE(FindRecord(DictionaryKind::Stem, W("та"), payload));
    FreeDictionary();
}

TEST(FindRecord, PayloadBoundsAndLimits) {
    const fs::path dir = ScratchDir("dictionary-payloads");
    DictionaryFiles files = BuildFiles({}, {});
    std::string stem300, delta5000;
    // Payload bytes stay between 1 and 200 (and between 1 and 250 below), so no 0xFF separator
    // appears inside them.
    for (int i = 0; i < 300; ++i) stem300.push_back(static_cast<char>(1 + i % 200));
    for (int i = 0; i < 5000; ++i) delta5000.push_back(static_cast<char>(1 + i % 250));
    // The final byte of the data file belongs to no record, whatever it holds.
    HandMade({{"a", stem300}, {"b", "last"}}, files.stemIndex, files.stemData, 'Z');
    HandMade({{"a", delta5000}, {"b", ""}}, files.deltaIndex, files.deltaData);
    files.WriteTo(dir);
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();

    std::string payload;
    ASSERT_TRUE(FindRecord(DictionaryKind::Stem, "a", payload));
    // A stored payload longer than the limit loads, but the lookup returns only its first 255
    // bytes; the delta lookup below stops at 4089.
    EXPECT_EQ(payload, stem300.substr(0, 255));
    ASSERT_TRUE(FindRecord(DictionaryKind::Stem, "b", payload));
    EXPECT_EQ(payload, "last");
    ASSERT_TRUE(FindRecord(DictionaryKind::Delta, "a", payload));
    EXPECT_EQ(payload, delta5000.substr(0, 4089));
    ASSERT_TRUE(FindRecord(DictionaryKind::Delta, "b", payload));
    // The last delta record has an empty payload: its separator is followed directly by the final
    // byte.
    EXPECT_EQ(payload, "");
    FreeDictionary();
}

TEST(LoadDictionary, DirectoryForms) {
    const fs::path dir = ScratchDir("dictionary-dirs");
    BuildFiles(RecordsFor({"a"}), RecordsFor({"d"})).WriteTo(dir);
    std::string payload;
    // The plain path and the same path with one or two trailing slashes must all load.
    for (const std::string& form : {dir.string(), dir.string() + "/", dir.string() + "//"}) {
        ASSERT_EQ(LoadDictionary(form, true), 0) << form << ": " << DictionaryError();
        EXPECT_TRUE(FindRecord(DictionaryKind::Stem, "a", payload)) << form;
    }
    // The empty directory is the current one.
    const fs::path saved = fs::current_path();
    fs::current_path(dir);
    // The result and the message are captured and the working directory restored before any
    // expectation, so the tests that follow run from the original directory.
    const int result = LoadDictionary("", true);
    const std::string error = DictionaryError();
    fs::current_path(saved);
    EXPECT_EQ(result, 0) << error;
    EXPECT_TRUE(FindRecord(DictionaryKind::Delta, "d", payload));
    FreeDictionary();
}

TEST(LoadDictionary, MissingFilesFailAndLeaveNothingLoaded) {
    const fs::path dir = ScratchDir("dictionary-missing");
    const DictionaryFiles files = BuildFiles(RecordsFor({"a"}), RecordsFor({"d"}));
    for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile, kDeltaDataFile,
                             kStemIndexFile, kStemDataFile}) {
        files.WriteTo(dir);
        // A good load first, so that the failed load below is also shown to drop an image that was
        // already attached.
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0);
        fs::remove(dir / name);
        EXPECT_EQ(LoadDictionary(dir.string(), true), -1) << name;
        EXPECT_NE(DictionaryError().find(name), std::string::npos) << DictionaryError();
        EXPECT_EQ(CurrentDictionary(), nullptr);
        std::string payload;
        EXPECT_FALSE(FindRecord(DictionaryKind::Stem, "a", payload));
        // With nothing attached, prefix-table bits read as unset.
        EXPECT_FALSE(PrefixTableBit(1, 5, 3));
    }
    // Every file is tried: two missing files are both named.
    files.WriteTo(dir);
    fs::remove(dir / kPrefixTable2File);
    fs::remove(dir / kStemDataFile);
    EXPECT_EQ(LoadDictionary(dir.string(), true), -1);
    EXPECT_NE(DictionaryError().find(kPrefixTable2File), std::string::npos);
    EXPECT_NE(DictionaryError().find(kStemDataFile), std::string::npos);
    // A directory that does not exist.
    EXPECT_EQ(LoadDictionary((dir / "nowhere").string(), true), -1);
    EXPECT_NE(DictionaryError().find("nowhere"), std::string::npos);
}

TEST(LoadDictionary, DamagedFiles) {
    const std::vector<std::string> keys = {"ab", "cd", "ef", "gh"};
    const DictionaryFiles good = BuildFiles(RecordsFor(keys), RecordsFor({"x", "y"}));
    // Offsets of the good stem file, to damage them one by one.
    std::vector<std::int32_t> offsets;
    // Only the low two bytes of each offset are read, which is enough because this small data file
    // is far below 64 KiB.
    for (std::size_t k = 0; k + 4 <= good.stemIndex.size(); k += 4) {
        offsets.push_back(static_cast<std::int32_t>(static_cast<unsigned char>(good.stemIndex[k]) |
                                                    static_cast<unsigned char>(good.stemIndex[k + 1]) << 8));
    }
    // Returns the index with one offset replaced, leaving the others as the writer laid them out.
    const auto withOffset = [&](std::size_t k, std::int32_t value) {
        std::vector<std::int32_t> changed = offsets;
        changed[k] = value;
        return IndexBytes(changed);
    };
    const std::int32_t dataSize = static_cast<std::int32_t>(good.stemData.size());
    std::string unterminated, longKeyIndex, longKeyData;
    {
        // The second record's key runs into the third record.
        std::string index;
        HandMade({{"ab", "1"}, {"cd", "2"}}, index, unterminated);
        std::string plain = ScrambleData(unterminated);  // scrambling twice undoes it
        // Byte 6 is the separator after "cd" in the layout "ab FF 1 cd FF 2 FF".
        plain[6] = 'x';                                   // the terminator of "cd"
        unterminated = ScrambleData(plain);
    }
    // One byte beyond the 255-byte key that ToleratedOddities shows loading.
    HandMade({{std::string(256, 'k'), "1"}}, longKeyIndex, longKeyData);

    const struct {
        const char* name;
        const char* file;       // the file the case changes
        std::string bytes;      // its new contents
        const char* dataFile;   // when set, a second file to replace
        std::string dataBytes;
        // "data truncated to half" must name the index file, because its offsets then point beyond
        // the shorter data.
        const char* mention;    // the file the error must name
    } cases[] = {
        {"empty data with records", kStemDataFile, "", nullptr, "", kStemDataFile},
        {"data truncated to half", kStemDataFile, good.stemData.substr(0, good.stemData.size() / 2), nullptr, "",
         kStemIndexFile},
        {"data of garbage", kStemDataFile, ScrambleData(std::string(good.stemData.size(), 'g')), nullptr, "",
         kStemDataFile},
        {"negative offset", kStemIndexFile, withOffset(1, -4), nullptr, "", kStemIndexFile},
        {"decreasing offsets", kStemIndexFile, withOffset(2, offsets[1] - 1), nullptr, "", kStemIndexFile},
        {"offset beyond the data", kStemIndexFile, withOffset(3, dataSize + 100), nullptr, "", kStemIndexFile},
        {"offset at the final byte", kStemIndexFile, withOffset(3, dataSize - 1), nullptr, "", kStemIndexFile},
        {"huge offset", kStemIndexFile, withOffset(0, 0x7FFFFFFF), nullptr, "", kStemIndexFile},
        {"key without terminator", kStemIndexFile, IndexBytes({0, 4}), kStemDataFile, unterminated,
         kStemDataFile},
        {"key of 256 bytes", kStemIndexFile, longKeyIndex, kStemDataFile, longKeyData, kStemDataFile},
        {"short prefix table 1", kPrefixTable1File, good.prefix1.substr(0, 4095), nullptr, "",
         kPrefixTable1File},
        {"empty prefix table 2", kPrefixTable2File, "", nullptr, "", kPrefixTable2File},
        {"delta index with garbage", kDeltaIndexFile, "\x01\x02\x03\x04\x05\x06\x07\x08", nullptr, "",
         kDeltaIndexFile},
    };
    const fs::path dir = ScratchDir("dictionary-damaged");
    // Each case starts from the good files, replaces one or two of them and proves the manifest
    // again. The load must then fail, name the expected file and leave nothing attached.
    for (const auto& c : cases) {
        good.WriteTo(dir);
        WriteFileBytes(dir / c.file, c.bytes);
        if (c.dataFile != nullptr) WriteFileBytes(dir / c.dataFile, c.dataBytes);
        DictionaryFiles::Prove(dir);
        EXPECT_EQ(LoadDictionary(dir.string(), true), -1) << c.name;
        EXPECT_NE(DictionaryError().find(c.mention), std::string::npos)
            << c.name << ": " << DictionaryError();
        EXPECT_EQ(CurrentDictionary(), nullptr) << c.name;
    }

    // A directory in place of a file.
    good.WriteTo(dir);
    fs::remove(dir / kDeltaDataFile);
    // A directory with the file's name must be refused like a missing file, and named in the
    // error.
    fs::create_directory(dir / kDeltaDataFile);
    EXPECT_EQ(LoadDictionary(dir.string(), true), -1);
    EXPECT_NE(DictionaryError().find(kDeltaDataFile), std::string::npos) << DictionaryError();
    fs::remove(dir / kDeltaDataFile);
}

// The load finds each record's key terminator eight bytes at a time: keys
// of every length that start and end at every place of an eight-byte word
// must pass, and the loss of any one terminator must fail the load, in a
// small file and in one big enough for the images of huge pages.
TEST(LoadDictionary, KeyTerminatorsAtEveryPlace) {
    const DictionaryFiles good = BuildFiles(RecordsFor({"ab"}), RecordsFor({"x"}));
    const fs::path dir = ScratchDir("dictionary-terminators");
    // Lays out plain records; `ends` receives each key's terminator position.
    const auto layOut = [](const std::vector<std::pair<std::string, std::string>>& records,
                           std::string& index, std::string& plain, std::vector<std::size_t>& ends) {
        std::vector<std::int32_t> offsets;
        plain.clear();
        ends.clear();
        for (const auto& [key, payload] : records) {
            offsets.push_back(static_cast<std::int32_t>(plain.size()));
            // The separator position after each key, which the damage loop below overwrites.
            ends.push_back(plain.size() + key.size());
            plain += key + "\xFF" + payload;
        }
        plain.push_back('\xFF');
        index = IndexBytes(offsets);
    };
    // Writes the good files, then swaps in the given stem pair (scrambled) and proves the manifest
    // again before loading.
    const auto loadStem = [&](const std::string& index, const std::string& plain) {
        good.WriteTo(dir);
        WriteFileBytes(dir / kStemIndexFile, index);
        WriteFileBytes(dir / kStemDataFile, ScrambleData(plain));
        DictionaryFiles::Prove(dir);
        return LoadDictionary(dir.string(), true);
    };

    // Small: keys of 1..13 letters ("a", "aa", ...) with payloads of 1..7 bytes.
    std::vector<std::pair<std::string, std::string>> small;
    // 104 keys of letters "a" to "h", each repeated 1 to 13 times, with payloads of 1 to 7 bytes.
    // Because 13 and 7 share no factor with 8, the key starts drift across the positions of an
    // eight-byte word. Within a letter, a shorter key comes first, so the list stays sorted.
    for (int i = 0; i < 13 * 8; ++i)
        small.push_back({std::string(1 + i % 13, static_cast<char>('a' + i / 13)),
                         std::string(1 + i % 7, 'p')});
    // Big: 60,000 numbered keys with 0..4 trailing letters, over a megabyte.
    std::vector<std::pair<std::string, std::string>> big;
    for (int i = 0; i < 60000; ++i) {
        char number[16];
        // Zero-padded six-digit numbers keep byte order equal to numeric order, so the trailing
        // 'z' letters never disturb the sort.
        std::snprintf(number, sizeof number, "%06d", i);
        big.push_back({number + std::string(i % 5, 'z'), std::string(10 + i % 9, 'q')});
    }

    std::string index, plain, payload;
    std::vector<std::size_t> ends;
    for (const auto* records : {&small, &big}) {
        layOut(*records, index, plain, ends);
        ASSERT_EQ(loadStem(index, plain), 0) << DictionaryError();
        // Every small record is looked up, and every 997th big one.
        for (std::size_t k = 0; k < records->size(); k += records == &big ? 997 : 1) {
            EXPECT_TRUE(FindRecord(DictionaryKind::Stem, (*records)[k].first, payload)) << k;
            EXPECT_EQ(payload, (*records)[k].second) << k;
        }
        // The last record is checked on its own, since the stride can step over it.
        EXPECT_TRUE(FindRecord(DictionaryKind::Stem, records->back().first, payload));
        // Without its terminator a key runs on to the next record (or the end).
        const std::vector<std::size_t> damaged =
            records == &small ? std::vector<std::size_t>{} : std::vector<std::size_t>{0, 31111, 59999};
        for (std::size_t k = 0; k < records->size(); ++k) {
            if (records == &big && std::find(damaged.begin(), damaged.end(), k) == damaged.end())
                continue;
            std::string broken = plain;
            broken[ends[k]] = 'x';
            EXPECT_EQ(loadStem(index, broken), -1) << "record " << k;
            // The trailing space keeps "record 1" from matching an error about record 10.
            EXPECT_NE(DictionaryError().find("record " + std::to_string(k) + " "), std::string::npos)
                << DictionaryError();
        }
    }

    // Keys of 255 bytes pass and keys of 256 fail, wherever they start.
    for (std::size_t shift = 0; shift < 8; ++shift) {
        for (const std::size_t length : {std::size_t{255}, std::size_t{256}}) {
            // The first payload is 0 to 7 bytes long, so the long key starts at every position
            // modulo 8. The position printed is its start: "a", its separator, then the shift.
            layOut({{"a", std::string(shift, 'p')}, {std::string(length, 'k'), "P"}}, index, plain, ends);
            EXPECT_EQ(loadStem(index, plain), length == 255 ? 0 : -1)
                << length << " at " << ends[0] + 1 + shift << ": " << DictionaryError();
        }
    }
    FreeDictionary();
}

TEST(LoadDictionary, ToleratedOddities) {
    const DictionaryFiles good = BuildFiles(RecordsFor({"ab", "cd"}), RecordsFor({"x"}));
    const fs::path dir = ScratchDir("dictionary-odd");
    std::string payload;

    // Trailing bytes of an index that do not make a whole entry are ignored.
    good.WriteTo(dir);
    // Three bytes cannot make a four-byte offset, so they are ignored and both keys stay found.
    WriteFileBytes(dir / kStemIndexFile, good.stemIndex + "\x07\x07\x07");
    DictionaryFiles::Prove(dir);
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    EXPECT_TRUE(FindRecord(DictionaryKind::Stem, "cd", payload));

    // A prefix table longer than its table: the rest is not used.
    good.WriteTo(dir);
    // Table 1 is still read as its first 4096 bytes, so the row 5 bit is still set.
    WriteFileBytes(dir / kPrefixTable1File, good.prefix1 + "\xFF\xFF");
    DictionaryFiles::Prove(dir);
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    EXPECT_TRUE(PrefixTableBit(1, 5, 3));

    // Empty keyed files: nothing is found, nothing is read before a buffer.
    for (const std::string& data : {std::string(), ScrambleData("\xFF")}) {
        good.WriteTo(dir);
        WriteFileBytes(dir / kStemIndexFile, "");
        WriteFileBytes(dir / kStemDataFile, data);
        DictionaryFiles::Prove(dir);
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
        EXPECT_FALSE(FindRecord(DictionaryKind::Stem, "ab", payload));
        EXPECT_FALSE(FindRecord(DictionaryKind::Stem, "", payload));
        EXPECT_TRUE(FindRecord(DictionaryKind::Delta, "x", payload));
    }

    // A key of 255 bytes is the longest that counts, and it is found.
    good.WriteTo(dir);
    std::string index, data;
    HandMade({{std::string(255, 'k'), "P"}}, index, data);
    WriteFileBytes(dir / kStemIndexFile, index);
    WriteFileBytes(dir / kStemDataFile, data);
    DictionaryFiles::Prove(dir);
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    EXPECT_TRUE(FindRecord(DictionaryKind::Stem, std::string(255, 'k'), payload));
    EXPECT_EQ(payload, "P");
    FreeDictionary();
}

// Each round damages the good stem files in one to three ways and loads them. A refusal must come
// with a message. A load that succeeds must then survive lookups of every key, of every key plus a
// letter, and of random junk.
TEST(LoadDictionary, RandomDamageNeverReadsOutOfBounds) {
    const std::vector<std::string> keys = {"a", "ab", "b", "ba", "bb", "c", "d", "da", "e", "f", "g"};
    const DictionaryFiles good = BuildFiles(RecordsFor(keys), RecordsFor({"x", "y"}));
    const fs::path dir = ScratchDir("dictionary-random");
    good.WriteTo(dir);
    // A fixed seed makes every round repeatable when a failure needs to be traced.
    std::mt19937 random(20240611);
    // pick(0) returns 0 directly, because uniform_int_distribution(0, n - 1) has no valid range
    // for n = 0.
    const auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int loaded = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string index = good.stemIndex, data = good.stemData;
        // One to three damages to the stem files.
        for (int d = 1 + static_cast<int>(pick(3)); d > 0; --d) {
            std::string& target = pick(2) == 0 ? index : data;
            switch (pick(5)) {
                case 0:  // change a byte
                    if (!target.empty()) target[pick(target.size())] = static_cast<char>(pick(256));
                    break;
                case 1:  // cut the file
                    target.resize(pick(target.size() + 1));
                    break;
                case 2:  // add bytes
                    for (std::size_t n = 1 + pick(8); n > 0; --n) target.push_back(static_cast<char>(pick(256)));
                    break;
                case 3:  // an index entry with any value
                    if (index.size() >= 4) {
                        std::size_t k = pick(index.size() / 4) * 4;
                        for (int b = 0; b < 4; ++b) index[k + b] = static_cast<char>(pick(256));
                    }
                    break;
                case 4:  // a plain 0xFF somewhere in the data
                    if (!data.empty()) {
                        std::size_t p = pick(data.size());
                        // Writes the scrambled form of 0xFF, so the data gains a stray separator
                        // once unscrambled.
                        data[p] = static_cast<char>(0xFF ^ ScrambleKey[p % 8]);
                    }
                    break;
            }
        }
        // Removed and rewritten rather than overwritten, as in WriteTo.
        fs::remove(dir / kStemIndexFile);
        fs::remove(dir / kStemDataFile);
        WriteFileBytes(dir / kStemIndexFile, index);
        WriteFileBytes(dir / kStemDataFile, data);
        DictionaryFiles::Prove(dir);
        if (LoadDictionary(dir.string(), true) != 0) {
            ++refused;
            EXPECT_FALSE(DictionaryError().empty());
            continue;
        }
        ++loaded;
        std::string payload;
        for (const auto& key : keys) {
            // The results are not checked: only that lookups on whatever loaded return at all.
            FindRecord(DictionaryKind::Stem, key, payload);
            FindRecord(DictionaryKind::Stem, key + "z", payload);
        }
        std::string junk;
        for (std::size_t n = pick(6); n > 0; --n) junk.push_back(static_cast<char>(pick(256)));
        FindRecord(DictionaryKind::Stem, junk, payload);
        // Whatever the damage, a stem payload never comes back longer than 255 bytes.
        EXPECT_LE(payload.size(), 255u);
    }
    // Both outcomes occur, so both paths were exercised.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    FreeDictionary();
}

// Out-of-range queries read as unset: row 1024 or -1, row 512 of table 2, table 3, class -1, and
// class 25, since a row keeps only 25 bits.
TEST_F(LoadedDictionary, PrefixTableBits) {
    const struct {
        int table;
        std::int32_t row;
        int classIndex;
        bool set;
    } cases[] = {
        {1, 5, 3, true},     {1, 5, 2, false},  {1, 4, 3, false},    {1, 1023, 0, true},
        {1, 1023, 24, true}, {1, 1023, 25, false}, {1, 1024, 0, false}, {1, -1, 0, false},
        {2, 511, 12, true},  {2, 512, 12, false}, {2, 5, 3, false},   {3, 5, 3, false},
        {1, 5, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrefixTableBit(c.table, c.row, c.classIndex), c.set)
            << c.table << " " << c.row << " " << c.classIndex;
    }
}

TEST_F(LoadedDictionary, LoadResetsWorkBuffersAndFreeClearsThem) {
    const auto fill = [] {
        CurrentEntry.baseText = "base";
        CurrentEntry.codeList = "ei";
        CurrentEntry.pendingEntries = "pending";
        CurrentEntry.remark = "remark";
        AnalysisEntry.hyphenHead = "head";
        AnalysisEntry.hyphenTail = "tail";
        AnalysisEntry.headCopy = "head";
        AnalysisEntry.tailCopy = "tail";
        AnalysisEntry.particleTail = "-то";
    };
    // A load with allocation empties the entry's base text and code list and every analysis field,
    // but leaves pendingEntries and the remark alone.
    fill();
    ASSERT_EQ(LoadDictionary(dir_.string(), true), 0);
    EXPECT_EQ(CurrentEntry.baseText, "");
    EXPECT_EQ(CurrentEntry.codeList, "");
    EXPECT_EQ(CurrentEntry.pendingEntries, "pending");  // emptied before each word instead
    EXPECT_EQ(CurrentEntry.remark, "remark");
    EXPECT_EQ(AnalysisEntry.hyphenHead, "");
    EXPECT_EQ(AnalysisEntry.hyphenTail, "");
    EXPECT_EQ(AnalysisEntry.headCopy, "");
    EXPECT_EQ(AnalysisEntry.tailCopy, "");
    EXPECT_EQ(AnalysisEntry.particleTail, "");

    // Without allocating, only the particle tail is emptied.
    fill();
    ASSERT_EQ(LoadDictionary(dir_.string(), false), 0);
    EXPECT_EQ(CurrentEntry.baseText, "base");
    EXPECT_EQ(AnalysisEntry.hyphenHead, "head");
    EXPECT_EQ(AnalysisEntry.particleTail, "");

    fill();
    // Freeing empties every buffer, including those the load kept, detaches the image and clears
    // the error text.
    FreeDictionary();
    EXPECT_EQ(CurrentEntry.baseText, "");
    EXPECT_EQ(CurrentEntry.codeList, "");
    EXPECT_EQ(CurrentEntry.pendingEntries, "");
    EXPECT_EQ(CurrentEntry.remark, "");
    EXPECT_EQ(AnalysisEntry.hyphenHead, "");
    EXPECT_EQ(AnalysisEntry.particleTail, "");
    EXPECT_EQ(CurrentDictionary(), nullptr);
    std::string payload;
    EXPECT_FALSE(FindRecord(DictionaryKind::Stem, W("дом"), payload));
    EXPECT_TRUE(DictionaryError().empty());
}

TEST_F(LoadedDictionary, ThreadsShareOneImage) {
    const std::shared_ptr<const DictionaryImages> image = CurrentDictionary();
    ASSERT_NE(image, nullptr);
    bool foundBefore = true, foundAfter = false, bitAfter = false;
    std::string threadBase = "unset";
    std::thread worker([&] {
        std::string payload;
        foundBefore = FindRecord(DictionaryKind::Stem, W("дом"), payload);  // nothing attached yet
        // Set before attaching, to show that attaching in a thread also empties that thread's base
        // text.
        CurrentEntry.baseText = "x";
        // The worker gets the same shared image this thread loaded, without reading any files.
        AttachDictionary(image);
        threadBase = CurrentEntry.baseText;
        foundAfter = FindRecord(DictionaryKind::Stem, W("дом"), payload);
        bitAfter = PrefixTableBit(1, 5, 3);
        // This frees only the worker's attachment; the checks below show the main thread keeps its
        // image.
        FreeDictionary();
    });
    worker.join();
    EXPECT_FALSE(foundBefore);
    EXPECT_TRUE(foundAfter);
    EXPECT_TRUE(bitAfter);
    EXPECT_EQ(threadBase, "");
    // The worker's free did not take this thread's image.
    std::string payload;
    EXPECT_TRUE(FindRecord(DictionaryKind::Stem, W("дом"), payload));
    EXPECT_EQ(CurrentDictionary(), image);
}

TEST_F(LoadedDictionary, AFailedLoadDropsTheEarlierImage) {
    const fs::path empty = ScratchDir("dictionary-none");
    // The empty scratch directory has none of the six files, so the load fails and also drops the
    // image the fixture attached.
    EXPECT_EQ(LoadDictionary(empty.string(), true), -1);
    std::string payload;
    EXPECT_FALSE(FindRecord(DictionaryKind::Stem, W("дом"), payload));
    EXPECT_FALSE(PrefixTableBit(1, 5, 3));
    // And the next good load works again.
    ASSERT_EQ(LoadDictionary(dir_.string(), true), 0);
    EXPECT_TRUE(FindRecord(DictionaryKind::Stem, W("дом"), payload));
    // A good load after a failed one clears the earlier error message.
    EXPECT_TRUE(DictionaryError().empty());
}

}  // namespace
}  // namespace lexova
