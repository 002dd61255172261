// Analysis of whole words against a small lexicon compiled at test time:
// the readings of a word in list order, with the stem and ending of each
// split, the word class, the features and the prefix that was split off.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analyse_word.h"
#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "tests/support/test_dictionary.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

constexpr std::uint8_t U = kUnsetFeature;
using Features = std::array<std::uint8_t, 9>;

struct Reading {
    std::string stem;
    std::string ending;
    std::uint8_t wordClass;
    Features features;
    std::string prefix;  // the snapshot's prefix

    bool operator==(const Reading&) const = default;
};

// Cyrillic in the messages is shown as hexadecimal code-page-1251 bytes.
std::string Show(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            static const char* digits = "0123456789abcdef";
            out += '\\';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const Reading& r) {
    out << '{' << Show(r.stem) << '+' << Show(r.ending) << " class " << int(r.wordClass) << " [";
    for (auto value : r.features) out << ' ' << (value == U ? std::string("-") : std::to_string(value));
    return out << " ] prefix " << Show(r.prefix) << '}';
}

Reading R(std::string_view stem, std::string_view ending, std::uint8_t wordClass, Features features,
          std::string_view prefix = {}) {
    return {std::string(stem), std::string(ending), wordClass, features, std::string(prefix)};
}

// Feature rows, named as in the grammar.
constexpr Features Nn(std::uint8_t c, std::uint8_t n, std::uint8_t g, std::uint8_t a) {
    return {c, n, g, a, U, U, U, U, U};
}
constexpr Features AdjFull(std::uint8_t c, std::uint8_t n, std::uint8_t g, std::uint8_t a) {
    return {0, c, n, g, a, U, U, U, U};
}
constexpr Features kUnchanging = {7, 7, U, U, U, U, U, U, U};
constexpr Features kInfinitive = {U, U, U, 0, U, U, U, U, U};

const char* const kLexicon = R"(
стол        м      1b
коса        ж      1d
косой       п      1b
гусь        мо     2b
диван       м      1a
кровать     ж      8a
правда      ж      1a
красивый    п      1a
какой       п      3b
научный     п      1a   marks=-
технический п      3a
читать      нсв    1a   row=1
умываться   нсв    1a
сделать     св     1a
давать      нсв    13b
получить    св     4c
чить        нсв    1a   row=2
лучить      нсв    1a   row=2
кто         мс     0
так         н      0
вдруг       н      0
больше      сравн. 0
из-за       предл. 0
люди        мо     0    marks=[ base=человек codes=mi
людей       мо     0    marks=[ base=человек codes=mr;mw
кофе        м      0    marks=[ codes=ei;er;ed;ew;et;ep;mi;mr
кого        мс     0    marks=[ base=кто codes=er;ew
вне         с      2c   stem=вне base=чужое
вне         предл. 0
@prefixes1 1 12
@prefixes1 2 8,9
)";

struct Case {
    std::string_view word;  // code page 1251
    std::vector<Reading> readings;
};

class Analysis : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = testing::CompileTestDictionaryText(kLexicon, "analysis").string(); }

    void SetUp() override { ASSERT_EQ(LoadDictionary(dir_, true), 0) << DictionaryError(); }
    void TearDown() override {
        ReleaseAnalysisList(head_);
        ClearCompoundTable();
        FreeDictionary();
    }

    // Analyses `word` (given in code page 1251, passed in code page 866 as the
    // service does) and returns its readings in list order.
    std::vector<Reading> Analyse(std::string_view word, bool* result = nullptr) {
        ReleaseAnalysisList(head_);
        std::string buffer(word);
        ShortAnsiToAsc(buffer, 255);
        const bool found = AnalyseWord(buffer, 255, head_);
        EXPECT_EQ(buffer, std::string(word)) << "the buffer gives the word back in code page 1251";
        if (result != nullptr) *result = found;
        std::vector<Reading> readings;
        for (const AnalysisRecord* r = head_; r != nullptr; r = r->next) {
            EXPECT_NE(r->entry, nullptr);
            readings.push_back({r->stem, r->ending, r->wordClass, r->features,
                                r->entry != nullptr ? r->entry->prefix : std::string("?")});
        }
        if (result == nullptr) {
            EXPECT_EQ(found, !readings.empty());
        }
        return readings;
    }

    void CheckCases(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "word " << Show(std::string(c.word)));
            EXPECT_EQ(Analyse(c.word), c.readings);
        }
    }

    static inline std::string dir_;
    AnalysisRecord* head_ = nullptr;
};

