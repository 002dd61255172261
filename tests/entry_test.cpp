/*
 * Tests how dictionary entries are decoded into the global CurrentEntry record and how an entry is
 * chosen from a delta dictionary. DecodeStressCode and StemMarkAndClass turn head bytes into
 * scheme letters, a mark text, a paradigm class and animacy. ParseStemEntry takes the next
 * decodable entry from CurrentEntry.pendingEntries, fills the record from it and leaves the rest
 * pending. FormCode and CodeListHas build a reading's form code and look for it in a code list.
 * FindDeltaEntry uses them to pick the delta entry that fits a reading. CurrentEntry and
 * Segmentation are shared globals, so each case resets them before it runs.
 */
#include "dictionary/entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "dictionary/manifest.h"
#include "lexicon/dictionary_writer.h"
#include "tests/support/test_paths.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Makes an owning copy of a view, for initialising vectors and arrays of std::string.
std::string S(std::string_view text) { return std::string(text); }

// The current entry as the stem look-up leaves it before decoding.
void ResetEntry() {
    CurrentEntry = CurrentEntryRecord{};
    // Only stress codes 1 to 3 overwrite the short scheme, so "z" shows which calls left it alone.
    CurrentEntry.shortScheme = "z";
}

// Codes 1 to 6 give the same letter for both schemes. Codes 7 to 13 give a detailed letter from g
// to m and a base letter from a to f. Code 0 and every code outside 1 to 13, negative ones
// included, give a blank.
TEST(DecodeStressCode, Table) {
    const struct {
        int code;
        const char* base;
        const char* detailed;
        const char* shortScheme;  // after decoding, from "z"
    } cases[] = {
        {0, " ", " ", "z"},  {1, "a", "a", "a"},  {2, "b", "b", "b"},  {3, "c", "c", "c"},
        {4, "d", "d", "z"},  {5, "e", "e", "z"},  {6, "f", "f", "z"},  {7, "b", "g", "z"},
        {8, "d", "h", "z"},  {9, "f", "i", "z"},  {10, "a", "j", "z"}, {11, "c", "k", "z"},
        {12, "c", "l", "z"}, {13, "f", "m", "z"}, {14, " ", " ", "z"}, {255, " ", " ", "z"},
        {-1, " ", " ", "z"},
    };
    for (const auto& c : cases) {
        ResetEntry();
        std::string base = "old", detailed = "old";
        // Both strings start as "old", so each expected value proves the call replaced them.
        DecodeStressCode(c.code, base, 10, detailed, 1);
        EXPECT_EQ(base, c.base) << c.code;
        EXPECT_EQ(detailed, c.detailed) << c.code;
        EXPECT_EQ(CurrentEntry.shortScheme, c.shortScheme) << c.code;
    }
    // A capacity of 0 leaves nothing, not even the blank.
    std::string base = "x", detailed = "x";
    DecodeStressCode(0, base, 0, detailed, 0);
    EXPECT_EQ(base, "");
    EXPECT_EQ(detailed, "");
}

