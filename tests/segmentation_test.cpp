// Segmentation of a word form: endings, prefixes, participle suffixes, the
// order in which splits are looked up, and the prefix classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/segmentation.h"
#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry.h"
#include "dictionary/stem_lookup.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

std::string S(std::string_view text) { return std::string(text); }

TEST(ClassifyEnding, GroupsOfKnownEndings) {
    const std::vector<std::pair<std::string_view, int>> cases = {
        {W("им"), 123}, {W("ем"), 123},
        {W(""), 12}, {W("у"), 12}, {W("й"), 12}, {W("ь"), 12}, {W("я"), 12},
        {W("ешь"), 1}, {W("ите"), 1}, {W("чь"), 1}, {W("ьте"), 1}, {W("л"), 1}, {W("ли"), 1},
        {W("ого"), 23}, {W("ему"), 23}, {W("ой"), 23}, {W("ою"), 23},
        {W("е"), 2}, {W("ами"), 2}, {W("ью"), 2}, {W("ое"), 2}, {W("ые"), 2}, {W("о"), 2},
        {W("ый"), 3}, {W("его"), 3}, {W("ая"), 3}, {W("юю"), 3},
        {W("имте"), 33}, {W("емте"), 33},
        // Anything else is no ending.
        {W("ость"), 0}, {W("ия"), 0}, {W("ыт"), 0}, {W(" "), 0}, {W("ёт"), 0}, {"it", 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(ClassifyEnding(cases[i].first), cases[i].second) << "ending #" << i;
    }
}

class SegmentationState_ : public ::testing::Test {
protected:
    void SetUp() override {
        Segmentation.currentPrefix.clear();
        Segmentation.currentPrefix2.clear();
        Segmentation.participleSuffix.clear();
        Segmentation.previousSuffix.clear();
        Segmentation.participleClass = 0;
        Segmentation.currentEnding.clear();
    }
};

using StripPrefixTest = SegmentationState_;

TEST_F(StripPrefixTest, LongestKnownPrefixLeavingOneLetter) {
    struct Case {
        std::string_view text;
        int result;
        std::string_view prefix;
        std::string_view rest;
    };
    const std::vector<Case> cases = {
        {W("получить"), 1, W("полу"), W("чить")},       // longer than "по" and "пол"
        {W("переделать"), 1, W("пере"), W("делать")},
        {W("псевдонаука"), 1, W("псевдо"), W("наука")},  // six letters
        {W("квазичастица"), 1, W("квази"), W("частица")},
        {W("предъявить"), 1, W("предъ"), W("явить")},
        {W("кое-что"), 1, W("кое-"), W("что")},
        {W("обойти"), 1, W("обо"), W("йти")},
        {W("обо"), 1, W("об"), W("о")},    // "обо" would leave nothing
        {W("об"), 1, W("о"), W("б")},
        {W("стол"), 1, W("с"), W("тол")},  // prefixes are letters, not morphemes
        {W("по"), 0, W(""), W("по")},      // "п" is no prefix
        {W("о"), 0, W(""), W("о")},
        {W(""), 0, W(""), W("")},
        {W("анти"), 0, W(""), W("анти")},  // no room for "анти" itself
        {W("книга"), 0, W(""), W("книга")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases.data()));
        Segmentation.currentPrefix.clear();
        std::string text(c.text);
        EXPECT_EQ(StripPrefix(text), c.result);
        EXPECT_EQ(text, S(c.rest));
        EXPECT_EQ(Segmentation.currentPrefix, S(c.prefix));
        EXPECT_EQ(Segmentation.currentPrefix2, "");
    }
}

TEST_F(StripPrefixTest, SecondPrefixGoesToTheSecondSlot) {
    Segmentation.currentPrefix = S(W("не"));
    std::string text(W("выход"));
    EXPECT_EQ(StripPrefix(text), 1);
    EXPECT_EQ(Segmentation.currentPrefix, S(W("не")));
    EXPECT_EQ(Segmentation.currentPrefix2, S(W("вы")));
    EXPECT_EQ(text, S(W("ход")));
}

