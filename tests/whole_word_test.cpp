// Whole-word readings: decoding code lists into readings, and the prefix,
// ending and reflexive rules by which an uninflected entry is accepted.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/whole_word.h"
#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/entry.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

constexpr std::uint8_t U = kUnsetFeature;
using Features = std::array<std::uint8_t, 9>;

struct Reading {
    std::uint8_t wordClass;
    Features features;

    bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& reading) {
    out << "class " << int(reading.wordClass) << " [";
    for (auto value : reading.features) out << ' ' << (value == U ? std::string("-") : std::to_string(value));
    return out << " ]";
}

class CodeList : public ::testing::Test {
protected:
    void SetUp() override {
        Segmentation.candidates.fill(nullptr);
        Segmentation.candidateCount = 0;
    }
    void TearDown() override {
        for (auto*& slot : Segmentation.candidates) {
            FreeAnalysisRecord(slot);
            slot = nullptr;
        }
    }

    // Applies `codes` to a first record of class `wordClass` with `features`,
    // as a whole-word reading of an entry marked `mark` does.
    std::vector<Reading> Apply(std::string_view mark, std::uint8_t wordClass, Features features,
                               std::string_view codes) {
        TearDown();
        CurrentEntry.mark = std::string(mark);
        CurrentEntry.codeList = std::string(codes);
        AnalysisRecord* first = NewAnalysisRecord();
        first->wordClass = wordClass;
        first->features = features;
        Segmentation.candidates[1] = first;
        Segmentation.candidateCount = 1;
        ApplyCodeList(first);
        std::vector<Reading> readings;
        for (int i = 1; i <= Segmentation.candidateCount; ++i) {
            const AnalysisRecord* record = Segmentation.candidates[i];
            if (record == nullptr) {
                ADD_FAILURE() << "slot " << i << " is empty";
                continue;
            }
            readings.push_back({record->wordClass, record->features});
        }
        return readings;
    }
};

// The first record of a whole-word reading: class from the mark, case and number 7.
constexpr Features kFirst = {7, 7, U, U, U, U, U, U, U};
constexpr Features kNone = {U, U, U, U, U, U, U, U, U};