TEST_F(Analysis, InflectedNounsAdjectivesAndHomonyms) {
    const std::vector<Case> cases = {
        {W("стол"), {R(W("стол"), W(""), Noun, Nn(0, 0, 0, 1)), R(W("стол"), W(""), Noun, Nn(3, 0, 0, 1))}},
        {W("стола"), {R(W("стол"), W("а"), Noun, Nn(1, 0, 0, 1))}},
        {W("столом"), {R(W("стол"), W("ом"), Noun, Nn(4, 0, 0, 1))}},
        {W("столы"), {R(W("стол"), W("ы"), Noun, Nn(0, 1, 0, 1)), R(W("стол"), W("ы"), Noun, Nn(3, 1, 0, 1))}},
        // Animate: the accusative has the genitive's shape.
        {W("гуся"), {R(W("гус"), W("я"), Noun, Nn(1, 0, 0, 0)), R(W("гус"), W("я"), Noun, Nn(3, 0, 0, 0))}},
        // Feminine of type 8.
        {W("кровать"),
         {R(W("кроват"), W("ь"), Noun, Nn(0, 0, 1, 1)), R(W("кроват"), W("ь"), Noun, Nn(3, 0, 1, 1))}},
        // Two entries under one stem: the noun first, then the adjective, each in slot order.
        {W("косой"),
         {R(W("кос"), W("ой"), Noun, Nn(4, 0, 1, 1)),
          R(W("кос"), W("ой"), Adjective, AdjFull(1, 0, 1, 1)),
          R(W("кос"), W("ой"), Adjective, AdjFull(2, 0, 1, 1)),
          R(W("кос"), W("ой"), Adjective, AdjFull(4, 0, 1, 1)),
          R(W("кос"), W("ой"), Adjective, AdjFull(5, 0, 1, 1)),
          R(W("кос"), W("ой"), Adjective, AdjFull(0, 0, 0, 1)),
          R(W("кос"), W("ой"), Adjective, AdjFull(3, 0, 0, 1))}},
        // The instrumental in "ою" is the alternative form of "ой".
        {W("косою"),
         {R(W("кос"), W("ою"), Noun, Nn(4, 0, 1, 1)), R(W("кос"), W("ою"), Adjective, AdjFull(4, 0, 1, U))}},
        {W("красивая"), {R(W("красив"), W("ая"), Adjective, AdjFull(0, 0, 1, 1))}},
        {W("красивых"),
         {R(W("красив"), W("ых"), Adjective, AdjFull(1, 1, U, 1)),
          R(W("красив"), W("ых"), Adjective, AdjFull(5, 1, U, 1)),
          R(W("красив"), W("ых"), Adjective, AdjFull(3, 1, U, 0))}},
        // Not in the lexicon at all.
        {W("окно"), {}},
    };
    CheckCases(cases);
}

TEST_F(Analysis, VerbFormsParticiplesAndGerunds) {
    const std::vector<Case> cases = {
        {W("читаю"), {R(W("чита"), W("ю"), Verb, {0, 0, U, 0, 1, 1, U, U, U})}},
        {W("читаем"), {R(W("чита"), W("ем"), Verb, {0, 1, 1, 0, 1, 1, U, U, U})}},
        {W("читал"), {R(W("чита"), W("л"), Verb, {0, 0, U, 0, 0, 0, U, U, U})}},
        {W("читали"), {R(W("чита"), W("ли"), Verb, {0, 1, U, 0, 0, U, U, U, U})}},
        {W("читай"), {R(W("чита"), W("й"), Verb, {1, 0, U, 0, U, 2, U, U, U})}},
        {W("читать"), {R(W("чита"), W("ть"), Infinitive, kInfinitive)}},
        {W("давай"), {R(W("дава"), W("й"), Verb, {1, 0, U, 0, U, 2, U, U, U})}},
        // A present gerund from the nominal table.
        {W("читая"), {R(W("чита"), W("я"), Participle, {1, 1, 0, 0, U, 0, U, U, 0})}},
        // сделанн+ый finds nothing; without "нн" the verb сдела gives the past passive participle.
        {W("сделанный"),
         {R(W("сдела"), W("ый"), Participle, {0, 0, 1, 0, 0, 0, 0, 1, 0}),
          R(W("сдела"), W("ый"), Participle, {0, 0, 1, 0, 3, 0, 0, 1, 0})}},
        {W("сделавший"),
         {R(W("сдела"), W("ий"), Participle, {0, 0, 0, 0, 0, 0, 0, 1, 0}),
          R(W("сдела"), W("ий"), Participle, {0, 0, 0, 0, 3, 0, 0, 1, 0})}},
        // The past gerund: the stem without "в", the short form turned into a gerund.
        {W("сделав"), {R(W("сдела"), W(""), Participle, {1, 0, 0, 1, U, 0, 0, U, 0})}},
    };
    CheckCases(cases);
}

