// The lexicon line parser and its printing twin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/entry_codec.h"
#include "lexicon/lexicon.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// Converts a UTF-8 literal to the code-page-1251 bytes the parser stores. Expected keys and texts
// can then be compared byte for byte with what ParseLexiconLine produced.
std::string A(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// One tag the parsed entry should carry. Tags 1 to 3 hold texts written here in UTF-8 and are
// converted before comparing. Higher tags are compared as raw bytes, e.g. tag 250 "\x04" for the
// "ё" of "котёнок", four letters from the end.
struct ExpectedTag {
    int tag;
    std::string value;  // UTF-8 for texts; raw bytes for the others
};

// What one well-formed lexicon line must parse into. markCode is the position of the mark's
// spelling in the LexiconMarks table (ж is 0, м is 2, нсв is 9), stress is the code from the
// LexiconStress table (a is 1, b is 2), and indexByte is the value of byte=.
struct GoodLine {
    std::string line;
    std::string key;  // UTF-8
    int markCode;
    int type;
    int stress;
    int indexByte;
    std::vector<std::string> marks;  // UTF-8
    std::vector<ExpectedTag> tags;
};

// Lets gtest name a failing parameter by its source line instead of dumping the struct's bytes.
void PrintTo(const GoodLine& c, std::ostream* os) { *os << c.line; }

class ParseGoodLine : public ::testing::TestWithParam<GoodLine> {};

// Parses with an arbitrary line number, 7, and checks every field of the entry, including that the
// number is carried into the result.
TEST_P(ParseGoodLine, GivesKeyAndEntry) {
    const GoodLine& want = GetParam();
    LexiconLine line;
    LexiconError error;
    ASSERT_TRUE(ParseLexiconLine(want.line, 7, line, error)) << error.message;
    EXPECT_EQ(line.lineNumber, 7);
    EXPECT_EQ(Cp1251ToUtf8(line.key), want.key);
    EXPECT_EQ(line.entry.markCode, want.markCode);
    EXPECT_EQ(line.entry.typeNumber, want.type);
    EXPECT_EQ(line.entry.stressCode, want.stress);
    EXPECT_EQ(line.entry.indexByte, want.indexByte);
    // Each mark is stored as its own code-page-1251 string, so each is converted back to UTF-8
    // before comparing with the expectation.
    std::vector<std::string> marks;
    for (const auto& mark : line.entry.marks) marks.push_back(Cp1251ToUtf8(mark));
    EXPECT_EQ(marks, want.marks);
    // Asserted rather than expected, so the loop below never indexes past the parsed tags when the
    // counts differ.
    ASSERT_EQ(line.entry.tags.size(), want.tags.size());
    for (std::size_t i = 0; i < want.tags.size(); ++i) {
        EXPECT_EQ(line.entry.tags[i].tag, want.tags[i].tag) << "tag #" << i;
        // Tags 1, 2 and 3 (base=, codes= and remark= in the field cases below) hold text and so
        // are converted. Tags 249 to 254 hold bytes or ASCII and are compared exactly as written.
        bool text = want.tags[i].tag <= 3;
        EXPECT_EQ(line.entry.tags[i].value, text ? A(want.tags[i].value) : want.tags[i].value)
            << "tag " << want.tags[i].tag;
    }
}

// Exactly 40 letters, the longest key accepted; the same text with 41 letters is refused among the
// bad lines.
const std::string k40(40, 'z');

// Worked example: "трёхпалёвый" has eleven letters, with "ё" third and eighth from the start.
// Counted from the end these are places 9 and 4, stored in that order as tag 250 "\x09\x04", while
// the key folds both to "е". Likewise, in "красивый п 1a/c'" the second scheme c' has stress code
// 11, stored as tag 252 "\x0B".
INSTANTIATE_TEST_SUITE_P(
    Lexicon, ParseGoodLine,
    ::testing::Values(
        // Nouns: the final а я о е ь й comes off; a consonant stays.
        GoodLine{"стол м 1b", "стол", 2, 1, 2, 0, {}, {}},
        GoodLine{"кружок м 3*b", "кружок", 2, 3, 2, 0, {"*"}, {}},
        // "ё" in the lemma: folded in the key, its place from the lemma's end in tag 250.
        GoodLine{"котёнок мо 3*a marks=^", "котенок", 3, 3, 1, 0, {"*", "^"}, {{250, "\x04"}}},
        GoodLine{"сосна ж 1*d", "сосн", 0, 1, 4, 0, {"*"}, {}},
        GoodLine{"время с 8c marks=^", "врем", 11, 8, 3, 0, {"^"}, {}},
        GoodLine{"поле с 2c", "пол", 11, 2, 3, 0, {}, {}},
        GoodLine{"путь м 8b", "пут", 2, 8, 2, 0, {}, {}},
        GoodLine{"музей м 6c", "музе", 2, 6, 3, 0, {}, {}},
        GoodLine{"ЁЛКА ж 3*a", "елк", 0, 3, 1, 0, {"*"}, {{250, "\x04"}}},
        GoodLine{"трёхпалёвый п 1a", "трехпалев", 10, 1, 1, 0, {}, {{250, "\x09\x04"}}},
        // The lemma of a whole word is its base text; yo= gives the places outright.
        GoodLine{"детям мо 0 marks=[ base=ребёнок codes=md", "детям", 3, 0, 0, 0, {"["},
                 {{1, "ребенок"}, {2, "md"}, {250, "\x04"}}},
        GoodLine{"котёнок мо 3a marks=z^ stem=котят yo=4", "котят", 3, 3, 1, 0, {"z", "^"},
                 {{250, "\x04"}}},
        GoodLine{"котята мо 3a yo=4,12", "котят", 3, 3, 1, 0, {}, {{250, "\x04\x0C"}}},
        // A proper name: its kind as tag 249, between the texts and the "ё".
        GoodLine{"анна жо 1a name=Name", "анн", 1, 1, 1, 0, {}, {{249, "\x01"}}},
        GoodLine{"орёл м 1*b name=Geox", "орел", 2, 1, 2, 0, {"*"}, {{249, "\x04"}, {250, "\x02"}}},
        GoodLine{"оон ж 0 name=Orgn", "оон", 0, 0, 0, 0, {}, {{249, "\x05"}}},
        // A name written in capitals: the kind with the high bit.
        GoodLine{"оон ж 0 name=Orgn+Abbr", "оон", 0, 0, 0, 0, {}, {{249, "\x85"}}},
        GoodLine{"сша ж 0 name=Geox+Abbr", "сша", 0, 0, 0, 0, {}, {{249, "\x84"}}},
        GoodLine{"анне жо 0 marks=[ base=анна codes=ed name=Surn", "анне", 1, 0, 0, 0, {"["},
                 {{1, "анна"}, {2, "ed"}, {249, "\x02"}}},
        GoodLine{"сирота мо-жо 1d", "сирот", 5, 1, 4, 0, {}, {}},
        GoodLine{"чудовище со 4a", "чудовищ", 14, 4, 1, 0, {}, {}},
        // Adjectives and adjectival numerals lose ый, ий or ой.
        GoodLine{"красивый п 1a/c'", "красив", 10, 1, 1, 0, {}, {{252, "\x0B"}}},
        GoodLine{"синий п 2a", "син", 10, 2, 1, 0, {}, {}},
        GoodLine{"молодой п 1b/c''", "молод", 10, 1, 2, 0, {}, {{252, "\x0C"}}},
        GoodLine{"третий числ.-п 6a", "трет", 17, 6, 1, 0, {}, {}},
        GoodLine{"третий числ-п 6a", "трет", 17, 6, 1, 0, {}, {}},
        // Pronouns lose й or ь.
        GoodLine{"мой мс-п 6b", "мо", 7, 6, 2, 0, {}, {}},
        GoodLine{"весь мс-п 1b", "вес", 7, 1, 2, 0, {}, {}},
        GoodLine{"он мс 1a", "он", 6, 1, 1, 0, {}, {}},
        // Verbs: ся/сь (with the mark С), then ть, ти (with the mark И) or чь.
        GoodLine{"писать нсв 6c", "писа", 9, 6, 3, 0, {}, {}},
        GoodLine{"понять св 14c marks=1", "поня", 12, 14, 3, 0, {"1"}, {}},
        GoodLine{"вести нсв 7b remark=(+д+)", "вес", 9, 7, 2, 0, {"И"}, {{3, "(+д+)"}}},
        GoodLine{"лезть нсв 7a remark=(+з+)", "лез", 9, 7, 1, 0, {}, {{3, "(+з+)"}}},
        GoodLine{"печь нсв 8b remark=(+к+)", "пе", 9, 8, 2, 0, {}, {{3, "(+к+)"}}},
        GoodLine{"смеяться нсв 6a", "смея", 9, 6, 1, 0, {"С"}, {}},
        GoodLine{"нестись нсв 7b", "нес", 9, 7, 2, 0, {"И", "С"}, {}},
        GoodLine{"беречься нсв 8b", "бере", 9, 8, 2, 0, {"С"}, {}},
        GoodLine{"жениться св-нсв 4c marks=1С", "жени", 13, 4, 3, 0, {"1", "С"}, {}},
        GoodLine{"идти нсв 7b stem=ид marks=И", "ид", 9, 7, 2, 0, {"И"}, {}},
        // A reflexive verb with stem= still gets its mark.
        GoodLine{"идтись нсв 7b stem=ИД", "ид", 9, 7, 2, 0, {"И", "С"}, {}},
        GoodLine{"нестись нсв 7b marks=С", "нес", 9, 7, 2, 0, {"С", "И"}, {}},
        // Index 0: the lemma itself is the key, and nothing is added.
        GoodLine{"вдруг н 0", "вдруг", 8, 0, 0, 0, {}, {}},
        GoodLine{"смеяться н 0", "смеяться", 8, 0, 0, 0, {}, {}},
        GoodLine{"люди мо 0 marks=[ base=человек codes=mi", "люди", 3, 0, 0, 0, {"["},
                 {{1, "человек"}, {2, "mi"}}},
        GoodLine{"ножницы мн_неод 0", "ножницы", 22, 0, 0, 0, {}, {}},
        GoodLine{"то-то фраз. 0", "то-то", 23, 0, 0, 0, {}, {}},
        GoodLine{"лучше сравн. 0", "лучше", 24, 0, 0, 0, {}, {}},
        // Fields in any order; tags always 1, 2, 3, 250, 251, 252, 253, 254.
        GoodLine{"мост м 1b/d byte2=7 short=b row=005 byte=12 remark=ё codes=ei base=Ёж",
                 "мост", 2, 1, 2, 12, {},
                 {{1, "Еж"}, {2, "ei"}, {3, "е"}, {250, "\x02"}, {251, "5"}, {252, "\x04"},
                  {253, "b"}, {254, "\x07"}}},
        GoodLine{"ноль м 0 byte=0 byte2=0 row=0", "ноль", 2, 0, 0, 0, {},
                 {{251, "0"}, {254, std::string(1, '\0')}}},
        // Tabs, a trailing comment and a carriage return.
        GoodLine{"стол\tм\t\t1b   # a table\r", "стол", 2, 1, 2, 0, {}, {}},
        // Limits reached but not passed.
        GoodLine{k40 + " н 0", k40, 8, 0, 0, 0, {}, {}},
        GoodLine{"стол м 1b marks=12345 remark=" + std::string(25, 'r'), "стол", 2, 1, 2, 0,
                 {"1", "2", "3", "4", "5"}, {{3, std::string(25, 'r')}}},
        GoodLine{"стол м 1*b marks=12345", "стол", 2, 1, 2, 0, {"*", "1", "2", "3", "4", "5"},
                 {}},
        GoodLine{"стол м 1b codes=" + std::string(38, 'e') + ";x", "стол", 2, 1, 2, 0, {},
                 {{2, std::string(38, 'e') + ";x"}}}));

// A delta line's key is its first field lower-cased with "ё" folded, so "ШЁЛ" gives "шел".
// marks=y@5 is split into one mark per character. base= and codes= become the only two tags, base
// first; markCode 12 is "св" in the spelling table.
TEST(LexiconDelta, KeyIsTheFirstFieldLowerCased) {
    LexiconLine line;
    LexiconError error;
    ASSERT_TRUE(ParseLexiconLine("@delta ШЁЛ св 0 marks=y@5 base=йти codes=zi", 3, line, error))
        << error.message;
    EXPECT_EQ(line.kind, LexiconLineKind::Delta);
    EXPECT_EQ(Cp1251ToUtf8(line.key), "шел");
    EXPECT_EQ(line.entry.markCode, 12);
    EXPECT_EQ(line.entry.marks, (std::vector<std::string>{"y", "@", "5"}));
    ASSERT_EQ(line.entry.tags.size(), 2u);
    // The base text is stored in code page 1251, hence the conversion of the expected value.
    EXPECT_EQ(line.entry.tags[0].value, A("йти"));
    // A delta code list may fill all 40 characters when it has no ";".
    ASSERT_TRUE(ParseLexiconLine("@delta ш св 0 codes=" + std::string(40, 'e'), 4, line, error))
        << error.message;
}

// Each prefix class n becomes bit n of prefixBits, so classes 1, 2, 3, 8, 12 and 13 give the mask
// asserted below.
TEST(LexiconPrefixRows, ClassesBecomeBits) {
    LexiconLine line;
    LexiconError error;
    ASSERT_TRUE(ParseLexiconLine("@prefixes1 1 1,2,3,8,12,13", 1, line, error));
    EXPECT_EQ(line.kind, LexiconLineKind::PrefixRow);
    EXPECT_EQ(line.prefixTable, 1);
    EXPECT_EQ(line.prefixRow, 1);
    EXPECT_EQ(line.prefixBits, (1u << 1) | (1u << 2) | (1u << 3) | (1u << 8) | (1u << 12) |
                                   (1u << 13));
    // Several fields; the last row of table 2.
    ASSERT_TRUE(ParseLexiconLine("@prefixes2 511 0 24,23", 2, line, error));
    // The same LexiconLine is reused, so these exact comparisons also show that a second parse
    // overwrites table, row and bits and leaves no earlier bits behind.
    EXPECT_EQ(line.prefixTable, 2);
    EXPECT_EQ(line.prefixRow, 511);
    // Each field adds classes in any order. The field "0" sets bit 0 and "24,23" sets bits 23 and
    // 24, giving 1 + 2^23 + 2^24.
    EXPECT_EQ(line.prefixBits, 1u | (1u << 23) | (1u << 24));
}

// Empty text, whitespace only, comments at any indentation and a lone carriage return are all
// accepted and reported as Blank, not as errors.
TEST(LexiconBlankLines, CommentsAndBlanksGiveNothing) {
    for (std::string text : {"", "   \t ", "# a comment", "   # indented comment", "\r"}) {
        LexiconLine line;
        LexiconError error;
        ASSERT_TRUE(ParseLexiconLine(text, 1, line, error)) << "'" << text << "'";
        EXPECT_EQ(line.kind, LexiconLineKind::Blank) << "'" << text << "'";
    }
}

// A bad line and a piece of text its error message must contain. Matching a substring spares the
// cases the message's full wording.
struct BadLine {
    std::string line;
    std::string message;  // a part of the message
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }

class ParseBadLine : public ::testing::TestWithParam<BadLine> {};

// The parse must fail, and the error must carry the caller's line number, 12, with a message
// naming the problem.
TEST_P(ParseBadLine, NamesTheLineAndWhatToDo) {
    LexiconLine line;
    LexiconError error;
    EXPECT_FALSE(ParseLexiconLine(GetParam().line, 12, line, error));
    EXPECT_EQ(error.lineNumber, 12);
    EXPECT_NE(error.message.find(GetParam().message), std::string::npos)
        << "message: " << error.message;
}

// Limits are tested one past the accepted values: a 41-letter key, a 26-character remark and seven
// marks, against 40, 25 and six in the good-line cases. Marks the parser adds count too: "3*b"
// supplies "*" and "смеяться" supplies "С", so six written marks make seven. A delta code list
// with ";" is limited to 39 characters.
INSTANTIATE_TEST_SUITE_P(
    Lexicon, ParseBadLine,
    ::testing::Values(
        BadLine{"стол мм 1b", "unknown mark 'мм'; use one of ж, жо, м, мо,"},
        BadLine{"стол м 1x", "unknown stress scheme 'x'"},
        BadLine{"стол м 1e'", "unknown stress scheme 'e''"},
        BadLine{"стол м 1", "lacks its stress letter"},
        BadLine{"стол м b", "bad index 'b'; write 0 or TYPE[*]STRESS[/STRESS2]"},
        BadLine{"стол м 300b", "type number 300 is over 254"},
        BadLine{"стол м 1a/z", "unknown second stress scheme 'z'"},
        BadLine{"стол м", "an entry needs LEMMA MARK INDEX"},
        BadLine{"стол м 1b colour=red", "unknown field 'colour='; use one of marks=, stem="},
        BadLine{"стол м 1b marks", "'marks' is not a field; write NAME=VALUE"},
        BadLine{"стол м 1b marks=1 marks=2", "given twice"},
        BadLine{"стол м 1b base=", "base= has no value"},
        BadLine{"стол м 3*b marks=123456", "7 marks; it holds at most six"},
        BadLine{"смеяться нсв 6a marks=123456", "7 marks; it holds at most six"},
        BadLine{std::string(41, 'z') + " н 0", "has 41 letters; a key holds at most 40"},
        BadLine{"стол м 1b stem=" + std::string(41, 'z'), "a key holds at most 40"},
        BadLine{"стол м 1b base=" + std::string(41, 'b'), "a base text holds at most 40"},
        BadLine{"стол м 1b codes=" + std::string(41, 'e'), "a code list holds at most 40"},
        BadLine{"@delta ш св 0 codes=" + std::string(38, 'e') + ";x", "holds at most 39"},
        BadLine{"стол м 1b remark=" + std::string(26, 'r'), "a remark holds at most 25"},
        BadLine{"стол м 1b row=x", "row=x is not a prefix-set row"},
        BadLine{"стол м 1b row=99999999999", "is not a prefix-set row"},
        BadLine{"стол м 1b short=ab", "short=ab is not a scheme letter"},
        BadLine{"стол м 1b short=б", "short=б is not a scheme letter"},
        BadLine{"стол м 1b byte=255", "byte=255 is not a number from 0 to 254"},
        BadLine{"стол м 1b byte2=-1", "byte2=-1 is not a number from 0 to 254"},
        BadLine{"стол м 1b yo=0", "yo=0 is not a list of positions"},
        BadLine{"анна жо 1a name=name", "name=name is not a kind of proper name"},
        BadLine{"оон ж 0 name=Abbr", "name=Abbr is not a kind of proper name"},
        BadLine{"оон ж 0 name=Orgn+Abbr+Abbr", "name=Orgn+Abbr+Abbr is not a kind of proper name"},
        BadLine{"анна жо 1a name=Name name=Surn", "the field name= is given twice"},
        BadLine{"стол м 1b yo=4,", "yo=4, is not a list of positions"},
        BadLine{"стол м 1b yo=255", "yo=255 is not a list of positions"},
        BadLine{"стол м 1b yo=1,2,3,4,5,6,7,8,9", "9 letters \"ё\"; an entry records at most 8"},
        // A "-ти" verb gets its И, and И and С count among the six marks.
        BadLine{"нестись нсв 7b marks=12345", "7 marks; it holds at most six"},
        // Characters the dictionary files cannot carry.
        BadLine{"сто«л м 1b", "the key 'сто«л' holds '«' (U+00AB)"},
        BadLine{"стол€ м 1b", "holds '€' (U+20AC)"},
        BadLine{"стол м 1b marks=ё", "marks= 'ё' holds 'ё'"},
        BadLine{"стол м 1b base=a—b", "base= 'a—b' holds '—' (U+2014)"},
        BadLine{"стол\xC2\xA0x м 1b", "(U+00A0), which the dictionary files cannot carry"},
        BadLine{"中 н 0", "'中' (U+4E2D) has no code-page-1251 form"},
        BadLine{"стол м 1b base=a\x01", "control character U+0001"},
        BadLine{"стол м 1b base=\xFF", "not valid UTF-8"},
        BadLine{"ь м 1a", "the key derived from 'ь' is empty; give it with stem="},
        // Delta lines.
        BadLine{"@delta ш св 0 stem=ш", "stem= belongs to entries of the stem dictionary"},
        BadLine{"@delta ш св", "a delta line needs KEY MARK INDEX"},
        BadLine{"@delta ш фраз. 0", "the mark 'фраз.' exists only in the stem dictionary"},
        BadLine{"то-то мн_одуш 0", "the mark 'мн_одуш' exists only in the delta dictionary"},
        // Prefix rows.
        BadLine{"@prefix 1 1", "unknown directive '@prefix'; use @delta, @prefixes1 or @prefixes2"},
        BadLine{"@prefixes1 1024 1", "not a row of prefix table 1; write a row from 1 to 1023"},
        BadLine{"@prefixes2 512 1", "not a row of prefix table 2; write a row from 1 to 511"},
        BadLine{"@prefixes1 0 1", "row 0 accepts no prefix"},
        BadLine{"@prefixes1 5 25", "'25' is not a prefix class"},
        BadLine{"@prefixes1 5 1,,2", "'' is not a prefix class"},
        BadLine{"@prefixes1 5", "needs a row and its prefix classes"}));

// Spellings in code order, so the array index is the mark code. Every code from 0 to 24 is looked
// up in the stem dictionary (false) and, except 23, in the delta dictionary (true).
TEST(LexiconMarks, EverySpellingHasItsCode) {
    const char* stem[25] = {"ж",       "жо",     "м",      "мо",     "межд.",   "мо-жо",
                            "мс",      "мс-п",   "н",      "нсв",    "п",       "с",
                            "св",      "св-нсв", "со",     "част.",  "числ.",   "числ-п",
                            "предик.", "предл.", "союз",   "вводн.", "мн_неод", "фраз.",
                            "сравн."};
    for (int code = 0; code < 25; ++code) {
        EXPECT_EQ(LexiconMarkCode(A(stem[code]), false), code) << stem[code];
        // Code 23 is skipped for the delta dictionary because "фраз." is unknown there, as checked
        // below.
        if (code != 23) {
            EXPECT_EQ(LexiconMarkCode(A(stem[code]), true), code) << stem[code];
        }
    }
    // The two spellings of code 17 are one mark in both dictionaries; code 23
    // is "фраз." in the stem dictionary and "мн одуш" in the delta dictionary.
    EXPECT_EQ(LexiconMarkCode(A("числ.-п"), false), 17);
    EXPECT_EQ(LexiconMarkCode(A("числ.-п"), true), 17);
    EXPECT_EQ(LexiconMarkCode(A("мн_одуш"), true), 23);
    // A mark that belongs only to the other dictionary gives -1 rather than a code.
    EXPECT_EQ(LexiconMarkCode(A("мн_одуш"), false), -1);
    EXPECT_EQ(LexiconMarkCode(A("фраз."), true), -1);
    // Only the underscore spelling is a mark; "мн неод" with a blank is refused, though "мн_неод"
    // is code 22.
    EXPECT_EQ(LexiconMarkCode(A("мн неод"), false), -1);
    // LexiconMarkText gives the canonical spelling, "числ.-п" for 17. This is why "числ-п" is
    // printed back with the dot in the last print case.
    EXPECT_EQ(Cp1251ToUtf8(LexiconMarkText(17, true)), "числ.-п");
    EXPECT_EQ(Cp1251ToUtf8(LexiconMarkText(23, true)), "мн_одуш");
    // A code past the last spelling gives empty text rather than a mark.
    EXPECT_EQ(LexiconMarkText(25, false), "");
}

// The thirteen stress codes: plain letters a to f are 1 to 6, and the primed forms take 7 to 13.
TEST(LexiconStress, LettersWithPrimesAndTheirCodes) {
    const std::pair<const char*, int> table[] = {
        {"a", 1},   {"b", 2},   {"c", 3},  {"d", 4},   {"e", 5},    {"f", 6},    {"b'", 7},
        {"d'", 8},  {"f'", 9},  {"a'", 10}, {"c'", 11}, {"c''", 12}, {"f''", 13}};
    // Each letter must map to its code and back, so the two functions are inverses over the whole
    // table.
    for (const auto& [letter, code] : table) {
        EXPECT_EQ(StressCodeOf(letter), code) << letter;
        EXPECT_EQ(StressLetterOf(code), letter);
    }
    // Refused spellings: empty, letters past f, primes the table lacks, upper case, and the
    // Cyrillic "а". A turns that Cyrillic letter into a code-page byte unlike the Latin "a".
    for (const char* bad : {"", "g", "e'", "a''", "B", "b'''", "а"})
        EXPECT_EQ(StressCodeOf(A(bad)), -1) << bad;
    // Codes outside 1 to 13 give an empty letter.
    EXPECT_EQ(StressLetterOf(0), "");
    EXPECT_EQ(StressLetterOf(14), "");
}

// Lines are counted from 1, the line with the byte-order mark included. Both "\r\n" and "\n" end a
// line, and a last line without a break is still parsed.
TEST(LexiconText, NumbersLinesAndCollectsEveryError) {
    const std::string text =
        "\xEF\xBB\xBF# lexicon\r\n"  // 1: byte-order mark and comment
        "стол м 1b\r\n"              // 2
        "стол мм 1b\n"               // 3: error
        "\n"                         // 4
        "@prefixes1 0 1\n"           // 5: error
        "@delta ш св 0 codes=zi";    // 6, no final line break
    std::vector<LexiconLine> lines;
    std::vector<LexiconError> errors;
    // One bad line makes the whole parse fail, yet parsing goes on, so both errors are collected,
    // each with its own line number.
    EXPECT_FALSE(ParseLexicon(text, lines, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].lineNumber, 3);
    EXPECT_EQ(errors[1].lineNumber, 5);
    // Only entry and delta lines are kept; the comment line, the empty line and the two bad lines
    // add nothing to lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].lineNumber, 2);
    EXPECT_EQ(lines[0].kind, LexiconLineKind::Entry);
    // The unterminated delta line is the second kept line and keeps its own number, 6, not its
    // index among kept lines.
    EXPECT_EQ(lines[1].lineNumber, 6);
    EXPECT_EQ(lines[1].kind, LexiconLineKind::Delta);
}

// Printing: a parsed line printed back.
struct PrintCase {
    // The line fed to the parser.
    std::string input;
    // The canonical line FormatLexiconEntry must produce from the parsed key and entry, which may
    // differ from the input.
    std::string printed;
};

void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.input; }