TEST_F(CodeList, ItemsByWordClass) {
    struct Case {
        std::string_view mark;
        std::uint8_t wordClass;
        Features features;
        std::string_view codes;
        std::vector<Reading> expected;
    };
    const std::vector<Case> cases = {
        // Nouns: number, case, and gender and animacy from the mark.
        {W("жо"), Noun, kFirst, "er", {{Noun, {1, 0, 1, 0, U, U, U, U, U}}}},
        {W("м"), Noun, kFirst, "er", {{Noun, {1, 0, 0, 1, U, U, U, U, U}}}},
        {W("мо"), Noun, kFirst, "mi", {{Noun, {0, 1, 0, 0, U, U, U, U, U}}}},
        {W("с"), Noun, kFirst, "et", {{Noun, {4, 0, 2, 1, U, U, U, U, U}}}},
        {W("со"), Noun, kFirst, "mp", {{Noun, {5, 1, 2, 0, U, U, U, U, U}}}},
        {W("мо-жо"), Noun, kFirst, "ew", {{Noun, {3, 0, 1, 0, U, U, U, U, U}}}},
        {W("н"), Noun, kFirst, "md", {{Noun, {2, 1, U, U, U, U, U, U, U}}}},  // no gender mark
        {W("м"), Noun, kFirst, "ex", {{Noun, {7, 0, 0, 1, U, U, U, U, U}}}},  // no case letter
        // Verbs: indicative past, non-past, future of "бы", imperative.
        {W("нсв"), Verb, kFirst, "ipem", {{Verb, {0, 0, U, U, 0, 0, U, U, U}}}},
        {W("нсв"), Verb, kFirst, "ipej", {{Verb, {0, 0, U, U, 0, 1, U, U, U}}}},
        {W("нсв"), Verb, kFirst, "ipm", {{Verb, {0, 1, U, U, 0, U, U, U, U}}}},
        {W("нсв"), Verb, kFirst, "ine3", {{Verb, {0, 0, U, U, 1, 3, U, U, U}}}},
        {W("нсв"), Verb, kFirst, "inm1", {{Verb, {0, 1, U, U, 1, 1, U, U, U}}}},
        {W("нсв"), Verb, kFirst, "ibe3", {{Verb, {0, 0, U, U, 2, 3, U, U, U}}}},
        {W("св"), Verb, kFirst, "pe2", {{Verb, {1, 0, U, U, U, 2, U, U, U}}}},
        {W("св"), Verb, kFirst, "pm1", {{Verb, {1, 1, U, U, U, 1, U, U, U}}}},
        // Adjective-like classes: full, short, comparative.
        {W("п"), Adjective, kFirst, "eim", {{Adjective, {0, 0, 0, 0, U, U, U, U, U}}}},
        {W("п"), Adjective, kFirst, "mr", {{Adjective, {0, 1, 1, U, U, U, U, U, U}}}},
        {W("п"), Adjective, kFirst, "kej", {{Adjective, {1, 7, 0, 1, U, U, U, U, U}}}},
        {W("п"), Adjective, kFirst, "km", {{Adjective, {1, 7, 1, U, U, U, U, U, U}}}},
        {W("п"), Adjective, kFirst, "s", {{Adjective, {2, 7, U, U, U, U, U, U, U}}}},
        {W("мс"), Pronoun, kFirst, "ed", {{Pronoun, {0, 2, 0, U, U, U, U, U, U}}}},
        {W("числ."), Numeral, kFirst, "mt", {{Numeral, {0, 4, 1, U, U, U, U, U, U}}}},
        // Items that set the class themselves.
        {W("нсв"), Verb, kFirst, "zi", {{Infinitive, kFirst}}},
        {W("н"), Adverb, kFirst, "z", {{Noun, {6, 0, U, U, U, U, U, U, U}}}},
        // Other classes take no features.
        {W("н"), Adverb, kFirst, "ei", {{Adverb, kFirst}}},
        // Several items: one reading each, new readings start unset.
        {W("мо"), Noun, kFirst, "mr;mw",
         {{Noun, {1, 1, 0, 0, U, U, U, U, U}}, {Noun, {3, 1, 0, 0, U, U, U, U, U}}}},
        // Items are cut to five letters.
        {W("нсв"), Verb, kFirst, "ipejxyz", {{Verb, {0, 0, U, U, 0, 1, U, U, U}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases.data()) << " codes " << c.codes);
        EXPECT_EQ(Apply(c.mark, c.wordClass, c.features, c.codes), c.expected);
    }
}

// A participle item turns an adjective-shaped reading into a participle:
// its bytes 0..4 move up by three, as far as form and number allow.
TEST_F(CodeList, ParticipleItemsMoveTheAdjectiveBytes) {
    struct Case {
        Features before;
        std::string_view codes;
        Features after;
    };
    const std::vector<Case> cases = {
        // Full form, genitive singular feminine inanimate; present passive.
        {{0, 1, 0, 1, 1, U, U, U, U}, "zns", {0, 1, 1, 0, 1, 0, 1, 1, U}},
        // Full form plural: no gender; past active.
        {{0, 3, 1, 2, 0, U, U, U, U}, "zpd", {0, 0, 0, 0, 3, 1, U, 0, U}},
        // Short form: number and gender only.
        {{1, U, 0, 2, U, U, U, U, U}, "zps", {0, 0, 1, 1, U, 0, 2, U, U}},
        // Comparative: neither number nor gender.
        {{2, U, 0, 2, U, U, U, U, U}, "zps", {0, 0, 1, 2, U, U, U, U, U}},
        // Gerunds: kind and tense only.
        {{0, 1, 0, 1, 1, U, U, U, U}, "zdp", {1, 0, 0, 1, 1, U, U, U, U}},
        {kNone, "zdn", {1, 1, U, U, U, U, U, U, U}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases.data()));
        const auto readings = Apply(W("п"), Adjective, c.before, c.codes);
        ASSERT_EQ(readings.size(), 1u);
        EXPECT_EQ(readings[0], (Reading{Participle, c.after}));
    }
}

TEST_F(CodeList, AtMostSixReadings) {
    const auto eight = Apply(W("м"), Noun, kFirst, "ei;er;ed;ew;et;ep;mi;mr");
    ASSERT_EQ(eight.size(), 6u);
    for (std::uint8_t i = 0; i < 6; ++i) {
        EXPECT_EQ(eight[i], (Reading{Noun, {i, 0, 0, 1, U, U, U, U, U}})) << "reading " << int(i);
    }
    EXPECT_EQ(Apply(W("м"), Noun, kFirst, "ei").size(), 1u);
    EXPECT_EQ(Apply(W("м"), Noun, kFirst, "ei;er;ed;ew;et;ep").size(), 6u);
}