// Animacy starts at 7 so that cases which leave it alone can be told apart from those that set it.
// The class depends on the mark code, the type number and, for some codes, the stress scheme or
// the last letter of the work word. Codes past the table print "#" and the low five bits. For
// example, 35 = 32 + 3 prints "#3" and takes code 3's class and animacy for type 2. Code 25 prints
// "#25" and sets no class.
TEST(StemMarkAndClass, MarksClassesAndAnimacy) {
    const struct {
        int code;
        std::int32_t typeNumber;
        const char* stressScheme;
        std::string_view workWord;
        std::string_view mark;
        std::int32_t paradigmClass;
        std::uint8_t animate;  // from 7, which means "left alone"
    } cases[] = {
        {3, 1, "a", "", W("мо"), 1, 1},
        {2, 8, "b", "", W("м"), 8, 0},
        {0, 1, "a", "", W("ж"), 12, 0},
        {1, 2, "a", "", W("жо"), 13, 1},
        {5, 3, "a", "", W("мо-жо"), 15, 1},
        {0, 4, "a", "", W("ж"), 16, 0},
        {0, 5, "a", "", W("ж"), 17, 0},
        {0, 6, "a", "", W("ж"), 14, 0},
        {0, 7, "a", "", W("ж"), 18, 0},
        {0, 8, "a", W("ночь"), W("ж"), 20, 0},
        {0, 8, "a", W("мыш"), W("ж"), 21, 0},
        {0, 8, "a", W("ц"), W("ж"), 21, 0},
        {0, 8, "a", W("дочь"), W("ж"), 20, 0},
        {0, 8, "a", W("щ"), W("ж"), 21, 0},
        {0, 8, "a", W("ч"), W("ж"), 21, 0},
        {0, 8, "a", "", W("ж"), 20, 0},  // no word: no letter
        {0, 9, "a", "", W("ж"), 0, 0},
        {11, 1, "a", "", W("с"), 26, 0},
        {11, 3, "a", "", W("с"), 26, 0},
        {11, 2, "a", "", W("с"), 27, 0},
        {11, 4, "a", "", W("с"), 28, 0},
        {14, 5, "a", "", W("со"), 28, 1},
        {14, 6, "b", "", W("со"), 29, 1},
        {14, 6, "c", "", W("со"), 30, 1},
        {11, 7, "a", "", W("с"), 31, 0},
        {11, 8, "a", "", W("с"), 33, 0},
        {11, 9, "a", "", W("с"), 0, 0},
        {9, 14, "a", "", W("нсв"), 100, 7},
        {12, 1, "a", "", W("св"), 87, 7},
        {13, 16, "a", "", W("св-нсв"), 102, 7},
        {10, 1, "a", "", W("п"), 36, 7},
        {17, 4, "a", "", W("числ-п"), 39, 7},
        {6, 1, "a", "", W("мс"), 48, 7},
        {7, 2, "a", "", W("мс-п"), 48, 7},
        {4, 1, "a", "", W("межд."), 0, 7},
        {8, 1, "a", "", W("н"), 0, 7},
        {15, 1, "a", "", W("част."), 0, 7},
        {16, 1, "a", "", W("числ."), 0, 7},
        {18, 1, "a", "", W("предик."), 0, 7},
        {19, 1, "a", "", W("предл."), 0, 7},
        {20, 1, "a", "", W("союз"), 0, 7},
        {21, 1, "a", "", W("вводн."), 0, 7},
        {22, 1, "a", "", W("мн неод"), 0, 7},
        {23, 1, "a", "", W("фраз."), 0, 7},
        {24, 1, "a", "", W("сравн."), 0, 7},
        {3, 0, " ", "", W("мо"), 0, 7},    // type 0: no class, animacy left alone
        {25, 1, "a", "", "#25", 0, 7},
        {35, 2, "a", "", "#3", 2, 1},      // low five bits: masculine animate
        {44, 1, "a", "", "#12", 87, 7},    // low five bits: a verb
        {255, 1, "a", "", "#31", 0, 7},
    };
    for (const auto& c : cases) {
        ResetEntry();
        CurrentEntry.typeNumber = c.typeNumber;
        CurrentEntry.stressScheme = c.stressScheme;
        CurrentEntry.animate = 7;
        // Only the feminine type-8 cases read the work word: the listed letters give class 21, and
        // other endings or an empty word give 20.
        Segmentation.workWord = std::string(c.workWord);
        EXPECT_EQ(StemMarkAndClass(c.code), c.mark) << c.code << "/" << c.typeNumber;
        EXPECT_EQ(CurrentEntry.paradigmClass, c.paradigmClass) << c.code << "/" << c.typeNumber;
        EXPECT_EQ(CurrentEntry.animate, c.animate) << c.code << "/" << c.typeNumber;
    }
    // Clears the global so later tests do not see the last work word.
    Segmentation.workWord.clear();
}

TEST(DeltaMark, DiffersFromTheStemMarksAt17And23) {
    EXPECT_EQ(DeltaMark(17), W("числ.-п"));
    EXPECT_EQ(DeltaMark(23), W("мн одуш"));
    EXPECT_EQ(DeltaMark(9), W("нсв"));
    EXPECT_EQ(DeltaMark(0), W("ж"));
    // 56 & 31 = 24, so the text falls back to "#24".
    EXPECT_EQ(DeltaMark(56), "#24");
    // DeltaMark has no other effect.
    ResetEntry();
    CurrentEntry.typeNumber = 1;
    CurrentEntry.paradigmClass = 5;
    // Called only for its result, to show that paradigmClass stays at 5.
    DeltaMark(3);
    EXPECT_EQ(CurrentEntry.paradigmClass, 5);
}

