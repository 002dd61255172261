// The inflection ending tables: an ending and a paradigm class give candidate
// readings in slot order.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/endings_table.h"
#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/entry.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

// Short name for the unset feature byte. Expected starts every byte at it, so a reading sets only
// the bytes it names.
constexpr std::uint8_t U = kUnsetFeature;

// A reading as the tables are written down: "gen pl m anim", "adj full acc sg f inan",
// "adj short sg m", "adj comp", "pron dat pl", "adverb", "ind past sg f",
// "ind non-past pl 1 byte2", "imp sg 2", "inf", "gerund past".
struct Expected {
    std::uint8_t wordClass = U;
    // Nine bytes, matching AnalysisRecord::features, which Candidates copies straight into this
    // array.
    std::array<std::uint8_t, 9> features = {U, U, U, U, U, U, U, U, U};

    // Defaulted equality compares the class and all nine bytes. A byte the builder filled but the
    // reading left unset fails the comparison.
    bool operator==(const Expected&) const = default;
};

// Printer for failure messages: the class number, then each byte, with - for an unset one.
std::ostream& operator<<(std::ostream& out, const Expected& reading) {
    out << "class " << int(reading.wordClass) << " [";
    for (auto value : reading.features) out << ' ' << (value == U ? std::string("-") : std::to_string(value));
    return out << " ]";
}

// Case names map to 0..5 in the order nom, gen, dat, acc, ins, prep. The -1 result tells Parse
// that the first word is not a case, so the reading is not a noun.
int CaseCode(const std::string& word) {
    static const std::array<std::string, 6> names = {"nom", "gen", "dat", "acc", "ins", "prep"};
    for (int i = 0; i < 6; ++i) {
        if (names[i] == word) return i;
    }
    return -1;
}

// Reads optional "sg"/"pl", "m"/"f"/"n" and "anim"/"inan" words into the given bytes.
void ReadNumberGenderAnimacy(std::istringstream& in, std::array<std::uint8_t, 9>& f, int numberAt,
                             int genderAt, int animacyAt) {
    // Number is sg 0, pl 1; gender is m 0, f 1, n 2; animacy is anim 0, inan 1. The caller picks
    // the positions: 1, 2, 3 for nouns and 2, 3, 4 for adjectives and pronouns. An unknown word
    // fails the test, but the remaining words are still read.
    std::string word;
    while (in >> word) {
        if (word == "sg") f[numberAt] = 0;
        else if (word == "pl") f[numberAt] = 1;
        else if (word == "m") f[genderAt] = 0;
        else if (word == "f") f[genderAt] = 1;
        else if (word == "n") f[genderAt] = 2;
        else if (word == "anim") f[animacyAt] = 0;
        else if (word == "inan") f[animacyAt] = 1;
        else ADD_FAILURE() << "unknown word in a reading: " << word;
    }
}