// The state an acceptance test reads, reset to an unprefixed plain form.
class Acceptance : public ::testing::Test {
protected:
    void SetUp() override {
        Segmentation.currentPrefix.clear();
        Segmentation.currentPrefix2.clear();
        Segmentation.currentEnding.clear();
        Segmentation.participleSuffix.clear();
        Segmentation.lastCreated = {};
        Flags.reflexiveMode = 0;
        CurrentEntry.marks = {};
        CurrentEntry.codeList.clear();
        CurrentEntry.prefixSetRow = 0;
        CurrentEntry.paradigmClass = 0;
    }
    void TearDown() override { Flags.reflexiveMode = 0; }

    void Created(std::uint8_t wordClass, std::uint8_t feature0) {
        Segmentation.lastCreated = {true, wordClass, feature0};
    }
};

TEST_F(Acceptance, PrefixRulesOfWholeWordEntries) {
    struct Case {
        std::string_view prefix;
        std::string_view mark;
        std::string_view marks;  // one mark per character
        std::string_view stem;
        std::int32_t row;
        std::int32_t paradigmClass;
        LastCreated last;
        bool accepted;
    };
    const LastCreated none{};
    const LastCreated comparative{true, Adjective, 2};
    const LastCreated fullAdjective{true, Adjective, 0};
    const LastCreated verb{true, Verb, 0};
    const LastCreated participle{true, Participle, 0};
    const std::vector<Case> cases = {
        // No prefix: only entries that need one ("Ь") are refused, except before "произо".
        {W(""), W("н"), W(""), W("вдруг"), 0, 0, none, true},
        {W(""), W("св"), W("Ь"), W("йти"), 1, 0, none, false},
        {W(""), W("св"), W("Ь"), W("произойти"), 1, 0, none, true},
        {W(""), W("св"), W("(Ь"), W("йти"), 1, 0, none, true},  // behind "(" the mark does not count
        // "ни" only for pronouns.
        {W("ни"), W("мс"), W(""), W("кто"), 0, 0, none, true},
        {W("ни"), W("н"), W(""), W("где"), 0, 0, none, false},
        {W("ни"), W("п"), W(""), W("какой"), 5, 0, none, false},
        // Adjectives.
        {W("пре"), W("п"), W(""), W("добрый"), 0, 0, none, true},
        {W("не"), W("п"), W(""), W("добрый"), 0, 0, none, true},
        {W("полу"), W("п"), W(""), W("живой"), 0, 0, none, true},
        {W("по"), W("п"), W(""), W("больше"), 0, 0, comparative, true},
        {W("по"), W("п"), W(""), W("больше"), 0, 0, fullAdjective, false},
        {W("по"), W("п"), W(""), W("больше"), 7, 0, fullAdjective, true},
        {W("за"), W("п"), W(""), W("мерзлый"), 0, 0, none, false},
        // Verbs.
        {W("с"), W("св"), W("*"), W("жг"), 1, 0, none, false},    // two consonants want "со"
        {W("со"), W("св"), W("*"), W("жг"), 1, 0, none, true},
        {W("обо"), W("св"), W("*"), W("ум"), 1, 0, none, false},  // a vowel wants "об"
        {W("об"), W("св"), W("*"), W("ум"), 1, 0, none, true},
        {W("об"), W("св"), W(""), W("ид"), 1, 0, none, false},    // a consonant before е, и, ю, я
        {W("обо"), W("св"), W(""), W("ид"), 1, 0, none, true},    // without "*" no vowel test
        {W("раз"), W("св"), W(""), W("писа"), 1, 0, none, false},  // "з" before a voiceless letter
        {W("рас"), W("св"), W(""), W("писа"), 1, 0, none, true},
        {W("раз"), W("св"), W(""), W("бива"), 1, 0, none, true},
        {W("не"), W("нсв"), W(""), W("зна"), 1, 0, verb, false},
        {W("не"), W("нсв"), W(""), W("зна"), 1, 0, participle, true},
        {W("пол"), W("св"), W(""), W("зти"), 1, 0, none, false},
        {W("кое-"), W("св"), W(""), W("зна"), 1, 0, none, false},
        {W("ыз"), W("св"), W(""), W("бра"), 1, 0, none, false},
        {W("съ"), W("св"), W(""), W("ест"), 1, 0, none, true},
        {W("съ"), W("св"), W(""), W("да"), 1, 0, none, false},  // "ъ" only before е, и, ю, я
        {W("с"), W("св"), W(""), W("ест"), 1, 0, none, false},  // a consonant before е, и, ю, я
        {W("при"), W("св"), W(""), W("ехать"), 1, 0, none, true},
        {W("при"), W("св"), W(""), W("ехать"), 0, 0, none, false},  // row 0 takes no prefix
        // Pronouns.
        {W("кое-"), W("мс"), W(""), W("кто"), 0, 0, none, true},
        {W("кой-"), W("мс-п"), W(""), W("какой"), 0, 0, none, true},
        {W("не"), W("мс"), W(""), W("кто"), 0, 0, none, false},
        // Other marks: "пол"/"пол-" on nouns, anything on uninflected words.
        {W("пол-"), W("м"), W(""), W("лимона"), 0, 1, none, true},
        {W("пол-"), W("м"), W(""), W("арбуза"), 0, 1, none, true},
        {W("пол-"), W("м"), W(""), W("дома"), 0, 1, none, false},
        {W("пол"), W("м"), W(""), W("дома"), 0, 1, none, true},
        {W("пол"), W("м"), W(""), W("арбуза"), 0, 1, none, false},
        {W("за"), W("м"), W(""), W("дома"), 0, 1, none, false},
        {W("за"), W("н"), W(""), W("долго"), 0, 0, none, true},
        {W("за"), W("м"), W(""), W("кофе"), 0, 35, none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases.data()));
        Segmentation.currentPrefix = std::string(c.prefix);
        CurrentEntry.mark = std::string(c.mark);
        CurrentEntry.marks = {};
        for (std::size_t i = 0; i < c.marks.size(); ++i) CurrentEntry.marks[i] = std::string(1, c.marks[i]);
        CurrentEntry.prefixSetRow = c.row;
        CurrentEntry.paradigmClass = c.paradigmClass;
        Segmentation.lastCreated = c.last;
        EXPECT_EQ(CheckPrefixedStem(c.stem), c.accepted);
    }
}

