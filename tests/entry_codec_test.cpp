/*
 * Tests the entry codec, which writes and reads the byte form of dictionary entries. EncodeEntry
 * writes a four-byte head (mark code, type number, stress code, index byte), then the mark
 * characters, then each tag as an FF byte, the tag byte and its value. Marks and text tags are
 * written in code page 866, while the raw tags keep their bytes as they are. JoinEntries puts FF
 * FF between encoded entries. DecodePayload splits a payload on those separators and drops pieces
 * too short for a head, and DecodeEntry reads one piece back. The last test covers the one-byte
 * value of the name-kind tag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/entry_codec.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

// Takes unsigned literals so bytes above 0x7F can be written without casts.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

RawTag Tag(std::uint8_t tag, std::string_view value) { return RawTag{tag, std::string(value)}; }

// Compares every field. The ASSERT on the tag counts stops the loop before it indexes past the
// shorter vector.
void ExpectSameEntry(const RawEntry& a, const RawEntry& b) {
    EXPECT_EQ(a.markCode, b.markCode);
    EXPECT_EQ(a.typeNumber, b.typeNumber);
    EXPECT_EQ(a.stressCode, b.stressCode);
    EXPECT_EQ(a.indexByte, b.indexByte);
    EXPECT_EQ(a.marks, b.marks);
    ASSERT_EQ(a.tags.size(), b.tags.size());
    for (std::size_t i = 0; i < a.tags.size(); ++i) {
        EXPECT_EQ(a.tags[i].tag, b.tags[i].tag) << i;
        EXPECT_EQ(a.tags[i].value, b.tags[i].value) << i;
    }
}

TEST(EncodeEntry, LayoutInCodePage866) {
    RawEntry entry;
    entry.markCode = 3;
    entry.typeNumber = 1;
    entry.stressCode = 2;
    entry.indexByte = 7;
    entry.marks = {"*", std::string(W("Р"))};
    entry.tags = {Tag(entry_tag::kBaseText, W("яма")), Tag(entry_tag::kIndexByte2, "\x05"),
                  Tag(entry_tag::kShortScheme, "b")};
    // Each tag starts with its own 0xFF byte, so the tags follow the marks with nothing else
    // between them. The raw tags 254 and 253 are copied without conversion.
    EXPECT_EQ(EncodeEntry(entry),
              Bytes({3, 1, 2, 7, '*', 0x90,        // head, marks ("Р" is 866 0x90)
                     0xFF, 1, 0xEF, 0xAC, 0xA0,    // tag 1 "яма" in 866
                     0xFF, 254, 5,                 // tag 254, raw
                     0xFF, 253, 'b'}));            // tag 253, raw
}

TEST(EncodeEntry, WithoutTagsEndsAfterTheMarks) {
    RawEntry entry;
    entry.markCode = 8;
    entry.marks = {"@"};
    // The head fields left unset default to zero. With no tags, the encoding ends right after the
    // last mark, with no closing FF.
    EXPECT_EQ(EncodeEntry(entry), Bytes({8, 0, 0, 0, '@'}));
}

TEST(EntryCodec, TwinsRoundTrip) {
    std::vector<RawEntry> entries(3);
    entries[0].markCode = 12;
    entries[0].typeNumber = 7;
    entries[0].stressCode = 7;
    entries[0].marks = {"y", "@", "5"};
    entries[0].tags = {Tag(entry_tag::kBaseText, W("йти")), Tag(entry_tag::kCodeList, "zi;ipem"),
                       Tag(entry_tag::kRemark, W("(+д+) прим")),
                       Tag(entry_tag::kPrefixSetRow, "1023"), Tag(entry_tag::kStress2, "\x03"),
                       Tag(99, "x")};
    entries[1].markCode = 0;  // nothing but the head
    entries[2].markCode = 30;
    entries[2].typeNumber = 254;
    entries[2].stressCode = 13;
    entries[2].indexByte = 200;
    entries[2].marks = {"1", "2", "3", "4", "5", "6", "7", "8"};
    // Empty tag values and eight marks check that a tag byte with no value and more than six marks
    // both survive the round trip.
    entries[2].tags = {Tag(entry_tag::kShortScheme, ""), Tag(entry_tag::kIndexByte2, "")};

    std::vector<std::string> encoded;
    for (const auto& e : entries) encoded.push_back(EncodeEntry(e));
    const std::string payload = JoinEntries(encoded);
    // The separator goes only between entries, never before the first or after the last.
    EXPECT_EQ(payload, encoded[0] + "\xFF\xFF" + encoded[1] + "\xFF\xFF" + encoded[2]);

    const std::vector<RawEntry> decoded = DecodePayload(payload);
    ASSERT_EQ(decoded.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameEntry(decoded[i], entries[i]);
    }
    // All eight marks come back: keeping six is the reader's business.
    EXPECT_EQ(decoded[2].marks.size(), 8u);
}

// A piece needs at least four bytes to count as an entry. Shorter pieces, empty pieces from
// leading or trailing separators, and a lone trailing FF yield no entry.
TEST(DecodePayload, SeparatorsAndStubs) {
    const std::string a = Bytes({2, 1, 1, 0});
    const std::string b = Bytes({10, 1, 1, 0, '*'});
    const struct {
        const char* name;
        std::string payload;
        std::vector<std::uint8_t> markCodes;
    } cases[] = {
        {"empty", "", {}},
        {"one", a, {2}},
        {"trailing single FF ignored", b + "\xFF", {10}},
        {"trailing separator", a + "\xFF\xFF", {2}},
        {"two", a + "\xFF\xFF" + b, {2, 10}},
        {"short stub between skipped", a + "\xFF\xFF" + Bytes({5, 5}) + "\xFF\xFF" + b, {2, 10}},
        {"leading separator skipped", "\xFF\xFF" + b, {10}},
        {"only a stub", Bytes({1, 2, 3}), {}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> got;
        for (const auto& e : DecodePayload(c.payload)) got.push_back(e.markCode);
        EXPECT_EQ(got, c.markCodes) << c.name;
    }
}

TEST(DecodeEntry, FieldsAfterTheMarks) {
    RawEntry entry;
    // Three bytes cannot hold the head, so decoding fails, as it does for an empty string.
    EXPECT_FALSE(DecodeEntry(Bytes({1, 2, 3}), entry));
    EXPECT_FALSE(DecodeEntry("", entry));

    // Marks stop at the first FF; a trailing FF after the last field is dropped.
    ASSERT_TRUE(DecodeEntry(Bytes({1, 2, 3, 4, 0x85, 0xFF, 3, 0xAC, 0xFF}), entry));
    // The single mark byte is converted back from code page 866.
    EXPECT_EQ(entry.marks, std::vector<std::string>{std::string(W("Е"))});
    ASSERT_EQ(entry.tags.size(), 1u);
    // Tag byte 3 is the remark, a converted text tag.
    EXPECT_EQ(entry.tags[0].tag, entry_tag::kRemark);
    EXPECT_EQ(entry.tags[0].value, W("м"));

    // A tag byte with no value.
    ASSERT_TRUE(DecodeEntry(Bytes({1, 2, 3, 4, 0xFF, 253}), entry));
    EXPECT_TRUE(entry.marks.empty());
    ASSERT_EQ(entry.tags.size(), 1u);
    EXPECT_EQ(entry.tags[0].tag, 253);
    EXPECT_EQ(entry.tags[0].value, "");

    // Raw tags keep bytes that would change under conversion.
    ASSERT_TRUE(DecodeEntry(Bytes({1, 2, 3, 4, 0xFF, 252, 0xA0}), entry));
    // 0xA0 comes back unchanged because tag 252 is not converted.
    EXPECT_EQ(entry.tags[0].value, Bytes({0xA0}));
}

// Tag 249: the kind of proper name in the low bits, the high bit for a name
// written in capitals; any other value is a common word.
TEST(NameKindByte, KindAndCapitalsComeBack) {
    // Every kind from 1 below kNameKindCount, with and without capitals, must encode to exactly
    // one byte and decode to the same pair.
    for (std::uint8_t code = 1; code < kNameKindCount; ++code) {
        for (const bool capitals : {false, true}) {
            const auto kind = static_cast<NameKind>(code);
            const std::string value = NameKindByte(kind, capitals);
            ASSERT_EQ(value.size(), 1u);
            EXPECT_EQ(NameKindOfByte(value), kind) << int(code) << capitals;
            EXPECT_EQ(NameInCapitalsOfByte(value), capitals) << int(code) << capitals;
        }
    }
    // 0x85 is the high bit 0x80 for capitals plus Organisation's kind code in the low bits.
    EXPECT_EQ(NameKindByte(NameKind::Organisation, true), "\x85");
    // Each of these must read as a common word without capitals: empty or two-byte values, a zero
    // kind with or without the high bit, kind codes past the last kind, and bytes with the 0x40
    // bit set.
    const std::string others[] = {"", std::string(1, '\0'), "\x80", "\x06",
                                  "\x86", "\x45", "\xC5", "\x85\x85"};
    for (const std::string& value : others) {
        EXPECT_EQ(NameKindOfByte(value), NameKind::None) << ::testing::PrintToString(value);
        EXPECT_FALSE(NameInCapitalsOfByte(value)) << ::testing::PrintToString(value);
    }
}

}  // namespace
}  // namespace lexova