// The first word picks the class and how the rest is read. Example: gen pl m anim gives Noun with
// bytes 1, 1, 0, 0 and the rest unset; adj full acc sg f inan gives Adjective with 0, 3, 0, 1, 1.
Expected Parse(const std::string& text) {
    std::istringstream in(text);
    Expected r;
    auto& f = r.features;
    std::string first;
    in >> first;
    if (CaseCode(first) >= 0) {
        r.wordClass = Noun;
        f[0] = static_cast<std::uint8_t>(CaseCode(first));
        ReadNumberGenderAnimacy(in, f, 1, 2, 3);
    } else if (first == "adj" || first == "pron") {
        r.wordClass = first == "adj" ? Adjective : Pronoun;
        std::string kind;
        if (first == "adj") in >> kind;
        // Byte 0 holds the form: 0 full, 1 short, 2 comparative. A comparative sets nothing else.
        if (kind == "comp") {
            f[0] = 2;
        } else if (kind == "short") {
            // A short reading has no case byte. Byte 1 stays unset and number, gender and animacy
            // still go to bytes 2 to 4.
            f[0] = 1;
            ReadNumberGenderAnimacy(in, f, 2, 3, 4);
        } else {
            f[0] = 0;
            std::string caseName;
            in >> caseName;
            f[1] = static_cast<std::uint8_t>(CaseCode(caseName));
            ReadNumberGenderAnimacy(in, f, 2, 3, 4);
        }
    } else if (first == "adverb") {
        r.wordClass = Adverb;
    } else if (first == "inf") {
        r.wordClass = Infinitive;
    } else if (first == "gerund") {
        // Gerunds are Participle readings with all nine bytes fixed. Byte 1 is 0 for past and 1
        // for any other word, so gerund non-past gives 1, 1, 0, 0, -, 0, -, -, -.
        std::string tense;
        in >> tense;
        r.wordClass = Participle;
        f = {1, static_cast<std::uint8_t>(tense == "past" ? 0 : 1), 0, 0, U, 0, U, U, U};
    } else if (first == "ind" || first == "imp") {
        // Byte 0 is the mood: 0 for ind, 1 for imp. Byte 5 holds either gender or person, so f and
        // 1 both give 1. Thus ind past sg f and ind non-past sg 1 differ only in byte 4, the
        // tense.
        r.wordClass = Verb;
        f[0] = first == "ind" ? 0 : 1;
        std::string word;
        while (in >> word) {
            if (word == "past") f[4] = 0;
            else if (word == "non-past") f[4] = 1;
            else if (word == "sg") f[1] = 0;
            else if (word == "pl") f[1] = 1;
            else if (word == "m") f[5] = 0;
            else if (word == "f") f[5] = 1;
            else if (word == "n") f[5] = 2;
            else if (word == "1" || word == "2" || word == "3") f[5] = static_cast<std::uint8_t>(word[0] - '0');
            else if (word == "byte2") f[2] = 1;
            else ADD_FAILURE() << "unknown word in a verb reading: " << word;
        }
    } else {
        ADD_FAILURE() << "unknown reading: " << text;
    }
    return r;
}

// Splits a ;-separated list, keeping its order. Items of only spaces are dropped, so an empty
// string means no candidate and a trailing ; adds nothing.
std::vector<Expected> ParseAll(const std::string& list) {
    std::vector<Expected> readings;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        // Leading spaces need no trimming, because Parse reads words with >>.
        if (item.find_first_not_of(' ') != std::string::npos) readings.push_back(Parse(item));
        // end + 1 steps past the separator. After the last item it passes the size and ends the
        // loop.
        start = end + 1;
    }
    return readings;
}

// Segmentation and CurrentEntry are state the builders read and write, declared outside the test.
// Each test starts from null slots, a zero count and an empty lastCreated, and TearDown frees
// whatever the builders left.
class EndingTables : public ::testing::Test {
protected:
    void SetUp() override {
        Segmentation.candidates.fill(nullptr);
        Segmentation.candidateCount = 0;
        Segmentation.lastCreated = {};
    }
    void TearDown() override { FreeSlots(); }

    void FreeSlots() {
        // Every slot, slot 0 included, is freed and set to null. Calling FreeSlots again, as
        // Candidates and TearDown both do, then meets no freed record.
        for (auto*& slot : Segmentation.candidates) {
            FreeAnalysisRecord(slot);
            slot = nullptr;
        }
    }

    // Runs the builders as segmentation does for an inflecting entry.
    std::vector<Expected> Candidates(std::string_view ending, int paradigmClass, int animate = 0,
                                     int typeNumber = 1) {
        // Slots and count are reset first, so only this call's readings are listed.
        FreeSlots();
        Segmentation.candidateCount = 0;
        // The builders take the ending and the entry from this shared state, not from arguments.
        Segmentation.currentEnding = std::string(ending);
        CurrentEntry.paradigmClass = paradigmClass;
        CurrentEntry.animate = static_cast<std::uint8_t>(animate);
        CurrentEntry.typeNumber = typeNumber;
        // NominalCandidates runs first, so nominal readings, if any, take the lower slots ahead of
        // the verb ones.
        NominalCandidates();
        VerbCandidates();
        std::vector<Expected> got;
        // Slots are numbered from 1 up to candidateCount, and slot 0 is not read. A null slot
        // inside that range fails the test and is left out of the list.
        for (int i = 1; i <= Segmentation.candidateCount; ++i) {
            const AnalysisRecord* record = Segmentation.candidates[i];
            if (record == nullptr) {
                ADD_FAILURE() << "slot " << i << " is empty";
                continue;
            }
            // Only the class and the nine feature bytes are compared.
            got.push_back({record->wordClass, record->features});
        }
        return got;
    }
};