using StripSuffixTest = SegmentationState_;

TEST_F(StripSuffixTest, ThreeGroupsLongestFirst) {
    struct Case {
        std::string_view stem;
        std::string_view ending;  // the current ending of the split
        int result;
        std::string_view rest;
        std::string_view suffix;
        int participleClass;
    };
    const std::vector<Case> cases = {
        // Group A, passive: class 36.
        {W("сделанн"), W("ый"), 2, W("сдела"), W("нн"), 36},
        {W("увеличенн"), W("ый"), 2, W("увелич"), W("енн"), 36},
        {W("увеличен"), W("а"), 2, W("увелич"), W("ен"), 36},
        {W("читаем"), W("ый"), 2, W("чита"), W("ем"), 36},
        {W("взят"), W("ый"), 2, W("взя"), W("т"), 36},
        // Group B, active participles: class 39, not before the ending "и".
        {W("делающ"), W("ий"), 2, W("дела"), W("ющ"), 39},
        {W("сделавш"), W("ий"), 2, W("сдела"), W("вш"), 39},
        {W("делающ"), W("и"), 0, W("делающ"), W(""), 0},
        {W("сделавш"), W("и"), 2, W("сделав"), W("ш"), 39},  // group C's "ш"
        // Group C, gerunds: class 39.
        {W("сделавши"), W(""), 2, W("сдела"), W("вши"), 39},
        {W("сделав"), W(""), 2, W("сдела"), W("в"), 39},
        {W("идучи"), W(""), 2, W("ид"), W("учи"), 39},
        // One letter must stay.
        {W("т"), W("ый"), 0, W("т"), W(""), 0},
        {W("ем"), W("ый"), 0, W("ем"), W(""), 0},
        {W("нн"), W("ый"), 2, W("н"), W("н"), 36},
        // No suffix at all.
        {W("стол"), W(""), 0, W("стол"), W(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases.data()));
        Segmentation.participleSuffix = "x";  // a strip replaces it, a miss empties it
        Segmentation.previousSuffix.clear();
        Segmentation.participleClass = 0;
        Segmentation.currentEnding = S(c.ending);
        std::string stem(c.stem);
        EXPECT_EQ(StripParticipleSuffix(stem), c.result);
        EXPECT_EQ(stem, S(c.rest));
        EXPECT_EQ(Segmentation.participleSuffix, S(c.suffix));
        EXPECT_EQ(Segmentation.participleClass, c.participleClass);
    }
}

TEST_F(StripSuffixTest, OnlyTheFirstStripOfASplitCounts) {
    // After a strip, the previous suffix equals the current one: no match counts.
    Segmentation.participleSuffix = S(W("нн"));
    Segmentation.previousSuffix = S(W("нн"));
    std::string stem(W("сделанн"));
    EXPECT_EQ(StripParticipleSuffix(stem), 0);
    EXPECT_EQ(stem, S(W("сделанн")));
    EXPECT_EQ(Segmentation.participleSuffix, "");

    // A previous suffix longer than the current one lets a match count.
    Segmentation.participleSuffix = S(W("ши"));
    Segmentation.previousSuffix = S(W("вши"));
    stem = S(W("сделанн"));
    EXPECT_EQ(StripParticipleSuffix(stem), 2);
    EXPECT_EQ(Segmentation.participleSuffix, S(W("нн")));
}

