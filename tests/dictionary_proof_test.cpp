// The dictionary proves itself: the CRC-32C of its files, its manifest, the
// refusal of damaged, mixed and unproven sets, and its identity.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/checksum.h"
#include "dictionary/dictionary.h"
#include "dictionary/manifest.h"
#include "lexicon/compiler.h"
#include "lexicon/dump.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

TEST(Crc32c, KnownValuesAndChaining) {
    const std::string digits = "123456789";
    // 0xE3069283 is the usual check value of CRC-32C over "123456789"; both implementations must
    // give it, and an empty input gives 0.
    EXPECT_EQ(Crc32c(digits.data(), digits.size()), 0xE3069283u);
    EXPECT_EQ(Crc32cPortable(digits.data(), digits.size()), 0xE3069283u);
    EXPECT_EQ(Crc32c("", 0), 0u);
    // 32 bytes of zeros and of 0xFF (the test vectors of RFC 3720).
    const std::string zeros(32, '\0'), ones(32, '\xFF');
    EXPECT_EQ(Crc32c(zeros.data(), zeros.size()), 0x8A9136AAu);
    EXPECT_EQ(Crc32c(ones.data(), ones.size()), 0x62A8AB43u);
    // A checksum continued over a second part is that of the whole.
    EXPECT_EQ(Crc32c(digits.data() + 4, 5, Crc32c(digits.data(), 4)), 0xE3069283u);
}