// Equal strings match, and so do the two spellings of code 17 in either order. Nothing else
// matches.
TEST(SameMark, TheTwoSpellingsOfCode17AreOneMark) {
    EXPECT_TRUE(SameMark(W("числ-п"), W("числ.-п")));
    EXPECT_TRUE(SameMark(W("числ.-п"), W("числ-п")));
    EXPECT_TRUE(SameMark(W("нсв"), W("нсв")));
    EXPECT_FALSE(SameMark(W("св"), W("нсв")));
    EXPECT_FALSE(SameMark(W("числ."), W("числ-п")));
    EXPECT_FALSE(SameMark(W("п"), W("числ-п")));
}

// Builds a head, marks and tags. The index byte is left at its default.
RawEntry Entry(std::uint8_t markCode, std::uint8_t typeNumber, std::uint8_t stressCode,
               std::vector<std::string> marks = {}, std::vector<RawTag> tags = {}) {
    RawEntry entry;
    entry.markCode = markCode;
    entry.typeNumber = typeNumber;
    entry.stressCode = stressCode;
    entry.marks = std::move(marks);
    entry.tags = std::move(tags);
    return entry;
}

// Stress code 7 gives "b" and "g". Because 7 leaves the short scheme alone, the "c" comes only
// from the short-scheme tag. Tag 77 is unknown and changes nothing.
TEST(ParseStemEntry, HeadMarksAndTags) {
    ResetEntry();
    RawEntry entry = Entry(3, 1, 7, {"*", S(W("Р")), "1", "2", "3", "4", "5", "6"},
                           {{entry_tag::kBaseText, std::string(45, 'b')},
                            {entry_tag::kCodeList, "ei;mr"},
                            {entry_tag::kRemark, S(W("(+д+)"))},
                            {entry_tag::kPrefixSetRow, "17"},
                            {entry_tag::kStress2, "\x08"},
                            {entry_tag::kShortScheme, "c"},
                            {entry_tag::kIndexByte2, "\x09"},
                            {77, "ignored"}});
    entry.indexByte = 200;
    CurrentEntry.pendingEntries = EncodeEntry(entry);
    ParseStemEntry();
    const CurrentEntryRecord& e = CurrentEntry;
    EXPECT_EQ(e.mark, W("мо"));
    EXPECT_EQ(e.typeNumber, 1);
    EXPECT_EQ(e.stressScheme, "b");
    EXPECT_EQ(e.stressSchemeCode, "g");
    EXPECT_EQ(e.paradigmClass, 1);
    EXPECT_EQ(e.animate, 1);
    EXPECT_EQ(e.indexByte, 200);
    // Eight mark characters: the first six are kept.
    EXPECT_EQ(e.marks, (std::array<std::string, 6>{"*", S(W("Р")), "1", "2", "3", "4"}));
    // The 45-character base text is cut to 40.
    EXPECT_EQ(e.baseText, std::string(40, 'b'));
    EXPECT_EQ(e.codeList, "ei;mr");  // no ";" added in the stem dictionary
    EXPECT_EQ(e.remark, W("(+д+)"));
    EXPECT_EQ(e.prefixSetRow, 17);
    // The second-scheme byte 8 decodes through the same table as the main code, giving "d" and
    // "h".
    EXPECT_EQ(e.stressScheme2, "d");
    EXPECT_EQ(e.stressScheme2Code, "h");
    EXPECT_EQ(e.shortScheme, "c");
    EXPECT_EQ(e.indexByte2, 9);
    EXPECT_TRUE(e.pendingEntries.empty());
}

// Stress code 0 forces the type number and class to 0 and blanks both schemes, but the mark still
// follows mark code 2.
TEST(ParseStemEntry, StressCodeZeroMeansNoInflection) {
    ResetEntry();
    CurrentEntry.pendingEntries = EncodeEntry(Entry(2, 5, 0));
    ParseStemEntry();
    EXPECT_EQ(CurrentEntry.typeNumber, 0);
    EXPECT_EQ(CurrentEntry.stressScheme, " ");
    EXPECT_EQ(CurrentEntry.stressSchemeCode, " ");
    EXPECT_EQ(CurrentEntry.paradigmClass, 0);
    EXPECT_EQ(CurrentEntry.mark, W("м"));
}