class PrintParsedLine : public ::testing::TestWithParam<PrintCase> {};

// A round trip: the parsed kind, key and entry are printed again. The print must succeed and match
// exactly; on failure its problem text is streamed into the message.
TEST_P(PrintParsedLine, GivesTheLexiconLine) {
    LexiconLine line;
    LexiconError error;
    ASSERT_TRUE(ParseLexiconLine(GetParam().input, 1, line, error)) << error.message;
    std::string printed;
    std::string problem;
    EXPECT_TRUE(FormatLexiconEntry(line.kind, line.key, line.entry, printed, problem)) << problem;
    EXPECT_EQ(printed, GetParam().printed);
}

// Printing rebuilds the lemma by adding the class's ending to the key, so the key "сосн" prints as
// "сосна". Marks the parser added are written out, as "вести" gains marks=И. A "*" in the first
// mark slot moves into the index ("1*a"). Field order and numbers are canonical, so "row=005"
// prints as "row=5", and an alternate stem prints under its key with its "ё" places as yo=.
INSTANTIATE_TEST_SUITE_P(
    Lexicon, PrintParsedLine,
    ::testing::Values(
        // The key with the nominative or infinitive ending of its class.
        PrintCase{"стол м 1b", "стол м 1b"},
        PrintCase{"конь мо 2b", "конь мо 2b"},
        PrintCase{"музей м 6c", "музей м 6c"},
        PrintCase{"сосна ж 1*d", "сосна ж 1*d"},
        PrintCase{"тень ж 8b'", "тень ж 8b'"},
        PrintCase{"линия ж 7a", "линия ж 7a"},
        PrintCase{"окно с 1*d", "окно с 1*d"},
        PrintCase{"жилище с 4a", "жилище с 4a"},
        PrintCase{"здание с 7a", "здание с 7a"},
        PrintCase{"время с 8c marks=^", "время с 8c marks=^"},
        PrintCase{"котёнок мо 3*a marks=^", "котёнок мо 3*a marks=^"},
        PrintCase{"детям мо 0 marks=[ base=ребёнок codes=md",
                  "детям мо 0 marks=[ base=ребёнок codes=md"},
        // An alternate stem's printed lemma is its key: the places go to yo=.
        PrintCase{"котёнок мо 3a marks=z^ stem=котят", "котят мо 3a marks=z^ yo=4"},
        PrintCase{"орёл м 1*b name=Geox", "орёл м 1*b name=Geox"},
        PrintCase{"оон ж 0 name=Orgn+Abbr", "оон ж 0 name=Orgn+Abbr"},
        PrintCase{"котёнок мо 3a marks=z^ stem=котят name=Name",
                  "котят мо 3a marks=z^ yo=4 name=Name"},
        PrintCase{"красивый п 1a/c'", "красивый п 1a/c'"},
        PrintCase{"синий п 2a", "синий п 2a"},
        PrintCase{"молодой п 1b", "молодой п 1b"},
        PrintCase{"большой п 4b", "большой п 4b"},
        PrintCase{"мой мс-п 6b", "мой мс-п 6b"},
        PrintCase{"писать нсв 6c", "писать нсв 6c"},
        PrintCase{"вести нсв 7b remark=(+д+)", "вести нсв 7b marks=И remark=(+д+)"},
        PrintCase{"лезть нсв 7a remark=(+з+)", "лезть нсв 7a remark=(+з+)"},
        PrintCase{"печь нсв 8b remark=(+к+)", "печь нсв 8b remark=(+к+)"},
        PrintCase{"смеяться нсв 6a", "смеяться нсв 6a marks=С"},
        PrintCase{"нестись нсв 7b", "нестись нсв 7b marks=ИС"},
        PrintCase{"вдруг н 0", "вдруг н 0"},
        // A key that no lemma of its class derives gets stem=.
        PrintCase{"папа мо 1a stem=папа", "папа мо 1a stem=папа"},
        // Index 0: the key is the lemma.
        PrintCase{"каша ж 0", "каша ж 0"},
        // "*" prints in the index only from the first slot.
        PrintCase{"стол м 1a marks=*", "стол м 1*a"},
        PrintCase{"кофе м 0 marks=@*", "кофе м 0 marks=@*"},
        // Fields in the order of the format's table, numbers canonical.
        PrintCase{"мост м 1b/d byte2=7 short=b row=005 byte=12 codes=ei base=x remark=y",
                  "мост м 1b/d remark=y row=5 base=x codes=ei short=b byte=12 byte2=7"},
        PrintCase{"@delta ш св 0 marks=y@5 base=йти codes=zi",
                  "@delta ш св 0 marks=y@5 base=йти codes=zi"},
        PrintCase{"@delta тр числ-п 6a", "@delta тр числ.-п 6a"}));

