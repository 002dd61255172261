// The word analysis service: result strings, their order and duplicates, the
// flat line, and the readings list's collation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "tests/support/test_dictionary.h"
#include "text/ascansi.h"
#include "text/text_codec.h"
#include "formats/token_readings.h"
#include "word/describe_word.h"

namespace lexova {
namespace {

constexpr const char* kLexicon = R"(
стол    м   1b
ёлка    ж   3*a
ключ    м   4b
ключ    м   4b
делать  нсв 1a
вдруг   н   0
анна    жо  1a  name=Name
слава   ж   1a
слава   ж   1a  name=Geox
ростов-на-дону м 0 name=Geox
оон     ж   0   name=Orgn+Abbr
ран     ж   0   name=Orgn+Abbr
ран     ж   0   name=Orgn
)";

std::vector<std::string> Utf8(const std::vector<std::string>& cp1251) {
    std::vector<std::string> out;
    for (const auto& s : cp1251) out.push_back(Cp1251ToUtf8(s));
    return out;
}

// The outputs of one DescribeWord call, in UTF-8.
struct Described {
    bool found = false;
    std::string word;        // the in/out word after the call
    std::string resultText;  // the flat line
    std::vector<std::string> readings;
};

// Describes a word as written (UTF-8): the service gets it lower-cased and in
// code page 866, and the written form as the source word.
Described Describe(const std::string& utf8Written, int style = 0, bool lemmaIsParticiple = false) {
    const std::string source = Utf8ToCp1251(utf8Written);
    std::string word = source;
    LowerRussian(word);
    LongAnsiToAsc(word);
    ReadingsList readings;
    std::string resultText;
    Described d;
    d.found = DescribeWord(word, source, readings, resultText, lemmaIsParticiple, style);
    d.word = Cp1251ToUtf8(word);
    d.resultText = Cp1251ToUtf8(resultText);
    d.readings = Utf8(readings.Items());
    return d;
}

class DescribeWordTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto dir = testing::CompileTestDictionaryText(kLexicon, "describe_word");
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    }
    static void TearDownTestSuite() { FreeDictionary(); }
};