// The row is read as decimal digits. Any other character, an empty value or a value too large for
// 32 bits gives 0. An empty second scheme is read as code 1, which also sets the short scheme to
// "a". The short scheme takes only the first byte of its value, and an empty value empties it.
TEST(ParseStemEntry, TagValues) {
    const struct {
        const char* name;
        RawTag tag;
        std::int32_t row;
        const char* scheme2;
        const char* scheme2Code;
        const char* shortScheme;
        std::int32_t indexByte2;
    } cases[] = {
        {"row", {entry_tag::kPrefixSetRow, "1023"}, 1023, "", "", "z", 0},
        {"row not a number", {entry_tag::kPrefixSetRow, "1x"}, 0, "", "", "z", 0},
        {"row empty", {entry_tag::kPrefixSetRow, ""}, 0, "", "", "z", 0},
        {"row too large", {entry_tag::kPrefixSetRow, "99999999999"}, 0, "", "", "z", 0},
        {"second scheme empty counts as code 1", {entry_tag::kStress2, ""}, 0, "a", "a", "a", 0},
        {"second scheme code 12", {entry_tag::kStress2, "\x0C"}, 0, "c", "l", "z", 0},
        {"second scheme unknown code", {entry_tag::kStress2, "\x30"}, 0, " ", " ", "z", 0},
        {"short scheme taken as it is", {entry_tag::kShortScheme, S(W("в"))}, 0, "", "", "\xE2", 0},
        {"short scheme empty", {entry_tag::kShortScheme, ""}, 0, "", "", "", 0},
        {"short scheme of two bytes", {entry_tag::kShortScheme, "ab"}, 0, "", "", "a", 0},
        {"index byte 2", {entry_tag::kIndexByte2, "\xF0"}, 0, "", "", "z", 240},
        {"index byte 2 empty", {entry_tag::kIndexByte2, ""}, 0, "", "", "z", 0},
    };
    for (const auto& c : cases) {
        ResetEntry();
        // 55 shows whether indexByte2 is written only when its own tag is present.
        CurrentEntry.indexByte2 = 55;
        CurrentEntry.pendingEntries = EncodeEntry(Entry(2, 1, 7, {}, {c.tag}));
        ParseStemEntry();
        EXPECT_EQ(CurrentEntry.prefixSetRow, c.row) << c.name;
        EXPECT_EQ(CurrentEntry.stressScheme2, c.scheme2) << c.name;
        EXPECT_EQ(CurrentEntry.stressScheme2Code, c.scheme2Code) << c.name;
        EXPECT_EQ(CurrentEntry.shortScheme, c.shortScheme) << c.name;
        EXPECT_EQ(CurrentEntry.indexByte2, c.tag.tag == entry_tag::kIndexByte2 ? c.indexByte2 : 55)
            << c.name;
    }
}

// Only main stress codes 1 to 3 set the short scheme. Every other code leaves "z".
TEST(ParseStemEntry, MainStressCodeSetsTheShortScheme) {
    const struct {
        std::uint8_t stressCode;
        const char* shortScheme;
    } cases[] = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "z"}, {7, "z"}, {0, "z"}};
    for (const auto& c : cases) {
        ResetEntry();
        CurrentEntry.pendingEntries = EncodeEntry(Entry(10, 1, c.stressCode));
        ParseStemEntry();
        EXPECT_EQ(CurrentEntry.shortScheme, c.shortScheme) << int(c.stressCode);
    }
}

// Each call decodes one entry and leaves everything after it pending, the stub and the trailing FF
// included.
TEST(ParseStemEntry, TakesEntriesOneByOneAndSkipsStubs) {
    const std::string first = EncodeEntry(Entry(2, 1, 1, {"*"}));
    const std::string second = EncodeEntry(Entry(11, 1, 1, {}, {{entry_tag::kRemark, "r"}}));
    ResetEntry();
    CurrentEntry.pendingEntries = JoinEntries({first, Bytes({9, 9}), second}) + "\xFF";
    ParseStemEntry();
    EXPECT_EQ(CurrentEntry.mark, W("м"));
    EXPECT_EQ(CurrentEntry.pendingEntries, JoinEntries({Bytes({9, 9}), second}) + "\xFF");

    // The stub is passed over; the trailing FF is no field.
    ResetEntry();
    CurrentEntry.pendingEntries = JoinEntries({Bytes({9, 9}), second}) + "\xFF";
    ParseStemEntry();
    EXPECT_EQ(CurrentEntry.mark, W("с"));
    EXPECT_EQ(CurrentEntry.remark, "r");
    EXPECT_TRUE(CurrentEntry.pendingEntries.empty());

    // Nothing but a stub: nothing is decoded, nothing is left.
    ResetEntry();
    CurrentEntry.pendingEntries = Bytes({3, 1, 1});
    ParseStemEntry();
    // With only a stub, typeNumber keeps its reset value of -1, which marks that nothing was
    // decoded.
    EXPECT_EQ(CurrentEntry.typeNumber, -1);
    EXPECT_EQ(CurrentEntry.mark, "");
    EXPECT_TRUE(CurrentEntry.pendingEntries.empty());

    // Nothing pending.
    ResetEntry();
    ParseStemEntry();
    EXPECT_EQ(CurrentEntry.typeNumber, -1);
}

