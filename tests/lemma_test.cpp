// Lemma building: the dictionary form of readings found in a small lexicon,
// and of hand-made readings for the rules that bypass synthesis.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "analysis/analyse_word.h"
#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "synthesis/lemma.h"
#include "tests/support/test_dictionary.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

constexpr std::size_t kCapacity = 255;

constexpr const char* kLexicon = R"(
стол        м   1b
час         м   1c   marks=Р
ножницы     ж   1a   marks=Ц stem=ножниц
ключ        м   4b
литр        м   1a
бизнес      м   1a
школа       ж   1a
котёнок     мо  3a   marks=^
котёнок     мо  3a   marks=z^ stem=котят
дети        мо  0    marks=[ base=ребёнок codes=mi
красивый    п   1a/c'
какой       п   1b
рад         п   1a   marks=Ы stem=рад
беременная  п   1a   marks=8 stem=беременн
делать      нсв 1a
заниматься  нсв 1a
писать      нсв 6c
нести       нсв 7b   marks=И remark=(+с+)
вести       нсв 7b   remark=(+д+)
печь        нсв 8b   remark=(+к+)
беречься    нсв 8b   remark=(+г+)
учить       нсв 4c   row=1
вдруг       н   0
@prefixes1 1 1
)";

// The readings of a word (UTF-8), freed on destruction.
class Readings {
public:
    explicit Readings(const std::string& utf8Word) {
        std::string word = Utf8ToCp1251(utf8Word);
        LowerRussian(word);
        LongAnsiToAsc(word);
        AnalyseWord(word, kCapacity, head_);
    }
    ~Readings() { ReleaseAnalysisList(head_); }
    Readings(const Readings&) = delete;
    Readings& operator=(const Readings&) = delete;

    std::vector<AnalysisRecord*> All() const {
        std::vector<AnalysisRecord*> all;
        for (AnalysisRecord* r = head_; r; r = r->next) all.push_back(r);
        return all;
    }

private:
    AnalysisRecord* head_ = nullptr;
};

// "stem part|ending part" in UTF-8.
std::string Parts(const AnalysisRecord& reading, bool lemmaIsParticiple) {
    std::string stemPart = "old";
    std::string endingPart = "old";
    BuildLemma(reading, stemPart, kCapacity, endingPart, kCapacity, lemmaIsParticiple);
    return Cp1251ToUtf8(stemPart) + "|" + Cp1251ToUtf8(endingPart);
}

// The distinct lemmas (as parts) of every reading of a word.
std::set<std::string> LemmasOf(const std::string& utf8Word, bool lemmaIsParticiple) {
    Readings readings(utf8Word);
    std::set<std::string> lemmas;
    for (AnalysisRecord* r : readings.All()) lemmas.insert(Parts(*r, lemmaIsParticiple));
    return lemmas;
}

class LemmaOfAnalysedWords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto dir = testing::CompileTestDictionaryText(kLexicon, "lemma");
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    }
    static void TearDownTestSuite() { FreeDictionary(); }
};

struct LemmaCase {
    const char* word;
    bool lemmaIsParticiple;
    std::set<std::string> lemmas;  // "stem part|ending part"
};

void ExpectLemmas(const std::vector<LemmaCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.lemmaIsParticiple ? " (participle lemma)" : ""));
        EXPECT_EQ(LemmasOf(c.word, c.lemmaIsParticiple), c.lemmas);
    }
}

TEST_F(LemmaOfAnalysedWords, NounsAreNamedByTheirNominative) {
    ExpectLemmas({
        {"столами", false, {"стол|"}},
        {"ключом", false, {"ключ|"}},
        // Plural-only nouns are named in the plural.
        {"ножницами", false, {"ножницы|"}},
        // With "пол" the genitive is the lemma; its alternative "полчасу" is not.
        {"полчаса", false, {"полчаса|"}},
        // So with "пол-", which comes before a vowel or "л".
        {"пол-литра", false, {"пол-литра|"}},
        // A compound's head stays in front of the lemma, whether it has a
        // reading of its own or not.
        {"бизнес-школе", false, {"бизнес-школа|"}},
        // The lemma keeps the "ё" of the entry's lemma, from an alternate stem
        // and from a whole word too.
        {"котята", false, {"котёнок|"}},
        {"дети", false, {"ребёнок|"}},
    });
}

TEST_F(LemmaOfAnalysedWords, AdjectivesAreNamedByTheirFullMasculineNominative) {
    ExpectLemmas({
        {"красивого", false, {"красивый|"}},
        // An entry named by its short form keeps the short form.
        {"рада", false, {"рад|"}},
        // An entry that has only feminine forms is named in the feminine.
        {"беременной", false, {"беременная|"}},
        // "по" with a comparative: the adjective is the lemma.
        {"покрасивее", false, {"красивый|"}},
        // An attached particle stays on the lemma.
        {"какой-нибудь", false, {"какой-нибудь|"}},
    });
}

TEST_F(LemmaOfAnalysedWords, VerbsAreNamedByTheirInfinitiveWithItsEndingSplitOff) {
    ExpectLemmas({
        {"писал", false, {"писа|ть"}},
        {"выучил", false, {"выучи|ть"}},
        {"несла", false, {"нес|ти"}},
        // A "-ти" verb written without its "И" gets it from the compiler.
        {"вести", false, {"вес|ти"}},
        {"печь", false, {"пе|чь"}},
        {"печься", false, {"пе|чься"}},
        {"беречься", false, {"бере|чься"}},
        {"занимался", false, {"занима|ться"}},
        {"занимаюсь", false, {"занима|ться"}},
    });
}