// Entries the lexicon cannot write exactly.
TEST(LexiconPrint, RefusesWhatALineCannotHold) {
    // Builds an entry with only mark, type and stress set; each case below then breaks one rule.
    auto entry = [](std::uint8_t mark, std::uint8_t type, std::uint8_t stress) {
        RawEntry e;
        e.markCode = mark;
        e.typeNumber = type;
        e.stressCode = stress;
        return e;
    };
    struct Case {
        const char* what;
        std::string key;
        RawEntry entry;
    };
    std::vector<Case> cases;
    // 30 lies beyond the 25 mark spellings, so there is no text to print for it.
    cases.push_back({"mark code 30", A("стол"), entry(30, 1, 2)});
    // 14 lies beyond the 13 stress letters.
    cases.push_back({"stress code 14", A("стол"), entry(2, 1, 14)});
    // A nonzero type needs a stress letter; in every accepted line only index 0 goes with stress
    // 0.
    cases.push_back({"type with stress code 0", A("стол"), entry(2, 5, 0)});
    {
        RawEntry e = entry(2, 1, 2);
        // Tag 7 has no field of the line format to print it.
        e.tags.push_back(RawTag{7, "x"});
        cases.push_back({"unknown tag", A("стол"), e});
    }
    {
        RawEntry e = entry(2, 1, 2);
        // Tags must be strictly ascending, the order the parser produces; 3 before 1, and a
        // repeated 1 below, are both refused.
        e.tags.push_back(RawTag{3, "r"});
        e.tags.push_back(RawTag{1, "b"});
        cases.push_back({"tags out of order", A("стол"), e});
    }
    {
        RawEntry e = entry(2, 1, 2);
        e.tags.push_back(RawTag{1, "b"});
        e.tags.push_back(RawTag{1, "c"});
        cases.push_back({"a tag twice", A("стол"), e});
    }
    {
        RawEntry e = entry(2, 1, 2);
        // A mark is written as one character of marks=, so a blank would split the line's fields.
        e.marks = {" "};
        cases.push_back({"a blank mark", A("стол"), e});
    }
    {
        RawEntry e = entry(2, 1, 2);
        // "#" starts a comment in the lexicon, so a text holding it could not be read back.
        e.tags.push_back(RawTag{1, "a#b"});
        cases.push_back({"a comment sign in a text", A("стол"), e});
    }
    {
        RawEntry e = entry(2, 1, 2);
        // Seven marks exceed the six an entry holds.
        e.marks = {"1", "2", "3", "4", "5", "6", "7"};
        cases.push_back({"seven marks", A("стол"), e});
    }
    {
        RawEntry e = entry(2, 1, 2);
        // Tag 253 is printed as short=, which needs a scheme letter.
        e.tags.push_back(RawTag{253, ""});
        cases.push_back({"an empty short scheme", A("стол"), e});
    }
    // In the parse cases, tag 249 is one byte of 1, 2, 4 or 5, with 0x80 added for Abbr. These
    // values are empty, too long, kind 6, the high bit alone, kind 6 with the high bit, and a byte
    // with other bits set.
    for (const char* value : {"", "\x06", "\x01\x01", "\x80", "\x86", "\x45"}) {
        RawEntry e = entry(2, 1, 2);
        e.tags.push_back(RawTag{249, value});
        cases.push_back({"a name kind out of range", A("стол"), e});
    }
    {
        // Tag 252 is the second stress scheme, and with type 0 and stress 0 there is no "TYPE
        // STRESS" index to attach "/STRESS2" to.
        RawEntry e = entry(2, 1, 0);
        e.typeNumber = 0;
        e.tags.push_back(RawTag{252, "\x02"});
        cases.push_back({"a second scheme without inflection", A("стол"), e});
    }
    // The printed key must parse back to itself. A capital would be lower-cased, a blank splits
    // fields, a leading "@" reads as a directive, and an empty key leaves no first field.
    cases.push_back({"a key in capitals", A("Стол"), entry(2, 1, 2)});
    cases.push_back({"a key with a blank", A("по том"), entry(8, 0, 0)});
    cases.push_back({"a key that looks like a directive", "@x", entry(8, 0, 0)});
    cases.push_back({"an empty key", "", entry(8, 0, 0)});
    // Each case must be refused and must say why; whatever was printed is shown when a case is
    // wrongly accepted.
    for (const auto& c : cases) {
        std::string printed;
        std::string problem;
        EXPECT_FALSE(FormatLexiconEntry(LexiconLineKind::Entry, c.key, c.entry, printed, problem))
            << c.what << ": printed " << printed;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

// Set bits are listed as class numbers in ascending order, bit 0 being class 0, so 1 | 1<<24
// prints "0,24". The table number picks the directive name.
TEST(LexiconPrint, PrefixRowListsItsClasses) {
    EXPECT_EQ(FormatPrefixRow(1, 5, 1u | (1u << 24)), "@prefixes1 5 0,24");
    EXPECT_EQ(FormatPrefixRow(2, 511, 1u << 23), "@prefixes2 511 23");
}

}  // namespace
}  // namespace lexova