TEST_F(DescribeWordTest, FlatLineIsTheWordAsWrittenThenTheSortedReadings) {
    struct Case {
        const char* written;
        int style;
        std::vector<std::string> readings;
    };
    const std::vector<Case> cases = {
        // One reading: a feminine inanimate noun in the nominative singular.
        {"Ёлка", 0, {"ёлка [Noun, Nom, Sg, Fem, Unanim, ]"}},
        // Case and "ё" of the written word stay; the readings are sorted.
        {"ЁЛКИ",
         0,
         {"ёлка [Noun, Acc, Pl, Fem, Unanim, ]", "ёлка [Noun, Gen, Sg, Fem, Unanim, ]",
          "ёлка [Noun, Nom, Pl, Fem, Unanim, ]"}},
        {"ёлки", 1, {"ёлка [вин.п.,мн.ч.,]", "ёлка [им.п.,мн.ч.,]", "ёлка [род.п.,ед.ч.,]"}},
        // Sorting ignores the case of "В", "И", "Р".
        {"ёлки",
         2,
         {"ёлка [Сущ., Вин. п., мн. ч., жен. р., неод., ]",
          "ёлка [Сущ., Им. п., мн. ч., жен. р., неод., ]",
          "ёлка [Сущ., Род. п., ед. ч., жен. р., неод., ]"}},
        {"стол",
         0,
         {"стол [Noun, Acc, Sg, Masc, Unanim, ]", "стол [Noun, Nom, Sg, Masc, Unanim, ]"}},
        {"Вдруг", 2, {"вдруг [Наречие, ]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " style " + std::to_string(c.style));
        Described d = Describe(c.written, c.style);
        ASSERT_TRUE(d.found);
        EXPECT_EQ(d.readings, c.readings);
        std::string line = c.written;
        for (const auto& r : c.readings) line += " " + r;
        EXPECT_EQ(d.word, line);              // no trailing blank
        EXPECT_EQ(d.resultText, line + " ");  // a trailing blank
    }
}

TEST_F(DescribeWordTest, ValuesAreTheReadingsOfTheFlatLineInItsOrder) {
    // Every written word of the table above and a few more, in all styles and
    // both lemma choices: the values give the flat line's strings in order.
    for (const char* written : {"Ёлка", "ЁЛКИ", "стол", "Вдруг", "ключом", "делающего"}) {
        for (int style = 0; style <= 2; ++style) {
            for (bool participle : {false, true}) {
                SCOPED_TRACE(std::string(written) + " style " + std::to_string(style));
                const Described d = Describe(written, style, participle);
                const WordReadings values =
                    ReadingsOfToken(Utf8ToCp1251(written), participle, style);
                ASSERT_TRUE(values.found);
                std::vector<std::string> results;
                for (const WordReading& r : values.readings) {
                    results.push_back(Cp1251ToUtf8(r.result));
                    EXPECT_EQ(r.result, r.lemma + " [" + r.wording + "]");
                    EXPECT_EQ(r.source, ReadingSource::Dictionary);
                }
                EXPECT_EQ(results, d.readings);
            }
        }
    }
}

TEST_F(DescribeWordTest, AValueCarriesClassFeaturesAndTheEntryMarks) {
    const WordReadings values = ReadingsOfToken(Utf8ToCp1251("ёлкой"), false, 0);
    ASSERT_TRUE(values.found);
    ASSERT_EQ(values.readings.size(), 1u);
    const WordReading& r = values.readings[0];
    EXPECT_EQ(Cp1251ToUtf8(r.lemma), "ёлка");  // the lemma keeps the entry's "ё"
    EXPECT_EQ(r.wordClass, Noun);
    EXPECT_EQ(r.features[0], features::kInstrumental);
    EXPECT_EQ(r.features[1], features::kSingular);
    EXPECT_EQ(Cp1251ToUtf8(r.mark), "ж");
    EXPECT_EQ(r.marks[0], "*");
    EXPECT_EQ(Cp1251ToUtf8(r.wording), "Noun, Abl, Sg, Fem, Unanim, ");

    EXPECT_FALSE(ReadingsOfToken(Utf8ToCp1251("бзык"), false, 0).found);
    EXPECT_TRUE(ReadingsOfToken(Utf8ToCp1251("бзык"), false, 0).readings.empty());
}

TEST_F(DescribeWordTest, EqualResultStringsAreListedOnce) {
    // Two homonym entries give the same lemma and features.
    Described d = Describe("ключом");
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.readings, std::vector<std::string>{"ключ [Noun, Abl, Sg, Masc, Unanim, ]"});
    EXPECT_EQ(d.resultText, "ключом ключ [Noun, Abl, Sg, Masc, Unanim, ] ");
}

// A proper name: the flat line is the one of a common noun; the formats
// give it as a proper noun with a capitalised lemma.
TEST_F(DescribeWordTest, ProperNamesAreCommonNounsInTheLineAndProperInTheFormats) {
    Described d = Describe("Анне");
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.resultText, "Анне анна [Noun, Dat, Sg, Fem, Anim, ] анна [Noun, Prep, Sg, Fem, Anim, ] ");

    struct Case {
        const char* token;
        NameKind kind;
        const char* lemma;  // as the formats give it
        const char* upos;
        const char* feats;
    };
    const Case cases[] = {
        {"Анной", NameKind::Given, "Анна", "PROPN", "Animacy=Anim|Case=Ins|Gender=Fem|NameType=Giv|Number=Sing"},
        {"анной", NameKind::Given, "Анна", "PROPN", "Animacy=Anim|Case=Ins|Gender=Fem|NameType=Giv|Number=Sing"},
        // A name and a common word that read alike: the common word's reading.
        {"Славой", NameKind::None, "слава", "NOUN", "Animacy=Inan|Case=Ins|Gender=Fem|Number=Sing"},
        {"Ростов-на-Дону", NameKind::Place, "Ростов-на-Дону", "PROPN", "NameType=Geo"},
        // A name written in capitals, however the token is written.
        {"ООН", NameKind::Organisation, "ООН", "PROPN", "NameType=Com"},
        {"Оон", NameKind::Organisation, "ООН", "PROPN", "NameType=Com"},
        // Two entries of one reading, only one in capitals: written as a name.
        {"РАН", NameKind::Organisation, "Ран", "PROPN", "NameType=Com"},
    };
    for (const Case& c : cases) {
        const WordReadings values = ReadingsOfToken(Utf8ToCp1251(c.token), false, 0);
        ASSERT_EQ(values.readings.size(), 1u) << c.token;
        EXPECT_EQ(values.readings[0].nameKind, c.kind) << c.token;
        const TokenReading shown = FormatReading(values.readings[0]);
        EXPECT_EQ(shown.lemma, c.lemma) << c.token;
        EXPECT_EQ(shown.upos, c.upos) << c.token;
        EXPECT_EQ(shown.feats, c.feats) << c.token;
    }
}

TEST(CapitalisedName, EachPartButTheLinkingWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"москва", "Москва"},           {"санкт-петербург", "Санкт-Петербург"},
        {"ростов-на-дону", "Ростов-на-Дону"}, {"рио-де-жанейро", "Рио-де-Жанейро"},
        {"ёлкин", "Ёлкин"},             {"на-", "На-"},
        {"-де-", "-де-"},               {"", ""},
        {"нью-йорк", "Нью-Йорк"},       {"de-la", "de-la"},
    };
    for (const auto& [lemma, name] : cases)
        EXPECT_EQ(Cp1251ToUtf8(CapitalisedName(Utf8ToCp1251(lemma))), name) << lemma;
}