TEST_F(Acceptance, EndingSuffixPrefixAndReflexive) {
    struct Case {
        std::string_view ending;
        std::string_view codes;
        std::string_view suffix;
        std::string_view prefix;
        std::string_view mark;
        std::uint8_t reflexive;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {W(""), "", W(""), W(""), W("н"), 0, true},
        // An ending only with a participle code list.
        {W("ый"), "zpsm", W(""), W(""), W("п"), 0, true},
        {W("ая"), "zndj", W(""), W(""), W("п"), 0, true},
        {W("ая"), "ei;zn", W(""), W(""), W("п"), 0, false},
        {W("ый"), "", W(""), W(""), W("п"), 0, false},
        // No participle suffix.
        {W(""), "", W("нн"), W(""), W("н"), 0, false},
        // Prefixes of uninflected words.
        {W(""), "", W(""), W("не"), W("н"), 0, true},
        {W(""), "", W(""), W("по"), W("н"), 0, false},
        {W(""), "", W(""), W("по"), W("сравн."), 0, true},
        {W(""), "", W(""), W("не"), W("сравн."), 0, true},
        {W(""), "", W(""), W("не"), W("предл."), 0, false},
        {W(""), "", W(""), W("не"), W("п"), 0, true},
        // A reflexive postfix only on verbs.
        {W(""), "", W(""), W(""), W("н"), 1, false},
        {W(""), "", W(""), W(""), W("нсв"), 1, true},
        {W(""), "", W(""), W(""), W("св"), 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases.data()));
        Segmentation.currentEnding = std::string(c.ending);
        CurrentEntry.codeList = std::string(c.codes);
        Segmentation.participleSuffix = std::string(c.suffix);
        Segmentation.currentPrefix = std::string(c.prefix);
        CurrentEntry.mark = std::string(c.mark);
        Flags.reflexiveMode = c.reflexive;
        EXPECT_EQ(AcceptWholeWord(W("слово")), c.accepted);
    }
}

// A verb entry for reflexive forms only (mark "С", Cyrillic or Latin) is no
// whole word of the form without its postfix: "жгу" is no form of жечься.
TEST_F(Acceptance, AReflexiveOnlyVerbNeedsItsPostfix) {
    const struct {
        std::string_view mark;
        std::string_view reflexiveMark;
        std::uint8_t reflexive;
        bool accepted;
    } cases[] = {
        {W("нсв"), W("С"), 0, false}, {W("нсв"), W("С"), 2, true}, {W("св"), "C", 0, false},
        {W("св"), "C", 1, true},      {W("нсв"), "", 0, true},     {W("п"), W("С"), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        CurrentEntry.mark = std::string(c.mark);
        CurrentEntry.marks = {std::string(W("[")), std::string(c.reflexiveMark)};
        Flags.reflexiveMode = c.reflexive;
        EXPECT_EQ(AcceptWholeWord(W("жгу")), c.accepted);
    }
}

}  // namespace
}  // namespace lexova