// Fills features from index 0 in the given order. The remaining features keep their defaults.
AnalysisRecord Reading(std::uint8_t wordClass, std::initializer_list<std::uint8_t> features,
                       std::string_view stem = "") {
    AnalysisRecord record;
    record.wordClass = wordClass;
    std::size_t i = 0;
    for (std::uint8_t f : features) record.features[i++] = f;
    record.stem = std::string(stem);
    return record;
}

// 0xFF in a feature marks a category that does not apply. An imperative with person 3 drops the
// person ("pm" rather than "pm1"). The future code changes with the stem, and prepositions and
// adjectival numerals give an empty code.
TEST(FormCode, CodesOfReadings) {
    const struct {
        const char* name;
        AnalysisRecord reading;
        const char* code;
    } cases[] = {
        {"noun plural genitive", Reading(Noun, {1, 1, 0, 1}), "mr"},
        {"noun singular prepositional", Reading(Noun, {5, 0, 1, 1}), "ep"},
        {"noun singular instrumental", Reading(Noun, {4, 0}), "et"},
        {"noun singular accusative", Reading(Noun, {3, 0}), "ew"},
        {"past feminine singular", Reading(Verb, {0, 0, 0xFF, 0, 0, 1}), "ipej"},
        {"past neuter singular", Reading(Verb, {0, 0, 0xFF, 0, 0, 2}), "ipes"},
        {"past plural", Reading(Verb, {0, 1, 0xFF, 0, 0, 0xFF}), "ipm"},
        {"present first plural", Reading(Verb, {0, 1, 1, 0, 1, 1}), "inm1"},
        {"future third singular of бы", Reading(Verb, {0, 0, 0xFF, 0, 2, 3}, W("бы")), "ibe3"},
        {"future third singular of бык", Reading(Verb, {0, 0, 0xFF, 0, 2, 3}, W("бык")), "ine3"},
        {"imperative singular", Reading(Verb, {1, 0, 0xFF, 0, 0xFF, 2}), "pe2"},
        {"imperative first plural", Reading(Verb, {1, 1, 0xFF, 0, 0xFF, 1}), "pm1"},
        {"imperative with person 3", Reading(Verb, {1, 1, 0xFF, 0, 0xFF, 3}), "pm"},
        {"adjective singular nominative masculine", Reading(Adjective, {0, 0, 0, 0, 1}), "eim"},
        {"adjective plural dative", Reading(Adjective, {0, 2, 1, 0xFF, 1}), "md"},
        {"short neuter adjective", Reading(Adjective, {1, 0xFF, 0, 2}), "kes"},
        {"short plural adjective", Reading(Adjective, {1, 0xFF, 1, 0xFF}), "km"},
        {"comparative", Reading(Adjective, {2}), "s"},
        {"pronoun singular genitive: no gender", Reading(Pronoun, {0, 1, 0, 1}), "er"},
        {"pronoun short form read as full", Reading(Pronoun, {1, 4, 1}), "mt"},
        {"numeral", Reading(Numeral, {5, 2}), "md"},
        {"infinitive", Reading(Infinitive, {}), "zi"},
        {"gerund past", Reading(Participle, {1, 0}), "zdp"},
        {"gerund present", Reading(Participle, {1, 1}), "zdn"},
        {"active past participle", Reading(Participle, {0, 0, 0}), "zpd"},
        {"passive present participle", Reading(Participle, {0, 1, 1}), "zns"},
        {"preposition", Reading(Preposition, {}), ""},
        {"adjectival numeral", Reading(AdjectivalNumeral, {0, 0, 0, 0}), ""},
    };
    for (const auto& c : cases) {
        AnalysisRecord reading = c.reading;
        EXPECT_EQ(FormCode(reading), c.code) << c.name;
    }

    // The form byte of pronouns and numerals is set to 0 and stays so.
    AnalysisRecord pronoun = Reading(Pronoun, {1, 0, 0, 0});
    FormCode(pronoun);
    EXPECT_EQ(pronoun.features[0], 0);
    AnalysisRecord adjective = Reading(Adjective, {1, 0, 0, 0});
    FormCode(adjective);
    EXPECT_EQ(adjective.features[0], 1);
}