TEST(NameLemma, InCapitalsEveryLetterElseAsAName) {
    const struct {
        const char* lemma;
        bool inCapitals;
        const char* written;
    } cases[] = {
        {"сша", true, "США"},          {"ссср", true, "СССР"},
        {"ёфр", true, "ЁФР"},          {"мгу-2", true, "МГУ-2"},
        {"ростов-на-дону", false, "Ростов-на-Дону"}, {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1251ToUtf8(NameLemma(Utf8ToCp1251(c.lemma), c.inCapitals)), c.written) << c.lemma;
}

TEST_F(DescribeWordTest, ParticipleLemmaFollowsTheSwitch) {
    EXPECT_EQ(Describe("делающего", 0, false).readings,
              (std::vector<std::string>{
                  "делать [Part, Active, Pres/Fut, Full, Acc, Sg, Masc, ]",
                  "делать [Part, Active, Pres/Fut, Full, Gen, Sg, Masc, ]",
                  "делать [Part, Active, Pres/Fut, Full, Gen, Sg, Neutr, ]",
              }));
    EXPECT_EQ(Describe("делающего", 0, true).readings,
              (std::vector<std::string>{
                  "делающий [Part, Active, Pres/Fut, Full, Acc, Sg, Masc, ]",
                  "делающий [Part, Active, Pres/Fut, Full, Gen, Sg, Masc, ]",
                  "делающий [Part, Active, Pres/Fut, Full, Gen, Sg, Neutr, ]",
              }));
}

TEST_F(DescribeWordTest, AWordWithoutReadingsChangesNothing) {
    // Unknown words that the rules for such words would read if the
    // dictionary held their model words (пятый, русский) or their rest.
    for (const char* unknown : {"бзык", "", "xyz", "1990-х", "жулебинского", "кинобзык"}) {
        SCOPED_TRACE(unknown);
        std::string word = Utf8ToCp1251(unknown);
        LongAnsiToAsc(word);
        const std::string before = word;
        ReadingsList readings;
        readings.Add("kept");
        std::string resultText = "kept";
        EXPECT_FALSE(DescribeWord(word, "Source", readings, resultText, false, 0));
        EXPECT_EQ(word, before);
        EXPECT_EQ(readings.Items(), std::vector<std::string>{"kept"});
        EXPECT_EQ(resultText, "kept");
    }
}

TEST_F(DescribeWordTest, TheReadingsListIsRefilledOnEverySuccess) {
    ReadingsList readings;
    std::string resultText;
    std::string word = Utf8ToCp1251("стол");
    LongAnsiToAsc(word);
    ASSERT_TRUE(DescribeWord(word, Utf8ToCp1251("стол"), readings, resultText, false, 0));
    word = Utf8ToCp1251("вдруг");
    LongAnsiToAsc(word);
    ASSERT_TRUE(DescribeWord(word, Utf8ToCp1251("вдруг"), readings, resultText, false, 0));
    EXPECT_EQ(Utf8(readings.Items()), std::vector<std::string>{"вдруг [Adv, ]"});
    EXPECT_EQ(Cp1251ToUtf8(resultText), "вдруг вдруг [Adv, ] ");
}

// The collation: А-Я as а-я, Ё and ё as е, then bytes; equal keys are duplicates.
TEST(ReadingsListTest, SortsByFoldedBytesAndDropsFoldedDuplicates) {
    struct Case {
        const char* what;
        std::vector<std::string> added;        // UTF-8, in this order
        std::vector<bool> accepted;            // Add's result for each
        std::vector<std::string> items;        // the list afterwards
    };
    const std::vector<Case> cases = {
        {"capitals sort with their small letters",
         {"в", "Б", "а", "Г"},
         {true, true, true, true},
         {"а", "Б", "в", "Г"}},
        {"a capital or ё makes no new string",
         {"ёлка [x]", "Елка [x]", "ЕЛКА [x]", "елка [x]"},
         {true, false, false, false},
         {"ёлка [x]"}},
        {"ё sorts as е, before ж", {"жук", "ёж", "дом"}, {true, true, true}, {"дом", "ёж", "жук"}},
        {"a shorter string first", {"стол [a]", "стол", "сто"}, {true, true, true},
         {"сто", "стол", "стол [a]"}},
        {"Latin letters are not folded; ASCII before Russian",
         {"b", "A", "a", "я"},
         {true, true, true, true},
         {"A", "a", "b", "я"}},
        {"the feature text decides between equal lemmas",
         {"стол [Noun, Nom, ]", "стол [Noun, Acc, ]", "стол [Noun, Nom, ]"},
         {true, true, false},
         {"стол [Noun, Acc, ]", "стол [Noun, Nom, ]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingsList list;
        std::vector<bool> accepted;
        for (const auto& text : c.added) accepted.push_back(list.Add(Utf8ToCp1251(text)));
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(Utf8(list.Items()), c.items);
    }
}

TEST(ReadingsListTest, ClearEmptiesTheList) {
    ReadingsList list;
    list.Add("a");
    list.Clear();
    EXPECT_TRUE(list.Items().empty());
    EXPECT_TRUE(list.Add("a"));
}

}  // namespace
}  // namespace lexova