// One row of the table. Its animate and typeNumber go into CurrentEntry as given.
struct Case {
    std::string_view ending;  // code page 1251
    int paradigmClass;
    int animate;
    int typeNumber;
    std::string readings;  // ";"-separated, in slot order; empty: no candidate
};

TEST_F(EndingTables, ReadingsInSlotOrder) {
    // Each row compares the whole list, so both order and count matter. Example: ь in class 2
    // gives nom sg m and acc sg m inan with animate 0, but only nom sg m with animate 1. The ее,
    // ые and ая rows give the same adjective readings for noun, verb and -1 classes.
    const std::vector<Case> cases = {
        // Nouns: masculine, feminine, neuter.
        {W("ами"), 5, 0, 5, "ins pl m"},
        {W(""), 2, 0, 2, "nom sg m; gen pl m; acc pl m; acc pl m inan; acc sg m inan"},
        {W(""), 2, 1, 2, "nom sg m; gen pl m; acc pl m"},
        {W("ь"), 2, 0, 2, "nom sg m; acc sg m inan"},
        {W("ь"), 2, 1, 2, "nom sg m"},
        {W("ь"), 8, 1, 8, "nom sg m; acc sg m inan"},
        {W("а"), 1, 1, 1, "gen sg m; acc sg m anim; nom pl m; acc pl m anim"},
        {W("ей"), 8, 0, 8, "gen pl m"},
        {W("и"), 8, 0, 8, "gen sg m; dat sg m; prep sg m; nom pl m; acc pl m inan"},
        {W("ей"), 12, 0, 1, "ins sg f; gen pl f; acc pl f anim"},
        {W("ь"), 20, 0, 8, "gen pl f; acc pl f anim; nom sg f; acc sg f"},
        {W("ью"), 21, 0, 8, "ins sg f"},
        {W("ами"), 23, 0, 8, ""},
        {W("я"), 26, 0, 1, "nom pl n; gen sg n; acc sg n inan; acc pl n inan; nom sg n"},
        {W("а"), 27, 0, 2, ""},
        {W("я"), 27, 0, 2, "nom pl n; gen sg n; acc sg n inan; acc pl n inan; nom sg n"},
        {W(""), 27, 0, 2, ""},
        {W("ей"), 27, 0, 2, "gen pl n"},
        {W("ов"), 26, 0, 1, "gen pl m; acc pl m anim"},
        {W("й"), 31, 0, 7, "gen pl n"},
        {W("и"), 33, 0, 8, "gen sg n; dat sg n; prep sg n; nom pl n; acc pl n inan"},
        // Adjectives, full, short and comparative.
        {W("ый"), 36, 0, 1, "adj full nom sg m inan; adj full acc sg m inan"},
        {W("ой"), 36, 0, 1,
         "adj full gen sg f inan; adj full dat sg f inan; adj full ins sg f inan; "
         "adj full prep sg f inan; adj full nom sg m inan; adj full acc sg m inan"},
        {W("его"), 37, 0, 2, "adj full gen sg m inan; adj full gen sg n inan; adj full acc sg m anim"},
        {W("их"), 40, 0, 5, "adj full gen pl inan; adj full prep pl inan; adj full acc pl anim"},
        {W("ею"), 59, 0, 24, "adj full ins sg f"},
        {W(""), 36, 0, 1, "adj short sg m"},
        {W(""), 37, 0, 2, ""},
        {W(" "), 36, 0, 1, "adj short sg m"},
        {W("и"), 38, 0, 3, "adj short pl; adverb"},
        {W("ы"), 36, 0, 1, "adj short pl"},
        {W("о"), 36, 0, 1, "adj short sg n; adj comp"},
        {W("ей"), 36, 0, 1,
         "adj full gen sg f inan; adj full dat sg f inan; adj full ins sg f inan; "
         "adj full prep sg f inan; adj comp"},
        // Endings that every class takes, nouns and verbs included.
        {W("ее"), 2, 0, 2, "adj full nom sg n inan; adj full acc sg n inan; adj comp"},
        {W("ее"), 36, 0, 1, "adj full nom sg n inan; adj full acc sg n inan; adj comp"},
        {W("ее"), 90, 0, 4, "adj full nom sg n inan; adj full acc sg n inan; adj comp"},
        {W("ее"), -1, 0, -1, "adj full nom sg n inan; adj full acc sg n inan; adj comp"},
        {W("ые"), 0, 0, 0, "adj full nom pl inan; adj full acc pl inan"},
        {W("ую"), 26, 0, 1, "adj full acc sg f inan"},
        {W("яя"), 37, 0, 2, "adj full nom sg f inan"},
        // The feminine nominative "ая" reads like its twin "яя".
        {W("ая"), 36, 0, 1, "adj full nom sg f inan"},
        {W("ая"), 0, 0, 0, "adj full nom sg f inan"},
        // Pronouns.
        {W("ей"), 43, 0, 1,
         "pron nom sg m inan; pron acc sg m inan; pron gen sg f inan; pron dat sg f inan; "
         "pron ins sg f inan; pron prep sg f inan"},
        {W("ей"), 44, 0, 2, ""},
        {W("ого"), 48, 0, 1, "pron gen sg m; pron gen sg n; pron acc sg m anim"},
        {W("й"), 48, 0, 1, "pron nom sg m; pron acc sg m inan"},
        {W("й"), 47, 0, 1, ""},
        {W("у"), 48, 0, 1, "pron dat sg n; pron dat sg m; pron acc sg f"},
        {W("и"), 48, 0, 1, "pron nom pl; pron acc pl inan"},
        // "ем" and "ом" are the prepositional of the masculine and the neuter (моём, нашем).
        {W("ем"), 48, 0, 1, "pron prep sg m; pron prep sg n"},
        {W("ом"), 48, 0, 1, "pron prep sg m; pron prep sg n"},
        // Verbs: the four endings of the nominal table, then the verb table.
        {W("у"), 103, 0, 17, "ind non-past sg 1"},
        {W("у"), 104, 0, 18, ""},
        {W("ю"), 87, 0, 1, "ind non-past sg 1"},
        {W("я"), 90, 0, 4, "gerund non-past; gerund past"},
        {W("а"), 91, 0, 5, "gerund non-past; gerund past"},
        {W(""), 93, 0, 7, "ind past sg m; imp sg 2"},
        {W("л"), 87, 0, 1, "ind past sg m; imp sg"},
        {W("ла"), 87, 0, 1, "ind past sg f"},
        {W("ло"), 87, 0, 1, "ind past sg n"},
        {W("ли"), 87, 0, 1, "ind past pl"},
        {W("ем"), 87, 0, 1, "ind non-past pl 1 byte2"},
        {W("им"), 90, 0, 4, "ind non-past pl 1 byte2"},
        {W("ешь"), 87, 0, 1, "ind non-past sg 2"},
        {W("ит"), 90, 0, 4, "ind non-past sg 3"},
        {W("ете"), 87, 0, 1, "ind non-past pl 2"},
        {W("ите"), 90, 0, 4, "ind non-past pl 2; imp pl 2"},
        {W("ут"), 87, 0, 1, "ind non-past pl 3"},
        {W("ят"), 90, 0, 4, "ind non-past pl 3"},
        {W("и"), 90, 0, 4, "imp sg 2"},
        {W("ь"), 90, 0, 4, "imp sg 2"},
        {W("йте"), 87, 0, 1, "imp pl 2"},
        {W("ьте"), 90, 0, 4, "imp pl 2"},
        {W("емте"), 87, 0, 1, "imp pl 1"},
        {W("имте"), 90, 0, 4, "imp pl 1"},
        {W("ть"), 87, 0, 1, "inf"},
        {W("ти"), 93, 0, 7, "inf"},
        {W("чь"), 94, 0, 8, "inf"},
        {W("ть"), 86, 0, 0, ""},
        {W("ет"), 36, 0, 1, ""},
        // Not an ending at all.
        {W("ость"), 12, 0, 1, ""},
    };
    for (const auto& c : cases) {
        // The row index, taken from the element's address, names the failing row. The message also
        // carries the class and animate.
        SCOPED_TRACE(::testing::Message() << "ending #" << (&c - cases.data()) << " class "
                                          << c.paradigmClass << " animate " << c.animate);
        EXPECT_EQ(Candidates(c.ending, c.paradigmClass, c.animate, c.typeNumber), ParseAll(c.readings));
    }
}