TEST_F(Analysis, PrefixesAndBoundaryMoves) {
    const std::vector<Case> cases = {
        // An allowed prefix (class 12 in row 1) makes the imperfective perfective.
        {W("прочитал"), {R(W("чита"), W("л"), Verb, {0, 0, U, 0, 0, 0, U, U, U}, W("про"))}},
        // A prefix whose class the entry's row lacks.
        {W("вычитал"), {}},
        // No prefix, then полу + чить, then the boundary moved: по + лучить.
        {W("получить"),
         {R(W("получи"), W("ть"), Infinitive, kInfinitive),
          R(W("чи"), W("ть"), Infinitive, kInfinitive, W("полу")),
          R(W("лучи"), W("ть"), Infinitive, kInfinitive, W("по"))}},
        // "не" is a prefix of adjectives.
        {W("некрасивый"),
         {R(W("красив"), W("ый"), Adjective, AdjFull(0, 0, 0, 1), W("не")),
          R(W("красив"), W("ый"), Adjective, AdjFull(3, 0, 0, 1), W("не"))}},
    };
    CheckCases(cases);
}

TEST_F(Analysis, ReflexiveForms) {
    const std::vector<Case> cases = {
        {W("умывается"), {R(W("умыва"), W("ет"), Verb, {0, 0, U, 1, 1, 3, U, U, U})}},
        {W("умывалась"), {R(W("умыва"), W("ла"), Verb, {0, 0, U, 1, 0, 1, U, U, U})}},
        // Without "ся" there is no reading: the whole form is tried as it stands.
        {W("гуся"), {R(W("гус"), W("я"), Noun, Nn(1, 0, 0, 0)), R(W("гус"), W("я"), Noun, Nn(3, 0, 0, 0))}},
        // A reflexive-only verb without its postfix.
        {W("умывает"), {}},
    };
    CheckCases(cases);
}

TEST_F(Analysis, NegatedForms) {
    // Nouns and adjectives carry "не" in their stem and count it in the index byte.
    auto readings = Analyse(W("неправда"));
    EXPECT_EQ(readings, (std::vector<Reading>{R(W("неправд"), W("а"), Noun, Nn(0, 0, 1, 1))}));
    ASSERT_NE(head_, nullptr);
    EXPECT_EQ(head_->entry->indexByte, 1);

    // Participles keep their stem and get "не" as second prefix.
    readings = Analyse(W("несделанный"));
    EXPECT_EQ(readings, (std::vector<Reading>{R(W("сдела"), W("ый"), Participle, {0, 0, 1, 0, 0, 0, 0, 1, 0}),
                                              R(W("сдела"), W("ый"), Participle, {0, 0, 1, 0, 3, 0, 0, 1, 0})}));
    for (const AnalysisRecord* r = head_; r != nullptr; r = r->next) EXPECT_EQ(r->entry->prefix2, W("не"));

    // Other readings are dropped, and with them the result.
    bool found = true;
    EXPECT_TRUE(Analyse(W("нечитал"), &found).empty());
    EXPECT_FALSE(found);

    // A hyphenated word gets no retry without "не".
    EXPECT_TRUE(Analyse(W("неправда-то"), &found).empty());
    EXPECT_FALSE(found);
}

TEST_F(Analysis, HyphenatedWordsAndParticles) {
    const std::vector<Case> cases = {
        {W("кто-то"), {R(W("кто"), W(""), Pronoun, kUnchanging)}},
        {W("так-таки"), {R(W("так"), W(""), Adverb, kUnchanging)}},
        {W("так-де"), {R(W("так"), W(""), Adverb, kUnchanging)}},
        {W("давай-ка"), {R(W("дава"), W("й"), Verb, {1, 0, U, 0, U, 2, U, U, U})}},
        {W("читаем-ка"), {R(W("чита"), W("ем"), Verb, {0, 1, 1, 0, 1, 1, U, U, U})}},
        // The head keeps its own hyphen and is analysed as a whole.
        {W("из-за-то"), {R(W("из-за"), W(""), Preposition, kUnchanging)}},
        // A hyphen at either end splits nothing.
        {W("стол-"), {}},
        {W("-стол"), {}},
    };
    CheckCases(cases);

    // "-нибудь" and "-либо" keep pronouns and the adjective какой.
    EXPECT_EQ(Analyse(W("кто-нибудь")), (std::vector<Reading>{R(W("кто"), W(""), Pronoun, kUnchanging)}));
    EXPECT_EQ(AnalysisEntry.particleTail, W("-нибудь"));
    EXPECT_EQ(Analyse(W("кто-либо")).size(), 1u);
    EXPECT_EQ(AnalysisEntry.particleTail, W("-либо"));
    const auto kakoi = Analyse(W("какой-нибудь"));
    ASSERT_EQ(kakoi.size(), 6u);
    for (const auto& r : kakoi) {
        EXPECT_EQ(r.stem, W("как"));
        EXPECT_EQ(r.ending, W("ой"));
    }
    EXPECT_EQ(AnalysisEntry.particleTail, W("-нибудь"));

    // Filtered down to nothing: no reading, no retry, no particle.
    bool found = true;
    EXPECT_TRUE(Analyse(W("стол-нибудь"), &found).empty());
    EXPECT_FALSE(found);
    EXPECT_EQ(AnalysisEntry.particleTail, "");
    EXPECT_TRUE(Analyse(W("читал-ка"), &found).empty());
    EXPECT_FALSE(found);
}