// Only the first occurrence of the code is judged, and its neighbours decide whether it counts. A
// match at the very start needs no ";". An empty list or an empty code never matches.
TEST(CodeListHas, FirstOccurrenceRules) {
    const struct {
        std::string_view list;
        std::string_view code;
        bool has;
    } cases[] = {
        {"ipm;ipej;", "ipej", true},   // ends before the final ";"
        {"ei;er;ed;", "er", true},
        {"ei;erx;ed;", "er", false},
        {"ipm;", "ip", true},          // at position 1 no ";" is needed
        {"ei;er;", "r", true},         // ends before the final ";"
        {"ei;er;ed;", "ed", true},
        {"ei;er;ed", "ed", false},     // at the very end with no ";" after it
        {"mr;mw", "mw", false},
        {"mr;mw;", "mw", true},
        {"ei", "ei", true},
        {"", "ei", false},
        {"ei;er;", "", false},
        {"ei;er;", "ew", false},
        {"xer;er;", "er", false},      // only the first occurrence counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeListHas(c.list, c.code), c.has) << c.list << " / " << c.code;
    }
}

// A delta dictionary in a scratch directory, loaded for the test.
class DeltaDictionary : public ::testing::Test {
protected:
    // Builds three delta records and writes an empty stem dictionary through the writer. It then
    // lays out the delta files by hand, writes empty prefix tables and a manifest, and loads the
    // directory. Each test therefore starts with a freshly loaded dictionary and the saved texts
    // below in CurrentEntry.
    void SetUp() override {
        std::vector<KeyedRecordOut> delta;
        // "ш": a perfective entry first, an imperfective one second.
        delta.push_back({S(W("ш")), JoinEntries({
            EncodeEntry(Entry(12, 7, 2, {"y", "1"},
                              {{entry_tag::kBaseText, S(W("йти"))}, {entry_tag::kCodeList, "zi"},
                               {entry_tag::kIndexByte2, "\x09"}})),
            EncodeEntry(Entry(9, 7, 2, {"y", "@", "5"},
                              {{entry_tag::kBaseText, S(W("идти"))}, {entry_tag::kCodeList, "zi"},
                               {entry_tag::kRemark, std::string(30, 'r')}})),
        })});
        // "шед": only an imperfective entry, and an adjective one for participles.
        delta.push_back({S(W("шед")), JoinEntries({
            EncodeEntry(Entry(9, 7, 2, {"y"}, {{entry_tag::kBaseText, S(W("идти"))}, {entry_tag::kCodeList, "zi"}})),
            EncodeEntry(Entry(10, 4, 1, {"y"}, {{entry_tag::kBaseText, S(W("шедший"))}, {entry_tag::kCodeList, "zpd"}})),
        })});
        // "шест": a numeral declined like an adjective, plural codes with ";".
        delta.push_back({S(W("шест")), JoinEntries({
            EncodeEntry(Entry(17, 1, 9, {"!"},
                              {{entry_tag::kBaseText, S(W("шесть"))}, {entry_tag::kCodeList, "mr;mw"},
                               {entry_tag::kStress2, "\x0B"}, {entry_tag::kShortScheme, "q"}})),
        })});
        std::string error, stemIndex, stemData, deltaIndex, deltaData;
        ASSERT_TRUE(WriteKeyedFile(DictionaryKind::Stem, {}, stemIndex, stemData, error)) << error;
        // Laid out here rather than by the writer, which keeps remarks to 25
        // characters: the reader takes longer ones.
        std::string plain;
        for (const KeyedRecordOut& record : delta) {
            // Each index entry is the record's 32-bit offset into the plain data, least
            // significant byte first.
            for (int shift = 0; shift < 32; shift += 8) {
                deltaIndex.push_back(static_cast<char>((plain.size() >> shift) & 0xFF));
            }
            std::string key = record.key;
            ShortAnsiToAsc(key, 40);
            // A record is the stored key, one FF byte, then the joined entries.
            plain += key + "\xFF" + record.payload;
        }
        // A final FF closes the data after the last record.
        plain += "\xFF";
        for (std::size_t p = 0; p < plain.size(); ++p) {
            // Only the data file is scrambled: byte p is XORed with ScrambleKey[p % 8]. The index
            // stays plain.
            deltaData.push_back(static_cast<char>(static_cast<unsigned char>(plain[p]) ^ ScrambleKey[p % 8]));
        }
        const fs::path dir = testing::ScratchDir("entry-delta");
        testing::WriteFileBytes(dir / kPrefixTable1File, EncodePrefixTable({}, 1024));
        testing::WriteFileBytes(dir / kPrefixTable2File, EncodePrefixTable({}, 512));
        testing::WriteFileBytes(dir / kStemIndexFile, stemIndex);
        testing::WriteFileBytes(dir / kStemDataFile, stemData);
        testing::WriteFileBytes(dir / kDeltaIndexFile, deltaIndex);
        testing::WriteFileBytes(dir / kDeltaDataFile, deltaData);
        std::string problem;
        // The manifest is written after all the files so it covers each of them. A non-zero result
        // from LoadDictionary is explained by DictionaryError.
        ASSERT_TRUE(WriteManifestOfFiles(dir, "test", problem)) << problem;
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();

        ResetEntry();
        // These markers show whether FindDeltaEntry restores the texts when it chooses nothing.
        CurrentEntry.baseText = "saved base";
        CurrentEntry.codeList = "saved codes";
        CurrentEntry.remark = "saved remark";
    }
    void TearDown() override {
        // Frees every reading made by MakeReading, then the loaded dictionary, so no test inherits
        // them.
        ReleaseAnalysisList(head_);
        FreeDictionary();
    }