// ой in class 36 ends with adj full acc sg m inan, so lastCreated holds Adjective with byte 0
// equal to 0.
TEST_F(EndingTables, LastCreatedFollowsTheLastReading) {
    Candidates(W("ой"), 36);
    ASSERT_TRUE(Segmentation.lastCreated.any);
    EXPECT_EQ(Segmentation.lastCreated.wordClass, Adjective);
    EXPECT_EQ(Segmentation.lastCreated.feature0, 0);

    // ите in class 90 ends with imp pl 2, whose byte 0 is 1.
    Candidates(W("ите"), 90);
    // lastCreated does not depend on the freed records: its class and byte 0 must survive
    // FreeSlots.
    FreeSlots();  // still readable once the candidates are gone
    EXPECT_EQ(Segmentation.lastCreated.wordClass, Verb);
    EXPECT_EQ(Segmentation.lastCreated.feature0, 1);
}

// A builder that finds no row changes nothing: count, slots and lastCreated stay.
TEST_F(EndingTables, NoMatchLeavesTheSlotsUntouched) {
    // Each case calls one builder on its own, AdjectiveCandidates included, instead of the pair
    // that Candidates runs.
    struct NoMatch {
        std::string_view ending;
        int paradigmClass;
        void (*builder)();
    };
    const std::vector<NoMatch> cases = {
        {W("ами"), 36, NominalCandidates},   // known ending, class without a row
        {W("абв"), 2, NominalCandidates},    // unknown ending
        {W("ого"), 2, AdjectiveCandidates},  // adjective ending, noun class
        {W("ет"), 86, VerbCandidates},       // below the verb classes
        {W("ами"), 90, VerbCandidates},      // not a verb ending
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "class " << c.paradigmClass);
        // Frees the previous case's sentinel, which sits in slot 1. The last sentinel is freed by
        // TearDown.
        FreeSlots();
        // A Numeral sentinel sits in slot 1 with the count set to 3, though slots 2 and 3 stay
        // null. Any write by the builder would show up as a changed count, slot or lastCreated.
        AnalysisRecord* sentinel = NewAnalysisRecord();
        sentinel->wordClass = Numeral;
        sentinel->features[0] = 5;
        Segmentation.candidates[1] = sentinel;
        Segmentation.candidateCount = 3;
        // NoteCreated makes the sentinel the last created reading. An untouched lastCreated then
        // reads Numeral with byte 0 equal to 5.
        NoteCreated(*sentinel);

        Segmentation.currentEnding = std::string(c.ending);
        // Only the ending and the class are set. CurrentEntry's other fields keep whatever earlier
        // calls left there.
        CurrentEntry.paradigmClass = c.paradigmClass;
        c.builder();

        EXPECT_EQ(Segmentation.candidateCount, 3);
        EXPECT_EQ(Segmentation.candidates[1], sentinel);
        // Slots 2 to 6 must still be null: no reading was placed after the sentinel.
        for (int i = 2; i <= 6; ++i) EXPECT_EQ(Segmentation.candidates[i], nullptr) << "slot " << i;
        EXPECT_EQ(Segmentation.lastCreated.wordClass, Numeral);
        EXPECT_EQ(Segmentation.lastCreated.feature0, 5);
    }
}

}  // namespace
}  // namespace lexova