TEST(Crc32c, TheInstructionAndTheTablesAgreeAtEveryLengthAndAlignment) {
    // A fixed seed makes a failing start and length repeat on every run.
    std::mt19937 random(1629);
    std::string bytes(300, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Starts 0 to 15 cover each alignment up to 16 bytes; the length grows by 1 + length/8, so 0
    // to 8 are each tried, then 10, 12, 14, 16, 19 and so on up to the end of the 300 bytes.
    for (std::size_t start = 0; start < 16; ++start)
        for (std::size_t length = 0; start + length <= bytes.size(); length += 1 + length / 8)
            ASSERT_EQ(Crc32c(bytes.data() + start, length),
                      Crc32cPortable(bytes.data() + start, length))
                << start << " " << length;
}

// A small dictionary compiled from a lexicon, and another one.
const std::string kLexicon =
    "стол м 1b\nлук м 1a\nлук м 3a\n@delta ш св 0 codes=zi\n"
    "@prefixes1 3 1,2\n";
// A second lexicon, so its files differ from kLexicon's and can be swapped into a sound set.
const std::string kOtherLexicon = "дом м 1c\nрука ж 3f'\n@prefixes2 7 4\n";

TEST(DictionaryManifest, WhatTheCompilerWritesReadsBack) {
    const fs::path dir = testing::CompileTestDictionaryText(kLexicon, "proof-manifest");
    DictionaryManifest manifest;
    std::string problem;
    ASSERT_EQ(ParseManifest(ReadFileBytes(dir / kManifestFile), manifest, problem),
              ManifestStatus::Sound)
        << problem;
    // The source line is "test lexicon " followed by the name given to CompileTestDictionaryText.
    EXPECT_EQ(manifest.source, "test lexicon proof-manifest");
    // Two stems (стол, лук) but three entries, as лук has two; the one delta line and the one
    // prefix row give the counts of 1.
    EXPECT_EQ(manifest.stemRecords, 2u);
    EXPECT_EQ(manifest.stemEntries, 3u);
    EXPECT_EQ(manifest.deltaRecords, 1u);
    EXPECT_EQ(manifest.prefixRows1, 1u);
    // Sizes and CRC-32C of the six files, slot by slot in the order of kDictionaryFiles, which the
    // manifest must repeat.
    std::array<DictionaryFileFacts, 6> measured;
    ASSERT_TRUE(MeasureDictionaryFiles(dir, measured, problem)) << problem;
    for (std::size_t slot = 0; slot < measured.size(); ++slot) {
        EXPECT_EQ(manifest.files[slot].name, kDictionaryFiles[slot]);
        EXPECT_EQ(manifest.files[slot].size, measured[slot].size) << kDictionaryFiles[slot];
        EXPECT_EQ(manifest.files[slot].crc32c, measured[slot].crc32c) << kDictionaryFiles[slot];
    }
    // The identity is derived from the measured facts alone.
    EXPECT_EQ(manifest.identity, DictionaryIdentityOf(measured));
    // Formatting the parsed manifest gives the file back byte for byte, so parsing loses no field.
    EXPECT_EQ(FormatManifest(manifest), ReadFileBytes(dir / kManifestFile));
}

TEST(DictionaryManifest, OldNewerAndDamagedManifestsAreToldApart) {
    const fs::path dir = testing::CompileTestDictionaryText(kLexicon, "proof-kinds");
    const std::string good = ReadFileBytes(dir / kManifestFile);
    // Replaces the first match; if it is missing, the test fails and the text comes back
    // unchanged.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // A manifest of format 3 with its own checksum made right.
    DictionaryManifest newer;
    std::string problem;
    ASSERT_EQ(ParseManifest(good, newer, problem), ManifestStatus::Sound);
    // The compiler writes format 2 (the case that changes "format-version: 2" below depends on
    // that), so 3 is newer.
    newer.formatVersion = 3;
    const struct {
        const char* name;
        std::string text;
        ManifestStatus status;
        const char* said;
    } cases[] = {
        {"written by an older Lexova",
         "# Lexova dictionary\nformat-version: 1\nsource: x\nstem-records: 2\n",
         ManifestStatus::Old, "older Lexova"},
        {"a newer format", FormatManifest(newer), ManifestStatus::Newer, "newer"},
        {"the source changed", replaced("source: test", "source: best"), ManifestStatus::Damaged,
         "checksum"},
        {"the version changed", replaced("format-version: 2", "format-version: 1"),
         ManifestStatus::Damaged, "checksum"},
        {"cut after a whole line", good.substr(0, good.find("file: ")), ManifestStatus::Damaged,
         "checksum"},
        {"its last line cut", good.substr(0, good.size() - 1), ManifestStatus::Damaged,
         "cut short"},
        {"a line added after its checksum", good + "extra: 1\n", ManifestStatus::Damaged,
         "after its checksum"},
        {"empty", "", ManifestStatus::Damaged, "format version"},
    };
    // Each status comes with a message that holds the expected phrase.
    for (const auto& c : cases) {
        DictionaryManifest manifest;
        EXPECT_EQ(ParseManifest(c.text, manifest, problem), c.status) << c.name;
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.name << ": " << problem;
    }
}

// Every damage to a compiled set is refused, naming the file; the sound set
// loads again afterwards.
TEST(DictionaryProof, DamagedMixedAndUnprovenSetsAreRefusedNamingTheFile) {
    const fs::path good = testing::CompileTestDictionaryText(kLexicon, "proof-good");
    const fs::path other = testing::CompileTestDictionaryText(kOtherLexicon, "proof-other");
    const fs::path dir = ScratchDir("proof-damaged");
    // Restores a sound copy before each damage, so each damage is judged alone.
    const auto copyGood = [&] {
        fs::remove_all(dir);
        fs::copy(good, dir);
    };
    // The position is taken modulo the size; the file is removed and written anew with one bit
    // changed.
    const auto flipBit = [&](const char* name, std::size_t at, int bit) {
        std::string bytes = ReadFileBytes(dir / name);
        bytes[at % bytes.size()] = static_cast<char>(bytes[at % bytes.size()] ^ (1 << bit));
        fs::remove(dir / name);
        WriteFileBytes(dir / name, bytes);
    };
    const auto cut = [&](const char* name, std::size_t keep) { fs::resize_file(dir / name, keep); };

    // The six data files and the manifest, each damaged in eight ways.
    std::vector<std::string> names(kDictionaryFiles.begin(), kDictionaryFiles.end());
    names.push_back(kManifestFile);
    for (const std::string& name : names) {
        const std::size_t size = ReadFileBytes(good / name).size();
        const struct {
            std::string how;
            std::function<void()> damage;
        } damages[] = {
            {"cut to half", [&] { cut(name.c_str(), size / 2); }},
            {"its last byte cut", [&] { cut(name.c_str(), size - 1); }},
            {"emptied", [&] { cut(name.c_str(), 0); }},
            {"one bit flipped at the start", [&] { flipBit(name.c_str(), 0, 0); }},
            {"one bit flipped in the middle", [&] { flipBit(name.c_str(), size / 2, 5); }},
            {"one bit flipped at the end", [&] { flipBit(name.c_str(), size - 1, 7); }},
            {"taken from another dictionary",
             [&] {
                 fs::remove(dir / name);
                 fs::copy_file(other / name, dir / name);
             }},
            {"missing", [&] { fs::remove(dir / name); }},
        };
        for (const auto& d : damages) {
            copyGood();
            d.damage();
            // A damage that leaves the file present and byte-identical proves nothing, so it is
            // skipped.
            if (ReadFileBytes(dir / name) == ReadFileBytes(good / name) && fs::exists(dir / name))
                continue;  // the prefix table 2 of both dictionaries may be alike
            // A refused load must name the file and leave no dictionary current and an empty
            // identity.
            EXPECT_EQ(LoadDictionary(dir.string(), true), -1) << name << " " << d.how;
            EXPECT_NE(DictionaryError().find(name), std::string::npos)
                << name << " " << d.how << ": " << DictionaryError();
            EXPECT_EQ(CurrentDictionary(), nullptr);
            EXPECT_EQ(DictionaryIdentity(), "");
        }
    }
    // The sound copy still loads, so the refusals came from the damage, not from the copying.
    copyGood();
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    FreeDictionary();
}

TEST(DictionaryProof, AManifestOfAnOlderLexovaIsRefusedWithTheRemedy) {
    const fs::path dir = testing::CompileTestDictionaryText(kLexicon, "proof-old");
    // A manifest of format 1 with counts but no checksums.
    WriteFileBytes(dir / kManifestFile,
                   "# Lexova dictionary\nformat-version: 1\nsource: x\nstem-records: 2\n"
                   "stem-entries: 3\ndelta-records: 1\ndelta-entries: 1\nprefix-rows-1: 1\n"
                   "prefix-rows-2: 0\n");
    // The error names the cause and the remedy, the command "lexova compile".
    EXPECT_EQ(LoadDictionary(dir.string(), true), -1);
    EXPECT_NE(DictionaryError().find("older Lexova"), std::string::npos) << DictionaryError();
    EXPECT_NE(DictionaryError().find("lexova compile"), std::string::npos) << DictionaryError();

    // The files can still be printed back as a lexicon, with the reason.
    std::ostringstream printed;
    std::vector<std::string> problems;
    std::string unproven;
    // Dumping still succeeds and reports in unproven why the set is unproven.
    EXPECT_TRUE(DumpDictionary(dir, printed, problems, &unproven)) << problems.size();
    EXPECT_NE(unproven.find("older Lexova"), std::string::npos) << unproven;
    EXPECT_NE(printed.str().find("стол м 1b"), std::string::npos) << printed.str();
}

TEST(DictionaryProof, TheIdentityFollowsTheFilesAndNothingElse) {
    const fs::path first = testing::CompileTestDictionaryText(kLexicon, "proof-id-1");
    ASSERT_EQ(LoadDictionary(first.string(), true), 0) << DictionaryError();
    const std::string identity = DictionaryIdentity();
    // The identity is 16 characters and is written in the manifest as "identity: " plus the value
    // and a newline.
    EXPECT_EQ(identity.size(), 16u);
    EXPECT_NE(ReadFileBytes(first / kManifestFile).find("identity: " + identity + "\n"),
              std::string::npos);

    // The same lexicon described otherwise: the same files, the same identity.
    const fs::path again = ScratchDir("proof-id-2");
    CompiledDictionary compiled;
    std::vector<std::string> errors;
    // Another file name and another source description; the identity stays the same because only
    // the written files decide it.
    ASSERT_TRUE(CompileLexicons({LexiconSource{"other-name.lex", kLexicon}}, "another source",
                                compiled, errors));
    std::string error;
    ASSERT_TRUE(WriteDictionaryFiles(compiled, again, error)) << error;
    ASSERT_EQ(LoadDictionary(again.string(), true), 0) << DictionaryError();
    EXPECT_EQ(DictionaryIdentity(), identity);

    // Another lexicon: another identity, shared by the threads that use it.
    const fs::path other = testing::CompileTestDictionaryText(kOtherLexicon, "proof-id-3");
    ASSERT_EQ(LoadDictionary(other.string(), true), 0) << DictionaryError();
    EXPECT_NE(DictionaryIdentity(), identity);
    const auto image = CurrentDictionary();
    std::string seen;
    // The worker attaches the same image and frees only its own attachment: after the join the
    // main thread still sees the same identity, and only its own FreeDictionary empties it.
    std::thread worker([&] {
        AttachDictionary(image);
        seen = DictionaryIdentity();
        FreeDictionary();
    });
    worker.join();
    EXPECT_EQ(seen, DictionaryIdentity());
    FreeDictionary();
    EXPECT_EQ(DictionaryIdentity(), "");
}

}  // namespace
}  // namespace lexova