TEST_F(Analysis, CompoundsGiveTheReadingsOfTheirTail) {
    // An ordinary tail: its readings are the result, with the head in front
    // of their stems (the word is one compound); the head goes to the
    // compound table.
    EXPECT_EQ(Analyse(W("диван-кровать")),
              (std::vector<Reading>{R(W("диван-кроват"), W("ь"), Noun, Nn(0, 0, 1, 1)),
                                    R(W("диван-кроват"), W("ь"), Noun, Nn(3, 0, 1, 1))}));
    EXPECT_EQ(AnalysisEntry.compoundTable.text, W("диван"));
    int headReadings = 0;
    for (const AnalysisRecord* r = AnalysisEntry.compoundTable.list; r != nullptr; r = r->next) {
        EXPECT_EQ(r->stem, W("диван"));
        ++headReadings;
    }
    EXPECT_EQ(headReadings, 2);

    // The next word empties the table and frees what it held (a leak shows under AddressSanitizer).
    Analyse(W("стол"));
    EXPECT_EQ(AnalysisEntry.compoundTable.list, nullptr);
    EXPECT_EQ(AnalysisEntry.compoundTable.text, "");

    // A head that is only a short neuter adjective of a compound: the tail's stems carry it.
    EXPECT_EQ(Analyse(W("научно-технический")),
              (std::vector<Reading>{R(W("научно-техническ"), W("ий"), Adjective, AdjFull(0, 0, 0, 1)),
                                    R(W("научно-техническ"), W("ий"), Adjective, AdjFull(3, 0, 0, 1))}));
}

TEST_F(Analysis, WholeWordReadings) {
    const std::vector<Case> cases = {
        {W("вдруг"), {R(W("вдруг"), W(""), Adverb, kUnchanging)}},
        // The code list gives the features, the base text the stem.
        {W("люди"), {R(W("человек"), W(""), Noun, Nn(0, 1, 0, 0))}},
        {W("людей"), {R(W("человек"), W(""), Noun, Nn(1, 1, 0, 0)), R(W("человек"), W(""), Noun, Nn(3, 1, 0, 0))}},
        // Eight items give six readings.
        {W("кофе"),
         {R(W("кофе"), W(""), Noun, Nn(0, 0, 0, 1)), R(W("кофе"), W(""), Noun, Nn(1, 0, 0, 1)),
          R(W("кофе"), W(""), Noun, Nn(2, 0, 0, 1)), R(W("кофе"), W(""), Noun, Nn(3, 0, 0, 1)),
          R(W("кофе"), W(""), Noun, Nn(4, 0, 0, 1)), R(W("кофе"), W(""), Noun, Nn(5, 0, 0, 1))}},
        // With a base text the prefix stays; without one the stem is the whole form.
        {W("никого"),
         {R(W("кто"), W(""), Pronoun, {0, 1, 0, U, U, U, U, U, U}, W("ни")),
          R(W("кто"), W(""), Pronoun, {0, 3, 0, U, U, U, U, U, U}, W("ни"))}},
        {W("невдруг"), {R(W("невдруг"), W(""), Adverb, kUnchanging)}},
        {W("побольше"), {R(W("побольше"), W(""), Adverb, kUnchanging)}},
        {W("небольше"), {R(W("небольше"), W(""), Adverb, kUnchanging)}},
        // Prefixes that uninflected words refuse.
        {W("повдруг"), {}},
        {W("нивдруг"), {}},
        // Only verbs take a reflexive postfix.
        {W("вдругся"), {}},
        // A homonym that gave no candidate does not lend its base text to the next.
        {W("вне"), {R(W("вне"), W(""), Preposition, kUnchanging)}},
    };
    CheckCases(cases);

    // "[" becomes "@" in the reading's copy of the entry.
    Analyse(W("люди"));
    ASSERT_NE(head_, nullptr);
    EXPECT_EQ(head_->entry->marks[0], "@");
}

}  // namespace
}  // namespace lexova
