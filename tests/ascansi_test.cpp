/*
 * Checks the byte mappings between code pages 1251 and 866 in both directions, the string
 * converters built on them, Russian lowercase folding, the all-digit test and the tokenizer's
 * character classes. Per-byte cases pin single mappings. The string tests show that the pointer
 * forms convert in place up to a zero byte and the short forms cut to a capacity first. A loop
 * over every byte checks that a trip to 866 and back keeps ASCII and the bytes from 0xC0 up.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/ascansi.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

// Builds a string from raw byte values, so a case can hold a zero byte in the middle or at the end
// without ending the literal.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

struct ByteCase {
    unsigned char in;
    unsigned char out;
};

TEST(AnsiToAsc, MapsRussianLettersAndLeavesOtherBytes) {
    const ByteCase cases[] = {
        {0xC0, 0x80},  // А
        {0xDF, 0x9F},  // Я
        {0xE0, 0xA0},  // а
        {0xEF, 0xAF},  // п
        {0xF0, 0xE0},  // р
        {0xFF, 0xEF},  // я
        {0xB8, 0xA5},  // ё becomes the 866 е
        {0xA8, 0xA8},  // Ё is left alone
        {0x41, 0x41}, {0x2D, 0x2D}, {0x7F, 0x7F}, {0x80, 0x80}, {0xBF, 0xBF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiToAscByte(c.in), c.out) << std::hex << int(c.in);
    }
    // The trailing zero lets the pointer form find the end: 0xB8 becomes 0xA5, 0xE6 falls in the
    // 0xE0..0xEF run and drops by 0x40 to 0xA6, and 0xA8 stays.
    std::string text = Bytes({0xB8, 0xE6, 0xA8, 0});
    // AnsiToAsc converts in place and returns the pointer it was given.
    EXPECT_EQ(AnsiToAsc(text.data()), text.data());
    EXPECT_EQ(text, Bytes({0xA5, 0xA6, 0xA8, 0}));
}

TEST(AscToAnsi, MapsRussianLettersAndLeavesOtherBytes) {
    const ByteCase cases[] = {
        {0x80, 0xC0}, {0x9F, 0xDF}, {0xA0, 0xE0}, {0xAF, 0xEF},
        {0xE0, 0xF0}, {0xEF, 0xFF},
        {0xF0, 0xF0},  // the 866 Ё reads as 1251 "р"
        {0xF1, 0xF1},  // the 866 ё reads as 1251 "с"
        {0xB0, 0xB0}, {0xDF, 0xDF}, {0xFF, 0xFF}, {0x30, 0x30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AscToAnsiByte(c.in), c.out) << std::hex << int(c.in);
    }
    std::string text = Bytes({0xAC, 0xAE, 0xF1, 0});
    // Converts in place up to the zero byte, so 0xF1 is still 0xF1 afterwards, as in the
    // single-byte table.
    AscToAnsi(text.data());
    EXPECT_EQ(text.substr(0, 2), W("мо"));
    EXPECT_EQ(static_cast<unsigned char>(text[2]), 0xF1);
}

TEST(AnsiToAsc, StopsAtTheZeroByte) {
    std::string text = std::string(W("аб")) + '\0' + std::string(W("в"));
    // The zero byte at index 2 ends the conversion, so the letter after it keeps its 1251 byte
    // 0xE2.
    AnsiToAsc(text.data());
    EXPECT_EQ(text, Bytes({0xA0, 0xA1, 0x00, 0xE2}));
}

TEST(CodePages, RoundTripKeepsAsciiAndLettersButFoldsYo) {
    // Bytes 0x80..0xBF are not required to come back, because several of them map to bytes shared
    // with letters; 0xB8 is checked on its own below.
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const unsigned char back = AscToAnsiByte(AnsiToAscByte(byte));
        if (b < 0x80 || b >= 0xC0) {
            EXPECT_EQ(back, byte) << b;
        }
    }
    EXPECT_EQ(AscToAnsiByte(AnsiToAscByte(0xB8)), 0xE5);  // ё comes back as е
}

TEST(ShortStringWrappers, ConvertEveryCharacterUpToCapacity) {
    // A string at full capacity is converted in full.
    std::string full(W("яблоко"));
    ShortAnsiToAsc(full, full.size());
    ShortAscToAnsi(full, full.size());
    EXPECT_EQ(full, W("яблоко"));

    // Longer text is cut to the capacity first.
    std::string longer(W("кошка"));
    // A capacity of 3 keeps only the first three letters before converting; 1251 0xF8 is in the
    // 0xF0..0xFF run and becomes 0xE8.
    ShortAnsiToAsc(longer, 3);
    EXPECT_EQ(longer, Bytes({0xAA, 0xAE, 0xE8}));

    // An empty string stays empty whatever the capacity.
    std::string empty;
    ShortAscToAnsi(empty, 10);
    EXPECT_TRUE(empty.empty());
}

TEST(LongAnsiToAsc, ConvertsUpToTheFirstZeroByte) {
    std::string text = std::string(W("я")) + '\0' + std::string(W("я"));
    // Although it takes a std::string, the long form stops at the first zero byte like the pointer
    // form: 0xFF becomes 0xEF and the trailing 0xFF is left.
    LongAnsiToAsc(text);
    EXPECT_EQ(text, Bytes({0xEF, 0x00, 0xFF}));
}

TEST(LowerRussian, FoldsCapitalsAndYo) {
    // Capitals move up by 0x20 (0xCB to 0xEB, 0xC0 to 0xE0), and Ё (0xA8) folds to 0xE5 rather
    // than to ё.
    std::string text = Bytes({0xA8, 0xCB, 0xCA, 0xC0});
    LowerRussian(text);
    EXPECT_EQ(text, Bytes({0xE5, 0xEB, 0xEA, 0xE0}));

    // Latin letters and the hyphen are not touched; only 1251 capitals and ё change.
    std::string mixed = std::string(W("ЯёQz-")) + "\xDF";
    LowerRussian(mixed);
    EXPECT_EQ(mixed, std::string(W("яеQz-я")));
}

TEST(IsAllDigits, TrueOnlyForRunsOfDigits) {
    const struct {
        const char* text;
        bool digits;
    } cases[] = {
        {"", true},     {"0", true},    {"0123456789", true}, {"12a", false},
        {"-1", false},  {"1,5", false}, {"1 2", false},       {"9-", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAllDigits(c.text), c.digits) << '"' << c.text << '"';
    EXPECT_FALSE(IsAllDigits(W("1я")));
}

TEST(CharacterClasses, MatchTheTokenizerSets) {
    int lower = 0, upper = 0, digits = 0, word = 0;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        lower += IsLowerLetter(byte);
        upper += IsUpperLetterOrHyphen(byte);
        digits += IsDigitChar(byte);
        word += IsWordChar(byte);
        EXPECT_EQ(IsWordChar(byte), IsLowerLetter(byte) || IsUpperLetterOrHyphen(byte) || IsDigitChar(byte));
    }
    // The three sets add up to 75 = 32 + 33 + 10, so together with the check in the loop they do
    // not overlap; the hyphen is the 33rd member of the upper set.
    EXPECT_EQ(lower, 32);
    EXPECT_EQ(upper, 33);
    EXPECT_EQ(digits, 10);
    EXPECT_EQ(word, 75);

    EXPECT_TRUE(IsUpperLetterOrHyphen('-'));
    EXPECT_TRUE(IsLowerLetter(static_cast<unsigned char>(Ch("а"))));
    EXPECT_TRUE(IsLowerLetter(static_cast<unsigned char>(Ch("я"))));
    EXPECT_TRUE(IsUpperLetterOrHyphen(static_cast<unsigned char>(Ch("Я"))));
    // Neither ё nor Ё, the apostrophe, Latin letters, punctuation nor space is a word character.
    for (unsigned char notWord : {static_cast<unsigned char>(0xB8), static_cast<unsigned char>(0xA8),
                                  static_cast<unsigned char>('\''), static_cast<unsigned char>('a'),
                                  static_cast<unsigned char>('Z'), static_cast<unsigned char>('.'),
                                  static_cast<unsigned char>(' ')}) {
        EXPECT_FALSE(IsWordChar(notWord)) << std::hex << int(notWord);
    }
}

}  // namespace
}  // namespace lexova