TEST_F(LemmaOfAnalysedWords, ParticiplesAndGerunds) {
    ExpectLemmas({
        {"делающего", false, {"дела|ть"}},
        {"делающего", true, {"делающий|"}},
        {"делаемого", false, {"дела|ть"}},
        {"делаемого", true, {"делаемый|"}},
        {"занимающийся", false, {"занима|ться"}},
        {"занимающийся", true, {"занимающий|ся"}},
        // Gerunds are named by the infinitive either way.
        {"делая", false, {"дела|ть"}},
        {"делая", true, {"дела|ть"}},
        {"занимаясь", true, {"занима|ться"}},
        // After the first part of a compound a participle names itself, with
        // the first part in front.
        {"стол-делающий", false, {"стол-делающий|"}},
    });
}

TEST_F(LemmaOfAnalysedWords, WholeWordReadingIsItsOwnLemma) {
    ExpectLemmas({{"вдруг", false, {"вдруг|"}}});
}

TEST_F(LemmaOfAnalysedWords, TheReadingItselfIsNotChanged) {
    for (bool lemmaIsParticiple : {false, true}) {
        Readings readings("делающего");
        auto all = readings.All();
        ASSERT_FALSE(all.empty());
        for (AnalysisRecord* r : all) {
            const AnalysisRecord before = *r;
            Parts(*r, lemmaIsParticiple);
            EXPECT_EQ(r->wordClass, before.wordClass);
            EXPECT_EQ(r->features, before.features);
            EXPECT_EQ(r->stem, before.stem);
            EXPECT_EQ(r->ending, before.ending);
            EXPECT_EQ(r->next, before.next);
        }
    }
}

TEST_F(LemmaOfAnalysedWords, AnEndingFollowedByAParticleTakesTheParticleAlong) {
    Readings readings("занимающийся");
    auto all = readings.All();
    ASSERT_FALSE(all.empty());
    AnalysisEntry.particleTail = Utf8ToCp1251("-либо");
    EXPECT_EQ(Parts(*all.front(), true), "занимающий|ся-либо");
    AnalysisEntry.particleTail.clear();
}

// Hand-made readings: no dictionary needed.
struct HandMade {
    AnalysisRecord record;
    EntrySnapshot entry;

    HandMade(WordClass wordClass, const char* utf8Stem, const char* utf8Ending,
             std::initializer_list<int> features, const char* utf8Mark, std::int32_t typeNumber,
             const char* stress, std::initializer_list<const char*> marks = {}) {
        record.wordClass = wordClass;
        record.stem = Utf8ToCp1251(utf8Stem);
        record.ending = Utf8ToCp1251(utf8Ending);
        std::size_t i = 0;
        for (int f : features) record.features[i++] = static_cast<std::uint8_t>(f);
        entry.mark = Utf8ToCp1251(utf8Mark);
        entry.typeNumber = typeNumber;
        entry.stressScheme = stress;
        entry.stressSchemeCode = stress;
        i = 0;
        for (const char* m : marks) entry.marks[i++] = Utf8ToCp1251(m);
        record.entry = &entry;
    }
};

TEST(LemmaOfHandMadeReadings, WholeWordReadingsKeepTheirStem) {
    // An indeclinable noun of an entry that has a type: synthesis would add an ending.
    HandMade noun(Noun, "пальто", "", {7, 7, 2, 1}, "с", 1, "a");
    EXPECT_EQ(Parts(noun.record, false), "пальто|");
    HandMade adverb(Adverb, "вдруг", "", {7, 7}, "н", 0, " ");
    EXPECT_EQ(Parts(adverb.record, false), "вдруг|");
}

TEST(LemmaOfHandMadeReadings, EveryFormOfTheReflexivePronounGivesSebya) {
    struct Form {
        WordClass wordClass;
        const char* stem;
        const char* ending;
    };
    for (const Form& form : {Form{Pronoun, "себе", ""}, Form{Pronoun, "соб", "ой"},
                             Form{Pronoun, "соб", "ою"}, Form{Adjective, "себ", "я"},
                             Form{Numeral, "собою", ""}}) {
        SCOPED_TRACE(std::string(form.stem) + "+" + form.ending);
        HandMade reading(form.wordClass, form.stem, form.ending, {0, 2, 0, 0, 0}, "мс", 1, "a");
        EXPECT_EQ(Parts(reading.record, false), "себя|");
    }
}

TEST(LemmaOfHandMadeReadings, NoLemmaWhenTheLemmaFormCannotBeBuilt) {
    // Plural-only and singular-only at once: the nominative plural is refused.
    HandMade noun(Noun, "стол", "а", {1, 0, 0, 1}, "м", 1, "a", {"Ц", "Ч"});
    EXPECT_EQ(Parts(noun.record, false), "|");
}

TEST(LemmaOfHandMadeReadings, SnapshotHasMarkLooksAtAllSixSlots) {
    HandMade reading(Noun, "стол", "", {0, 0, 0, 1}, "м", 1, "a", {"*", "(", "Ц", "", "", "8"});
    const AnalysisRecord& r = reading.record;
    EXPECT_TRUE(SnapshotHasMark(r, "*"));
    EXPECT_TRUE(SnapshotHasMark(r, W("Ц")));  // behind "(" too
    EXPECT_TRUE(SnapshotHasMark(r, "8"));     // in the last slot
    EXPECT_FALSE(SnapshotHasMark(r, "9"));
    EXPECT_FALSE(SnapshotHasMark(r, "*("));   // one slot holds one mark
    AnalysisRecord withoutSnapshot;
    EXPECT_FALSE(SnapshotHasMark(withoutSnapshot, "*"));
}

}  // namespace
}  // namespace lexova