TEST(PrefixClass, ClassesOfPrefixes) {
    const std::vector<std::pair<std::string_view, int>> cases = {
        {W("вы"), 1}, {W("до"), 2}, {W("за"), 3},
        {W("на"), 4}, {W("не"), 4}, {W("ни"), 4}, {W("н"), 5}, {W("недо"), 5}, {W("надо"), 18},
        {W("о"), 6}, {W("об"), 19}, {W("обо"), 19}, {W("от"), 20}, {W("ото"), 20},
        {W("пере"), 7}, {W("по"), 8}, {W("полу"), 9}, {W("пол-"), 9},
        {W("пол"), 22}, {W("под"), 22}, {W("подо"), 22}, {W("полусо"), 0},
        {W("пре"), 10}, {W("при"), 11}, {W("про"), 12}, {W("пред"), 21}, {W("предъ"), 21},
        {W("пр"), 0}, {W("пра"), 0}, {W("п"), 0},
        {W("у"), 13},
        {W("в"), 14}, {W("во"), 14}, {W("въ"), 14}, {W("вз"), 15}, {W("вс"), 15}, {W("взъ"), 15},
        {W("вн"), 0}, {W("воз"), 16}, {W("возо"), 16},
        {W("из"), 17}, {W("изо"), 17}, {W("раз"), 23}, {W("рас"), 23}, {W("с"), 24}, {W("со"), 24},
        {W("анти"), 0}, {W("кое-"), 0}, {W("лже"), 0}, {W("псевдо"), 0}, {W("ыз"), 0}, {W(""), 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(PrefixClass(cases[i].first), cases[i].second) << "prefix #" << i;
    }
}

// Bit c of row r is bit (c mod 8) of byte 4r + c div 8 of the table file.
TEST(PrefixAllowed, ReadsTheClassBitOfTheRow) {
    const auto dir = testing::CompileTestDictionaryText(
        "стол м 1a\n"
        "@prefixes1 5 3\n"           // "за": bit 3 of byte 20
        "@prefixes1 6 24\n"          // "со": bit 0 of byte 27
        "@prefixes2 511 9,22\n",     // "полу" and "под" in the last row
        "prefix_allowed");
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();

    const auto table1 = testing::ReadFileBytes(dir / kPrefixTable1File);
    ASSERT_EQ(table1.size(), 4096u);
    EXPECT_EQ(static_cast<unsigned char>(table1[20]), 0x08);
    EXPECT_EQ(static_cast<unsigned char>(table1[27]), 0x01);

    struct Case {
        int table;
        std::string_view prefix;
        int row;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {1, W("за"), 5, true},   {1, W("за"), 4, false},  {1, W("до"), 5, false},
        {1, W("со"), 6, true},   {1, W("с"), 6, true},    {1, W("за"), 6, false},
        {2, W("полу"), 511, true}, {2, W("под"), 511, true}, {2, W("пол"), 511, true},
        {2, W("по"), 511, false}, {1, W("полу"), 511, false},
        {1, W("анти"), 5, false},  // class 0 is not set in row 5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrefixAllowed(c.table, c.prefix, c.row), c.allowed) << "case #" << (&c - cases.data());
    }
    FreeDictionary();
}

// Every lookup that FindReadings makes, with the state it makes it in.
struct Lookup {
    std::string prefix;
    std::string stem;
    std::string ending;
    std::string suffix;

    bool operator==(const Lookup&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Lookup& lookup) {
    return out << '{' << lookup.prefix << '|' << lookup.stem << '|' << lookup.ending << '|'
               << lookup.suffix << '}';
}

std::vector<Lookup> recordedLookups;

bool RecordingLookup(std::string_view stem) {
    recordedLookups.push_back({Segmentation.currentPrefix, std::string(stem),
                               Segmentation.currentEnding, Segmentation.participleSuffix});
    return false;
}

class SplitOrder : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = StemLookup;
        StemLookup = RecordingLookup;
        recordedLookups.clear();
        CurrentEntry.pendingEntries.clear();
    }
    void TearDown() override { StemLookup = saved_; }

    std::vector<Lookup> LookupsOf(std::string_view word) {
        recordedLookups.clear();
        AnalysisRecord* head = nullptr;
        EXPECT_FALSE(FindReadings(word, head));
        EXPECT_EQ(head, nullptr);
        return recordedLookups;
    }

    StemLookupFunction saved_ = nullptr;
};

Lookup L(std::string_view prefix, std::string_view stem, std::string_view ending,
         std::string_view suffix = {}) {
    return {S(prefix), S(stem), S(ending), S(suffix)};
}