    // A reading whose snapshot carries `mark` and `prefix`.
    AnalysisRecord& MakeReading(std::uint8_t wordClass, std::initializer_list<std::uint8_t> features,
                                std::string_view mark, std::string_view prefix = "") {
        // Each reading is pushed onto head_ so TearDown can release the whole list. Its snapshot
        // carries only the mark and prefix until FindDeltaEntry fills it.
        AnalysisRecord* record = NewAnalysisRecord();
        *record = Reading(wordClass, features);
        record->entry = new EntrySnapshot;
        record->entry->mark = std::string(mark);
        record->entry->prefix = std::string(prefix);
        record->next = head_;
        head_ = record;
        return *record;
    }

    AnalysisRecord* head_ = nullptr;
};

// The first entry of "ш" has mark code 12 and does not fit the imperfective mark, so the second
// entry (code 9) is taken. Stress code 2 gives "b" for both schemes. The snapshot cuts the remark
// to 25 characters while CurrentEntry keeps all 30. The entry has no second-scheme or short-scheme
// tag, so both are blank in the snapshot.
TEST_F(DeltaDictionary, TheSecondEntryMatchesAndGivesItsOwnFields) {
    AnalysisRecord& reading = MakeReading(Infinitive, {}, W("нсв"));
    EXPECT_EQ(FindDeltaEntry(W("ш"), reading), W("идти"));
    const EntrySnapshot& s = *reading.entry;
    EXPECT_EQ(s.marks, (std::array<std::string, 6>{"y", "@", "5", "", "", ""}));
    EXPECT_EQ(s.mark, W("нсв"));
    EXPECT_EQ(s.typeNumber, 7);
    EXPECT_EQ(s.stressScheme, "b");
    EXPECT_EQ(s.stressSchemeCode, "b");
    EXPECT_EQ(s.remark, std::string(25, 'r'));
    EXPECT_EQ(s.indexByte2, 9);  // set by the first entry, once for the whole record
    EXPECT_EQ(s.stressScheme2, " ");
    EXPECT_EQ(s.shortScheme, " ");
    EXPECT_EQ(CurrentEntry.marks, s.marks);
    EXPECT_EQ(CurrentEntry.mark, W("нсв"));
    EXPECT_EQ(CurrentEntry.remark, std::string(30, 'r'));
    EXPECT_EQ(CurrentEntry.baseText, W("идти"));
    EXPECT_EQ(CurrentEntry.indexByte2, 9);
}

TEST_F(DeltaDictionary, ThePerfectiveReadingTakesTheFirstEntry) {
    AnalysisRecord& reading = MakeReading(Infinitive, {}, W("св"));
    EXPECT_EQ(FindDeltaEntry(W("ш"), reading), W("йти"));
    // The "1" mark belongs only to the first entry.
    EXPECT_EQ(reading.entry->marks[1], "1");
}

