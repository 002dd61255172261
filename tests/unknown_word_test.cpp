// Words the dictionary does not hold: ordinals with digits, suffixed
// adjectives and known nouns and adjectives behind a first element, read
// through the word analysis service as the corpus run calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "tests/support/test_dictionary.h"
#include "text/ascansi.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

namespace lexova {
namespace {

constexpr const char* kLexicon = R"(
пятый       п   1a
русский     п   3a
новый       п   1a
творчество  с   1a
угольный    п   1a
стол        м   1b
кот         мо  1b
делать      нсв 1a
)";

// The readings of a word (UTF-8) as the corpus run gets them; empty when the
// service finds none.
std::vector<std::string> Readings(const std::string& utf8) {
    const std::string source = Utf8ToCp1251(utf8);
    std::string word = source;
    LowerRussian(word);
    LongAnsiToAsc(word);
    ReadingsList readings;
    std::string resultText;
    std::vector<std::string> out;
    if (!DescribeWord(word, source, readings, resultText, false, 0)) return out;
    for (const auto& item : readings.Items()) out.push_back(Cp1251ToUtf8(item));
    return out;
}

class UnknownWords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto dir = testing::CompileTestDictionaryText(kLexicon, "unknown_word");
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    }
    static void TearDownTestSuite() { FreeDictionary(); }
};

TEST_F(UnknownWords, ValuesOfARuleNameTheRuleAndTheModelsEntry) {
    const WordReadings values = ReadingsOfToken(Utf8ToCp1251("жулебинского"), false, 0);
    ASSERT_TRUE(values.found);
    ASSERT_FALSE(values.readings.empty());
    std::vector<std::string> results;
    for (const WordReading& r : values.readings) {
        results.push_back(Cp1251ToUtf8(r.result));
        EXPECT_EQ(r.source, ReadingSource::UnknownWord);
        EXPECT_EQ(Cp1251ToUtf8(r.lemma), "жулебинский");
        EXPECT_EQ(r.wordClass, Adjective);
        EXPECT_EQ(Cp1251ToUtf8(r.mark), "п");  // the entry of русский
        EXPECT_EQ(r.result, r.lemma + " [" + r.wording + "]");
    }
    EXPECT_EQ(results, Readings("жулебинского"));
}

TEST_F(UnknownWords, ReadingsByRule) {
    struct Case {
        const char* word;
        std::vector<std::string> readings;
    };
    const std::vector<Case> cases = {
        // Ordinals: every form of пятый ending in the letters after the hyphen.
        {"1990-х", {"1990-й [Adj, Full, Acc, Pl, ]", "1990-й [Adj, Full, Gen, Pl, ]",
                    "1990-й [Adj, Full, Prep, Pl, ]"}},
        {"7-я", {"7-й [Adj, Full, Nom, Sg, Fem, ]"}},
        {"3-му", {"3-й [Adj, Full, Dat, Sg, Masc, ]", "3-й [Adj, Full, Dat, Sg, Neutr, ]"}},
        // Not ordinals: no letters, other letters, too many letters, no digits.
        {"24-11", {}},
        {"122-мм", {}},
        {"5-ти", {}},
        {"5-ого", {"5-й [Adj, Full, Acc, Sg, Masc, ]", "5-й [Adj, Full, Gen, Sg, Masc, ]",
                   "5-й [Adj, Full, Gen, Sg, Neutr, ]"}},
        {"5-тыми", {}},
        {"-х", {}},
        // "-ский" adjectives, also with an inner hyphen; the written case is
        // the corpus run's business, the lemma is lower-case.
        {"Жулебинская", {"жулебинский [Adj, Full, Nom, Sg, Fem, ]"}},
        {"греко-романскими", {"греко-романский [Adj, Full, Abl, Pl, ]"}},
        {"ского", {}},
        {"-ского", {}},
        {"пилонного", {"пилонный [Adj, Full, Acc, Sg, Masc, ]", "пилонный [Adj, Full, Gen, Sg, Masc, ]",
                       "пилонный [Adj, Full, Gen, Sg, Neutr, ]"}},
        {"квартовыми", {"квартовый [Adj, Full, Abl, Pl, ]"}},
        // An ending a noun in "-н" shares is left alone: пилоном, пилоной.
        {"пилоном", {}},
        {"пилоной", {}},
        // A first element before a noun or an adjective of the dictionary.
        {"кинотворчеством", {"кинотворчество [Noun, Abl, Sg, Neutr, Unanim, ]"}},
        {"пятиугольная", {"пятиугольный [Adj, Full, Nom, Sg, Fem, ]"}},
        {"подстола", {"подстол [Noun, Gen, Sg, Masc, Unanim, ]"}},
        // ...but not before a verb, nor before a rest shorter than four letters.
        {"киноделать", {}},
        {"мегакот", {}},
        // A known word is read from the dictionary alone.
        {"стола", {"стол [Noun, Gen, Sg, Masc, Unanim, ]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Readings(c.word), c.readings);
    }
}

// A Roman numeral stands for every form of the ordinal, the numeral as its
// lemma; what is not a numeral in capitals, or is a single letter, is left
// alone.
TEST_F(UnknownWords, RomanNumeralsAreOrdinals) {
    for (const char* numeral : {"II", "III", "IV", "IX", "XIV", "XIX", "XVIII", "XXI", "XL", "CCCXCIX"}) {
        SCOPED_TRACE(numeral);
        const std::vector<std::string> readings = Readings(numeral);
        const std::string prefix = std::string(numeral) + " [Adj, Full, ";
        for (const std::string& reading : readings) EXPECT_EQ(reading.rfind(prefix, 0), 0u) << reading;
        for (const char* form : {"Nom, Sg, Masc, ", "Prep, Sg, Masc, ", "Gen, Sg, Fem, ", "Nom, Pl, "})
            EXPECT_NE(std::find(readings.begin(), readings.end(), prefix + form + "]"), readings.end())
                << form;
    }
    for (const char* other : {"I", "X", "C", "IIII", "VX", "IC", "CD", "MIX", "xix", "Xi", "CCCC", "Linux"}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(Readings(other).empty());
    }
}

}  // namespace
}  // namespace lexova