// No prefix, then the longest prefix, then the prefix with its boundary moved;
// within each, ending length from 4 down to 0, each stem before its suffix steps.
TEST_F(SplitOrder, PrefixPassesAndBoundaryMove) {
    const std::vector<Lookup> expected = {
        L(W(""), W("получи"), W("ть")),
        L(W(""), W("пол"), W("ть"), W("учи")),
        L(W(""), W("получит"), W("ь")),
        L(W(""), W("получи"), W("ь"), W("т")),
        L(W(""), W("получить"), W("")),
        L(W("полу"), W("чи"), W("ть")),
        L(W("полу"), W("чит"), W("ь")),
        L(W("полу"), W("чи"), W("ь"), W("т")),
        L(W("полу"), W("чить"), W("")),
        L(W("по"), W("лучи"), W("ть")),
        L(W("по"), W("л"), W("ть"), W("учи")),
        L(W("по"), W("лучит"), W("ь")),
        L(W("по"), W("лучи"), W("ь"), W("т")),
        L(W("по"), W("лучить"), W("")),
    };
    EXPECT_EQ(LookupsOf(W("получить")), expected);
    EXPECT_EQ(Segmentation.workWord, S(W("лучить")));
    EXPECT_EQ(Segmentation.currentPrefix, S(W("по")));
}

TEST_F(SplitOrder, BoundaryMovesOfObo) {
    std::vector<std::string> prefixes;
    std::vector<std::string> wholeStems;  // the stem of the empty ending in each pass
    for (const auto& lookup : LookupsOf(W("обойти"))) {
        if (prefixes.empty() || prefixes.back() != lookup.prefix) prefixes.push_back(lookup.prefix);
        if (lookup.ending.empty() && lookup.suffix.empty()) wholeStems.push_back(lookup.stem);
    }
    EXPECT_EQ(prefixes, (std::vector<std::string>{"", S(W("обо")), S(W("об")), S(W("о"))}));
    EXPECT_EQ(wholeStems,
              (std::vector<std::string>{S(W("обойти")), S(W("йти")), S(W("ойти")), S(W("бойти"))}));
}

// A stripped "вши" is given back one letter at a time onto the shortened stem.
TEST_F(SplitOrder, GerundSuffixPutBack) {
    const std::vector<Lookup> expected = {
        L(W(""), W("сделавш"), W("и")),
        L(W(""), W("сделав"), W("и"), W("ш")),
        L(W(""), W("сделавши"), W("")),
        L(W(""), W("сдела"), W(""), W("вши")),
        L(W(""), W("сделав"), W(""), W("ши")),
        L(W(""), W("сделаш"), W(""), W("и")),
        L(W("с"), W("делавш"), W("и")),
        L(W("с"), W("делав"), W("и"), W("ш")),
        L(W("с"), W("делавши"), W("")),
        L(W("с"), W("дела"), W(""), W("вши")),
        L(W("с"), W("делав"), W(""), W("ши")),
        L(W("с"), W("делаш"), W(""), W("и")),
    };
    EXPECT_EQ(LookupsOf(W("сделавши")), expected);
}

TEST_F(SplitOrder, ShortAndLongForms) {
    // A one-letter form: the whole form with the empty ending.
    EXPECT_EQ(LookupsOf(W("я")), (std::vector<Lookup>{L(W(""), W("я"), W(""))}));
    // "по" keeps its "п": a prefix must leave a letter and "п" is none.
    EXPECT_EQ(LookupsOf(W("по")),
              (std::vector<Lookup>{L(W(""), W("п"), W("о")), L(W(""), W("по"), W(""))}));
    // Nothing to split.
    EXPECT_TRUE(LookupsOf("").empty());
    // A form of 45 letters is split as its first 40.
    const std::string longWord(45, Ch("а"));
    const auto lookups = LookupsOf(longWord);
    ASSERT_EQ(lookups.size(), 2u);
    EXPECT_EQ(lookups[0], L(W(""), std::string(39, Ch("а")), W("а")));
    EXPECT_EQ(lookups[1], L(W(""), std::string(40, Ch("а")), W("")));
}

}  // namespace
}  // namespace lexova