TEST_F(DeltaDictionary, ChoiceRules) {
    const struct {
        const char* name;
        std::string_view stem;
        std::uint8_t wordClass;
        std::initializer_list<std::uint8_t> features;
        std::string_view mark;
        std::string_view prefix;
        std::string_view result;
    } cases[] = {
        {"perfective with a prefix takes an imperfective entry", W("шед"), Infinitive, {}, W("св"),
         W("при"), W("идти")},
        {"perfective without a prefix does not", W("шед"), Infinitive, {}, W("св"), "", ""},
        {"adjective entry for a verb's participle", W("шед"), Participle, {0, 0, 0}, W("нсв"), "",
         W("шедший")},
        {"adjective entry for a perfective participle", W("шед"), Participle, {0, 0, 0}, W("св-нсв"),
         "", W("шедший")},
        {"adjective entry not for an adjective reading", W("шед"), Adjective, {0, 0, 0, 0}, W("нсв"),
         "", ""},
        {"code not in the list", W("шед"), Infinitive, {}, W("м"), "", ""},
        {"the two spellings of one mark", W("шест"), Numeral, {0, 1}, W("числ-п"), "", W("шесть")},
        {"a delta code list gets its final ';'", W("шест"), Numeral, {0, 3}, W("числ-п"), "",
         W("шесть")},
        {"stem not in the delta dictionary", W("шо"), Infinitive, {}, W("нсв"), "", ""},
    };
    // An earlier case may have changed the texts, so the markers are set again before each case.
    for (const auto& c : cases) {
        CurrentEntry.baseText = "saved base";
        CurrentEntry.codeList = "saved codes";
        CurrentEntry.remark = "saved remark";
        AnalysisRecord& reading = MakeReading(c.wordClass, c.features, c.mark, c.prefix);
        EXPECT_EQ(FindDeltaEntry(c.stem, reading), c.result) << c.name;
        if (c.result.empty()) {
            // Nothing chosen: the texts are back, the snapshot is untouched.
            EXPECT_EQ(CurrentEntry.baseText, "saved base") << c.name;
            EXPECT_EQ(CurrentEntry.codeList, "saved codes") << c.name;
            EXPECT_EQ(CurrentEntry.remark, "saved remark") << c.name;
            EXPECT_EQ(reading.entry->mark, c.mark) << c.name;
        }
    }
}

// Stress code 9 gives "f" and "i", and the second-scheme byte 11 gives "c" and "k". The snapshot
// takes the delta spelling of mark 17. In the delta dictionary the code list gains a final ";",
// unlike in the stem dictionary.
TEST_F(DeltaDictionary, ChosenEntryWithSecondSchemeAndShortScheme) {
    AnalysisRecord& reading = MakeReading(Numeral, {0, 1}, W("числ-п"));
    ASSERT_EQ(FindDeltaEntry(W("шест"), reading), W("шесть"));
    const EntrySnapshot& s = *reading.entry;
    EXPECT_EQ(s.mark, W("числ.-п"));
    EXPECT_EQ(s.stressScheme, "f");
    EXPECT_EQ(s.stressSchemeCode, "i");
    EXPECT_EQ(s.stressScheme2, "c");
    EXPECT_EQ(s.stressScheme2Code, "k");
    EXPECT_EQ(s.shortScheme, "q");
    EXPECT_EQ(s.marks[0], "!");
    EXPECT_EQ(CurrentEntry.codeList, "mr;mw;");
    EXPECT_EQ(CurrentEntry.stressScheme, "f");
    EXPECT_EQ(CurrentEntry.shortScheme, "q");
}

// An unknown stem leaves the mark, the marks, the texts and the short scheme exactly as they were.
TEST_F(DeltaDictionary, NotFoundChangesNothing) {
    CurrentEntry.mark = W("м");
    CurrentEntry.marks[0] = "@";
    AnalysisRecord& reading = MakeReading(Infinitive, {}, W("нсв"));
    EXPECT_EQ(FindDeltaEntry(W("я"), reading), "");
    EXPECT_EQ(CurrentEntry.mark, W("м"));
    EXPECT_EQ(CurrentEntry.marks[0], "@");
    EXPECT_EQ(CurrentEntry.baseText, "saved base");
    EXPECT_EQ(CurrentEntry.shortScheme, "z");
}

}  // namespace
}  // namespace lexova
