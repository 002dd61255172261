/*
 * Checks the conversions between code page 866, code page 1251 and UTF-8. It covers the
 * single-byte tables in both directions, DecodeLine, which turns a raw line into code page 1251
 * text with side lists, and EncodeText, which writes that text back in any format. For each
 * character the code page cannot hold, DecodeLine puts a placeholder byte in the text and keeps
 * the character's own bytes in `opaque`. Accents and soft hyphens inside words go into `marks`
 * with the text offset they precede. EncodeText takes `opaque` entries in order through an index
 * the caller holds, so one decoded line can be written out in pieces. GuessEncoding and
 * ReadsWrongly judge from the head of a text which format fits it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// Builds a string from raw byte values, so code-page input can be written as numbers instead of
// escapes.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Decodes a line from `format` and encodes it back into `target`.
std::string RoundTrip(TextFormat format, const std::string& raw, TextFormat target,
                      std::size_t* unmapped = nullptr) {
    DecodedLine line;
    DecodeLine(format, raw, line);
    std::string out;
    std::size_t next = 0;
    // EncodeText returns how many characters the target could not write. `next` starts at 0 and
    // moves past each opaque entry a placeholder takes, so after a whole line it must have reached
    // the end of the list.
    std::size_t missing = EncodeText(target, line.text, line.opaque, next, out);
    EXPECT_EQ(next, line.opaque.size()) << "every kept character is used once";
    if (unmapped != nullptr) *unmapped = missing;
    return out;
}

// The table pins bytes where the two code pages differ. 866 puts box drawing where 1251 puts
// letters, and 0x98, which has no character in 1251, decodes to U+FFFD.
TEST(SingleCharacters, CodePointsOfBothCodePages) {
    const struct {
        unsigned char byte;
        char32_t cp866;
        char32_t cp1251;
    } cases[] = {
        {0x41, U'A', U'A'},
        {0x80, U'А', U'Ђ'},
        {0xA0, U'а', U'\u00A0'},
        {0xAF, U'п', U'Ї'},
        {0xB0, U'░', U'°'},
        {0xB3, U'│', U'і'},
        {0xC4, U'─', U'Д'},
        {0xC9, U'╔', U'Й'},
        {0xDB, U'█', U'Ы'},
        {0xE0, U'р', U'а'},
        {0xEF, U'я', U'п'},
        {0xF0, U'Ё', U'р'},
        {0xF1, U'ё', U'с'},
        {0xFC, U'№', U'ь'},
        {0xFF, U'\u00A0', U'я'},
        {0xB8, U'╕', U'ё'},
        {0xA8, U'и', U'Ё'},
        {0xB9, U'╣', U'№'},
        {0x96, U'Ц', U'–'},
        {0x98, U'Ш', U'\uFFFD'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp866ToUnicode(c.byte), c.cp866) << std::hex << int(c.byte);
        EXPECT_EQ(Cp1251ToUnicode(c.byte), c.cp1251) << std::hex << int(c.byte);
    }
}

// Every byte must come back unchanged through Unicode. The 1251 byte 0x98 is skipped because it
// decodes to U+FFFD, and, as checked next, U+FFFD has no byte; a code point with no byte gives -1.
TEST(SingleCharacters, EveryByteComesBackThroughUnicode) {
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(UnicodeToCp866(Cp866ToUnicode(static_cast<unsigned char>(b))), b);
        if (b != 0x98) {
            EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(static_cast<unsigned char>(b))), b);
        }
    }
    EXPECT_EQ(UnicodeToCp1251(0xFFFD), -1);
    EXPECT_EQ(UnicodeToCp1251(U'╔'), -1);
    EXPECT_EQ(UnicodeToCp866(U'€'), -1);
    EXPECT_EQ(UnicodeToCp866(U'😀'), -1);
}

// ё, ж and Ё have 1251 bytes, but the 866 box corner 0xC9 does not. The corner therefore leaves
// one placeholder in the text and is kept in `opaque`.
TEST(DecodeLine, DosLettersYoAndBoxDrawing) {
    DecodedLine line;
    // "ёж" then "Ё" and a box corner.
    DecodeLine(TextFormat::Dos, Bytes({0xF1, 0xA6, 0x20, 0xF0, 0xC9}), line);
    EXPECT_EQ(line.text, std::string(W("ёж Ё")) + "\x98");
    ASSERT_EQ(line.opaque.size(), 1u);
    EXPECT_EQ(line.opaque[0], "╔");
}

// Each character beyond 1251, whether the 4-byte emoji or the 3-byte sum sign, leaves exactly one
// placeholder byte. `opaque` lists them in the order they appear.
TEST(DecodeLine, Utf8OutsideCodePageIsKeptOpaque) {
    DecodedLine line;
    DecodeLine(TextFormat::Utf8, "мир😀 ∑!", line);
    EXPECT_EQ(line.text, std::string(W("мир")) + "\x98 \x98!");
    EXPECT_EQ(line.opaque, (std::vector<std::string>{"😀", "∑"}));
}

// Offsets count bytes of the decoded text, where each letter is one byte. The accent after "сто"
// sits before offset 3. The soft hyphen after "вд" sits before offset 8, since "стоит " fills 0–5
// and "вд" fills 6–7. The accent after the blank has no word, so it becomes an opaque character
// instead.
TEST(DecodeLine, MarksInsideWordsAreKeptApart) {
    DecodedLine line;
    // An accent after a letter, a soft hyphen after a letter, and an accent
    // after a blank (no word to belong to).
    DecodeLine(TextFormat::Utf8, "сто\u0301ит вд\u00ADруг \u0301", line);
    EXPECT_EQ(line.text, std::string(W("стоит вдруг ")) + "\x98");
    EXPECT_EQ(line.opaque, (std::vector<std::string>{"\u0301"}));
    ASSERT_EQ(line.marks.size(), 2u);
    EXPECT_EQ(line.marks[0].at, 3u);
    EXPECT_EQ(line.marks[0].utf8, "\u0301");
    EXPECT_EQ(line.marks[1].at, 8u);
    EXPECT_EQ(line.marks[1].utf8, "\u00AD");
    // Code page 1251 has the soft hyphen.
    DecodeLine(TextFormat::Win, std::string(W("вд")) + "\xAD" + std::string(W("руг")) + " \xAD", line);
    EXPECT_EQ(line.text, std::string(W("вдруг ")) + "\xAD");
    ASSERT_EQ(line.marks.size(), 1u);
    EXPECT_EQ(line.marks[0].at, 2u);
    EXPECT_TRUE(line.opaque.empty());
}

TEST(Utf8WordToCp1251, LeavesOutTheMarksInsideTheWord) {
    // The count starts at 9 to show it is overwritten, not added to.
    std::size_t unmapped = 9;
    EXPECT_EQ(Utf8WordToCp1251("Сто\u0301ит", &unmapped), std::string(W("Стоит")));
    EXPECT_EQ(unmapped, 0u);
    // An accent with no letter before it is not dropped: like the sum sign, it becomes "?" and is
    // counted, which gives 2.
    EXPECT_EQ(Utf8WordToCp1251("\u0301a\u2211", &unmapped), "?a?");
    EXPECT_EQ(unmapped, 2u);
}

// One DecodedLine is reused across three calls. Each call must reset the text, the opaque list and
// the marks, otherwise the ∑ and the accent from earlier calls would still be there.
TEST(DecodeLine, ClearsWhatTheLineHeldBefore) {
    DecodedLine line;
    DecodeLine(TextFormat::Utf8, "∑", line);
    DecodeLine(TextFormat::Utf8, "ok\u0301", line);
    DecodeLine(TextFormat::Utf8, "ok", line);
    EXPECT_EQ(line.text, "ok");
    EXPECT_TRUE(line.opaque.empty());
    EXPECT_TRUE(line.marks.empty());
}

// Each byte that is not part of a valid sequence gets its own placeholder and its own opaque
// entry. That is why an overlong form, a surrogate and a code point above U+10FFFF count 2, 3 and
// 4 bad bytes, and why writing back to UTF-8 restores the input exactly.
TEST(DecodeLine, MalformedUtf8KeepsEachBadByte) {
    const struct {
        std::string raw;
        std::size_t badBytes;
    } cases[] = {
        {"\x80", 1},                          // stray continuation byte
        {"a\xD0", 1},                         // truncated at the end
        {"\xE2\x82x", 2},                     // truncated in the middle
        {"\xC0\xAF", 2},                      // overlong "/"
        {"\xED\xA0\x80", 3},                  // a surrogate
        {"\xF4\x90\x80\x80", 4},              // above U+10FFFF
        {"\xFF\xFE", 2},
    };
    for (const auto& c : cases) {
        DecodedLine line;
        DecodeLine(TextFormat::Utf8, c.raw, line);
        std::size_t placeholders = 0;
        // Counts the placeholder bytes in the decoded text; the count must equal the number of bad
        // bytes.
        for (char ch : line.text) placeholders += static_cast<unsigned char>(ch) == kOpaqueByte;
        EXPECT_EQ(placeholders, c.badBytes) << c.raw;
        EXPECT_EQ(line.opaque.size(), c.badBytes) << c.raw;
        EXPECT_EQ(RoundTrip(TextFormat::Utf8, c.raw, TextFormat::Utf8), c.raw);
    }
}

TEST(RoundTrips, EachFormatComesBackUnchanged) {
    std::string dos;
    // Bytes 1 through 255 in a single line; each must come back unchanged through its own format.
    for (int b = 1; b < 256; ++b) dos.push_back(static_cast<char>(b));
    EXPECT_EQ(RoundTrip(TextFormat::Dos, dos, TextFormat::Dos), dos);

    std::string win;
    for (int b = 1; b < 256; ++b) win.push_back(static_cast<char>(b));
    EXPECT_EQ(RoundTrip(TextFormat::Win, win, TextFormat::Win), win);

    const std::string utf8 = "Ёлка «ёж» — ∑ 😀 ║ café ½";
    EXPECT_EQ(RoundTrip(TextFormat::Utf8, utf8, TextFormat::Utf8), utf8);
}

TEST(RoundTrips, AcrossFormats) {
    // 866 box drawing survives into UTF-8 as its own character.
    EXPECT_EQ(RoundTrip(TextFormat::Dos, Bytes({0xF1, 0xCD, 0xB0}), TextFormat::Utf8), "ё═░");
    // UTF-8 Russian text with ё goes to 866 and 1251 letter for letter.
    EXPECT_EQ(RoundTrip(TextFormat::Utf8, "Ёж ёлка", TextFormat::Dos),
              Bytes({0xF0, 0xA6, 0x20, 0xF1, 0xAB, 0xAA, 0xA0}));
    EXPECT_EQ(RoundTrip(TextFormat::Utf8, "Ёж", TextFormat::Win), Bytes({0xA8, 0xE6}));
    // A character the target lacks is written as "?" and counted.
    std::size_t unmapped = 0;
    // Neither ∑ nor € has a byte in 866, so each becomes "?" and the count is 2. RoundTrip assigns
    // the count rather than adding to it, so the following checks start again from their own
    // totals.
    EXPECT_EQ(RoundTrip(TextFormat::Utf8, "a∑€b", TextFormat::Dos, &unmapped), "a??b");
    EXPECT_EQ(unmapped, 2u);
    EXPECT_EQ(RoundTrip(TextFormat::Dos, Bytes({0xC9, 0x41}), TextFormat::Win, &unmapped), "?A");
    EXPECT_EQ(unmapped, 1u);
    // A malformed UTF-8 byte has no form in 866.
    EXPECT_EQ(RoundTrip(TextFormat::Utf8, "\xC3", TextFormat::Dos, &unmapped), "?");
    EXPECT_EQ(unmapped, 1u);
}

// `next` carries over between calls, so the placeholder in the second call takes 😀. Once `next`
// equals opaque.size(), a placeholder is written as "?" and counted as unmapped.
TEST(EncodeText, PlaceholdersTakeKeptCharactersInOrderAcrossCalls) {
    const std::vector<std::string> opaque = {"∑", "😀"};
    std::size_t next = 0;
    std::string out;
    EncodeText(TextFormat::Utf8, "a\x98", opaque, next, out);
    EncodeText(TextFormat::Utf8, " \x98", opaque, next, out);
    EXPECT_EQ(out, "a∑ 😀");
    EXPECT_EQ(next, 2u);
    // With nothing left to take, the placeholder has no character behind it.
    std::string more;
    EXPECT_EQ(EncodeText(TextFormat::Utf8, "\x98", opaque, next, more), 1u);
    EXPECT_EQ(more, "?");
}

TEST(Utf8AndCp1251, WholeTexts) {
    EXPECT_EQ(Utf8ToCp1251("Ёж, «мир»"), std::string(W("Ёж, ")) + "\xAB" + std::string(W("мир")) + "\xBB");
    std::size_t unmapped = 99;
    // The literal is split after \xFF because a hex escape would otherwise also swallow the
    // following "b". The invalid byte and ∑ each become "?", giving 2.
    EXPECT_EQ(Utf8ToCp1251("a∑\xFF" "b", &unmapped), "a??b");
    EXPECT_EQ(unmapped, 2u);
    // Empty input gives empty output and resets the count to 0.
    EXPECT_EQ(Utf8ToCp1251("", &unmapped), "");
    EXPECT_EQ(unmapped, 0u);
    // 0x98 comes back as U+FFFD. That is why the full round trip below leaves out only that byte.
    EXPECT_EQ(Cp1251ToUtf8(std::string(W("ёЁя")) + "\x98\xB9"), "ёЁя\uFFFD№");
    std::string all;
    for (int b = 0; b < 256; ++b) {
        if (b != 0x98) all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

// A text in a code page, from UTF-32.
std::string InCodePage(std::u32string_view text, int (*toByte)(char32_t)) {
    std::string bytes;
    for (char32_t c : text) bytes.push_back(static_cast<char>(toByte(c)));
    return bytes;
}

// ASCII alone gives Unknown, since every format reads it alike. With complete=false, a sequence
// cut at the end of the head still counts as UTF-8; the same 3 bytes taken as a whole text are
// malformed. UTF-16 must be found both little-endian after its FF FE mark and big-endian with no
// mark.
TEST(GuessEncoding, MarksNulsValidUtf8AndTheFrequentLetters) {
    const std::u32string russian = U"Война и мир. Ещё раз о том, что было!\n";
    const std::string utf8 = "Война и мир. Ещё раз о том, что было!\n";
    std::string utf16le = "\xFF\xFE", utf16noMark;
    for (char32_t c : russian) {
        // Every character of the sample lies below U+10000, so each is one 16-bit unit split into
        // its low and high byte.
        utf16le += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        utf16noMark += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    }
    const struct {
        const char* what;
        std::string head;
        bool complete;
        LikelyEncoding likely;
    } cases[] = {
        {"ASCII only reads alike in every format", "plain text, 12 words\n", true,
         LikelyEncoding::Unknown},
        {"empty", "", true, LikelyEncoding::Unknown},
        {"UTF-8", utf8, true, LikelyEncoding::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, true, LikelyEncoding::Utf8},
        {"UTF-8 cut inside a character, not the whole text", utf8.substr(0, 3), false,
         LikelyEncoding::Utf8},
        {"the same as the whole text is malformed, and no code page explains it",
         utf8.substr(0, 3), true, LikelyEncoding::Unknown},
        {"UTF-16 with its mark", utf16le, true, LikelyEncoding::Utf16},
        {"UTF-16 without a mark", utf16noMark, true, LikelyEncoding::Utf16},
        {"code page 1251", InCodePage(russian, UnicodeToCp1251), true, LikelyEncoding::Cp1251},
        {"code page 866", InCodePage(russian, UnicodeToCp866), true, LikelyEncoding::Cp866},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuessEncoding(c.head, c.complete), c.likely) << c.what;
}

// In these pairs, a format reads wrongly only when the guess names a different encoding, and an
// Unknown guess does not count against Dos. FormatReading gives the format that reads a code-page
// guess.
TEST(GuessEncoding, WhatEachFormatMisreads) {
    EXPECT_TRUE(ReadsWrongly(LikelyEncoding::Utf16, TextFormat::Utf8));
    EXPECT_TRUE(ReadsWrongly(LikelyEncoding::Utf8, TextFormat::Dos));
    EXPECT_FALSE(ReadsWrongly(LikelyEncoding::Utf8, TextFormat::Utf8));
    EXPECT_TRUE(ReadsWrongly(LikelyEncoding::Cp866, TextFormat::Win));
    EXPECT_FALSE(ReadsWrongly(LikelyEncoding::Cp1251, TextFormat::Win));
    EXPECT_FALSE(ReadsWrongly(LikelyEncoding::Unknown, TextFormat::Dos));
    EXPECT_EQ(FormatReading(LikelyEncoding::Cp866), TextFormat::Dos);
    EXPECT_EQ(FormatReading(LikelyEncoding::Cp1251), TextFormat::Win);
}

}  // namespace
}  // namespace lexova
