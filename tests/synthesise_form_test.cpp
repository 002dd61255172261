// Form synthesis for analysis: the forms built for candidate readings, the
// participle conversion, the prefix and reflexive checks, the marks, the
// alternative forms and the error codes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry.h"
#include "dictionary/entry_codec.h"
#include "lexicon/lexicon.h"
#include "synthesis/synthesise_form.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_text.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// Shorthand for a feature byte the reading leaves unset; the helpers below put it in slots that do
// not apply to the form, such as case and gender for a present verb.
constexpr std::uint8_t kU = kUnsetFeature;

// Copies the bytes into features from index 0 in order; every slot past the list and every other
// field keeps the record's default.
AnalysisRecord Make(std::uint8_t wordClass, std::initializer_list<std::uint8_t> bytes) {
    AnalysisRecord reading;
    reading.wordClass = wordClass;
    std::size_t i = 0;
    for (auto byte : bytes) reading.features[i++] = byte;
    return reading;
}

// Readings by class (the feature layouts of the analysis record).
AnalysisRecord NounR(std::uint8_t c, std::uint8_t number) { return Make(Noun, {c, number}); }
// Adjective layout: form (0 full, 1 short, 2 comparative, as the tests use them), then case,
// number, gender and animacy. Animacy defaults to 1, and the participle conversion carries that 1
// into byte 7.
AnalysisRecord AdjR(std::uint8_t form, std::uint8_t c, std::uint8_t number, std::uint8_t gender,
                    std::uint8_t animacy = 1) {
    return Make(Adjective, {form, c, number, gender, animacy});
}
// Same layout as the adjective, with the form fixed at 0 and animacy at 1; the short pronoun case
// passes 1 as its first byte through Make instead.
AnalysisRecord PronR(std::uint8_t c, std::uint8_t number, std::uint8_t gender) {
    return Make(Pronoun, {0, c, number, gender, 1});
}
// Verb layout: byte 0 is 0 here and 1 for the imperative, then number, then two unset bytes (byte
// 3 is the reflexive flag that synthesis fills). Byte 4 is 1 for present and 0 for past. Byte 5
// holds person or gender depending on byte 4.
AnalysisRecord PresentR(std::uint8_t person, std::uint8_t number) {
    return Make(Verb, {0, number, kU, kU, 1, person});
}
AnalysisRecord PastR(std::uint8_t number, std::uint8_t gender) {
    return Make(Verb, {0, number, kU, kU, 0, gender});
}
// The imperative leaves byte 4 unset and puts 2 in byte 5, the person.
AnalysisRecord ImperativeR(std::uint8_t number) { return Make(Verb, {1, number, kU, kU, kU, 2}); }
AnalysisRecord InfinitiveR() { return Make(Infinitive, {}); }
// A participle: kind 0, tense, voice, form, case, number, gender, animacy.
AnalysisRecord ParticipleR(std::uint8_t tense, std::uint8_t voice, std::uint8_t form,
                           std::uint8_t c, std::uint8_t number, std::uint8_t gender) {
    // Byte 8, unset here, is the participle's reflexive flag, which the reflexive test presets and
    // reads back.
    return Make(Participle, {0, tense, voice, form, c, number, gender, 1, kU});
}
// Gerund: kind 1 instead of 0. The tense is 1 for present and 0 for past, as the admissibility
// table names them.
AnalysisRecord GerundR(std::uint8_t tense) { return Make(Participle, {1, tense, 0}); }

// What segmentation split off the word form besides the stem.
struct Split {
    // Given in UTF-8; Run converts every string field to code page 1251 before it reaches the
    // engine state.
    std::string prefix;   // UTF-8
    std::string prefix2;  // UTF-8
    std::string suffix;   // participle suffix, UTF-8
    // 0 means no postfix; the reflexive table uses 1 for ся and 2 for сь.
    std::uint8_t reflexive = 0;
    // A verb entry found under a participle suffix: segmentation gives it this
    // paradigm class (36 or 39) and the stress letter "a".
    int participleClass = 0;
    // Goes into the record's ending, not into the segmentation state; the delta tests use it to
    // tell an adjective read with an ending from one read without.
    std::string ending;  // the ending of the split, UTF-8

    // Each setter returns the split itself so a case can chain them, as in
    // Split().Prefix("про").Suffix("н").Class(36).
    Split& Prefix(std::string text) { prefix = std::move(text); return *this; }
    Split& Prefix2(std::string text) { prefix2 = std::move(text); return *this; }
    Split& Suffix(std::string text) { suffix = std::move(text); return *this; }
    Split& Reflexive(std::uint8_t mode) { reflexive = mode; return *this; }
    Split& Class(int cls) { participleClass = cls; return *this; }
    Split& Ending(std::string text) { ending = std::move(text); return *this; }
};

// What one synthesis call left behind: the output string, the global Synthesis, Segmentation and
// CurrentEntry state, and the record after the call.
struct Outcome {
    std::string form, alt;  // UTF-8
    // form_error codes of the main and of the alternative form; 0 means accepted.
    std::int32_t error = 0, altError = 0;
    // The record after synthesis, with its entry link cleared, since the snapshot it pointed to
    // dies with Run.
    AnalysisRecord reading;
    std::string stem;    // the driver's stem string after the call (UTF-8)
    std::string suffix;  // the suffix synthesis inserted (UTF-8)
};

// Synthesis works on global engine state, so each test starts from a reset CurrentEntry,
// Segmentation and two Flags fields. Within a test that state carries over between Run calls, and
// some tests depend on it.
class SynthesiseFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentEntry = CurrentEntryRecord{};
        Segmentation = SegmentationState{};
        Flags.reflexiveMode = 0;
        Flags.compoundState = 0;
    }
    // Frees whatever dictionary a test loaded; in this file only the delta fixture loads one.
    void TearDown() override { FreeDictionary(); }

    // Decodes the entry of a lexicon line into CurrentEntry, as the stem
    // lookup does.
    void Load(std::string_view line) {
        LexiconLine parsed;
        LexiconError error;
        // ASSERT_TRUE inside a void helper returns from Load alone, leaving CurrentEntry as it
        // was, while the calling test is marked failed.
        ASSERT_TRUE(ParseLexiconLine(line, 1, parsed, error)) << error.message;
        // The stem lookup leaves the animacy of the entry before for entries
        // whose mark does not set it.
        const std::uint8_t animate = CurrentEntry.animate;
        // Everything but the animacy is reset, so fields decoded from the previous line cannot
        // leak into this entry.
        CurrentEntry = CurrentEntryRecord{};
        CurrentEntry.animate = animate;
        // Both stress schemes start as a before decoding; Run later overrides the main scheme for
        // participle classes.
        CurrentEntry.stressScheme2 = "a";
        CurrentEntry.stressScheme2Code = "a";
        // The entry goes through the real encoder and is then decoded by ParseStemEntry from
        // pendingEntries, with the lexicon key as the word being segmented, so the tests exercise
        // the same encode and decode path.
        CurrentEntry.pendingEntries = EncodeEntry(parsed.entry);
        Segmentation.workWord = parsed.key;
        ParseStemEntry();
        // Kept as the default candidate stem for Run.
        key_ = parsed.key;
    }

    // Mirrors what segmentation hands to synthesis: sets prefixes, participle suffix, candidate
    // stem and reflexive mode, builds a record with a snapshot of the entry, calls SynthesiseForm
    // and collects the results in UTF-8.
    Outcome Run(const AnalysisRecord& reading, const Split& split = {},
                std::string_view stemUtf8 = {}) {
        Segmentation.currentPrefix = Cp(split.prefix);
        Segmentation.currentPrefix2 = Cp(split.prefix2);
        Segmentation.participleSuffix = Cp(split.suffix);
        // An empty stem argument means the entry's key, so most cases build on the stored stem.
        Segmentation.candidateStem = stemUtf8.empty() ? key_ : Cp(stemUtf8);
        Flags.reflexiveMode = split.reflexive;
        // Only a nonzero class touches CurrentEntry, and the change stays until the next Load, so
        // later Run calls on the same entry also see the participle class.
        if (split.participleClass != 0) {
            CurrentEntry.paradigmClass = split.participleClass;
            CurrentEntry.stressScheme = "a";
        }
        // Cleared before each call so that a form or an error from the previous Run cannot pass
        // for this one's.
        Synthesis.altForm.clear();
        Synthesis.formError = 0;
        Synthesis.altFormError = 0;

        auto record = std::make_unique<AnalysisRecord>(reading);
        auto snapshot = std::make_unique<EntrySnapshot>();
        // The snapshot keeps at most 7 bytes of the mark and only the first letter of the stress
        // scheme, plus the marks and both prefixes as they stand now.
        snapshot->mark = CurrentEntry.mark.substr(0, 7);
        snapshot->typeNumber = CurrentEntry.typeNumber;
        snapshot->stressScheme = CurrentEntry.stressScheme.substr(0, 1);
        snapshot->marks = CurrentEntry.marks;
        snapshot->prefix = Segmentation.currentPrefix;
        snapshot->prefix2 = Segmentation.currentPrefix2;
        // The snapshot stays valid through the call because both unique_ptrs live until Run
        // returns.
        record->entry = snapshot.get();
        record->stem = Segmentation.candidateStem;
        record->ending = Cp(split.ending);

        AnalysisRecord* slot = record.get();
        std::string output;
        // The candidate stem is passed as the stem string; the capacity test reads it back
        // afterwards through outcome.stem.
        SynthesiseForm(slot, Segmentation.candidateStem, output);

        Outcome outcome;
        outcome.form = Utf(output);
        outcome.alt = Utf(Synthesis.altForm);
        outcome.error = Synthesis.formError;
        outcome.altError = Synthesis.altFormError;
        outcome.reading = *slot;
        // Cleared because the snapshot is destroyed when Run returns.
        outcome.reading.entry = nullptr;
        outcome.stem = Utf(Segmentation.candidateStem);
        // Whatever suffix synthesis stored on the current entry, for example ющ for читающая.
        outcome.suffix = Utf(CurrentEntry.suffix);
        return outcome;
    }

    std::string key_;
};

// ------------------------------------------------------- forms and features

TEST_F(SynthesiseFormTest, NounAnimacyComesFromTheEntry) {
    // Case 3 is the accusative. For the animate кот it takes the genitive shape кота, for the
    // inanimate стол the nominative shape стол. Byte 3 is overwritten from the entry either way.
    Load("кот мо 1b");
    AnalysisRecord reading = NounR(3, 0);
    reading.features[3] = 1;  // whatever segmentation put there
    Outcome outcome = Run(reading);
    EXPECT_EQ(outcome.form, "кота");
    EXPECT_EQ(outcome.reading.features[3], features::kAnimate);

    Load("стол м 1b");
    reading.features[3] = 0;
    outcome = Run(reading);
    EXPECT_EQ(outcome.form, "стол");
    EXPECT_EQ(outcome.reading.features[3], features::kInanimate);
}

// The cases cover fleeting vowels (the * in the type), stem changes from remarks and marks, and
// pronoun forms built on two stems.
TEST_F(SynthesiseFormTest, FormsOfOneEntryOnItsStemVariants) {
    struct Case {
        const char* line;
        AnalysisRecord reading;
        const char* form;
    } const cases[] = {
        {"сон м 1*b", NounR(0, 0), "сон"},
        {"сон м 1*b", NounR(1, 0), "сна"},
        {"кружок м 3*b", NounR(1, 1), "кружков"},
        {"сосна ж 1*d", NounR(1, 1), "сосен"},
        {"время с 8c marks=^", NounR(4, 0), "временем"},
        {"горячий п 4a", AdjR(1, kU, 0, 2), "горячо"},
        {"рисовать нсв 2a", PresentR(1, 0), "рисую"},
        {"рисовать нсв 2a", PastR(0, 1), "рисовала"},
        {"любить нсв 4c", PresentR(1, 0), "люблю"},
        {"любить нсв 4c", PresentR(3, 1), "любят"},
        {"вести нсв 7b marks=И remark=(+д+)", InfinitiveR(), "вести"},
        {"вести нсв 7b marks=И remark=(+д+)", PastR(0, 0), "вел"},
        {"печь нсв 8b remark=(+к+)", PresentR(2, 0), "печешь"},
        {"печь нсв 8b remark=(+к+)", PresentR(3, 1), "пекут"},
        {"понять св 14c", ImperativeR(1), "поймите"},
        {"чей мс-п 6*a", PronR(0, 0, 0), "чей"},
        {"чей мс-п 6*a", PronR(1, 0, 0), "чьего"},
        {"чей мс-п 6*a", PronR(0, 0, 1), "чья"},
        // The accusative that looks like the nominative is built on the
        // stored stem, the one that looks like the genitive on the other,
        // whatever entry was decoded before.
        {"чей мс-п 6*a", Make(Pronoun, {0, 3, 0, 0, 1}), "чей"},
        {"чей мс-п 6*a", Make(Pronoun, {0, 3, 0, 0, 0}), "чьего"},
    };
    for (const Case& c : cases) {
        // Each entry is decoded with both leftover animacy values, so no expected form may depend
        // on what the previous Load left in CurrentEntry.animate.
        for (std::uint8_t animateBefore : {0, 1}) {
            CurrentEntry.animate = animateBefore;
            Load(c.line);
            EXPECT_EQ(Run(c.reading).form, c.form) << c.line;
        }
    }
}

TEST_F(SynthesiseFormTest, ReflexiveFeatureOfVerbsAndParticiples) {
    Load("учиться нсв 4c");
    // For verbs, byte 3 is the reflexive flag: reflexive mode 1 sets it, and a plain infinitive
    // gets 0.
    EXPECT_EQ(Run(PresentR(3, 0), Split().Reflexive(1)).reading.features[3], 1);
    Load("учить нсв 4c");
    EXPECT_EQ(Run(InfinitiveR()).reading.features[3], 0);
    AnalysisRecord participle = ParticipleR(1, 0, 0, 0, 0, 0);
    participle.features[8] = 1;
    // Without a postfix, synthesis clears the preset 1 in byte 8; with one, the byte stays as the
    // reading had it.
    EXPECT_EQ(Run(participle, Split().Suffix("ащ")).reading.features[8], 0);
    EXPECT_EQ(Run(participle, Split().Suffix("ащ").Reflexive(1)).reading.features[8], 1)
        << "confirmation, not synthesis, sets it for reflexive forms";
}

TEST_F(SynthesiseFormTest, PrefixedImperfectiveIsTreatedAsPerfective) {
    Load("читать нсв 1a row=1");
    // A prefix on an imperfective switches the entry's mark to perfective while the form is built.
    Outcome outcome = Run(PastR(0, 0), Split().Prefix("про"));
    EXPECT_EQ(outcome.form, "прочитал");
    EXPECT_EQ(Utf(CurrentEntry.mark), "св");
    // The change stays for the next candidates of the entry.
    outcome = Run(PastR(1, kU));
    EXPECT_EQ(outcome.form, "читали");
    EXPECT_EQ(Utf(CurrentEntry.mark), "св");

    // With mark Ь the prefix leaves the mark alone.
    Load("читать нсв 1a row=1 marks=Ь");
    Run(PastR(0, 0), Split().Prefix("про"));
    EXPECT_EQ(Utf(CurrentEntry.mark), "нсв");
}

TEST_F(SynthesiseFormTest, AlternateStemEntriesBuildOnlyOnTheirSlots) {
    // An entry stored under the present stem (slot 2) of рисовать.
    Load("рисовать нсв 2a marks=z stem=рису");
    // The present is built on slot 2, which holds рису.
    EXPECT_EQ(Run(PresentR(1, 0)).form, "рисую");
    // The infinitive is built on slot 1, which such an entry leaves empty.
    Outcome outcome = Run(InfinitiveR());
    // Only the ending remains because the stem slot is empty; a prefix is still put in front of
    // it.
    EXPECT_EQ(outcome.form, "ть");
    EXPECT_EQ(Run(InfinitiveR(), Split().Prefix("на")).form, "нать");
}

TEST_F(SynthesiseFormTest, WholeFormIsNeverCutToTheStemCapacity) {
    // A 40-letter stem: the genitive plural has 42 letters.
    Load("абвгдежзийклмнопрстуфхцчшщъыьэюяабвгдежз м 1a");
    // Code page 1251 uses one byte per letter, so 40 bytes are 40 letters.
    ASSERT_EQ(Cp("абвгдежзийклмнопрстуфхцчшщъыьэюяабвгдежз").size(), 40u);
    const Outcome outcome = Run(NounR(1, 1));
    // 42 letters: the 40-letter stem plus ов. The output string is not held to the stem string's
    // capacity.
    EXPECT_EQ(outcome.form, "абвгдежзийклмнопрстуфхцчшщъыьэюяабвгдежзов");
    EXPECT_EQ(outcome.stem, "абвгдежзийклмнопрстуфхцчшщъыьэюяабвгдежз")
        << "the stem string keeps its capacity of 40";
}

// -------------------------------------------------- participle conversion

TEST_F(SynthesiseFormTest, AdjectiveShapedReadingOfAVerbBecomesAParticiple) {
    Load("читать нсв 1a row=1");
    // читающая: full feminine nominative singular.
    Outcome outcome = Run(AdjR(0, 0, 0, 1), Split().Suffix("ющ").Class(39));
    EXPECT_EQ(outcome.form, "читающая");
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.suffix, "ющ");
    // The adjective bytes are remapped: form moves to byte 3, case to 4, number to 5, gender to 6,
    // and the animacy 1 from AdjR lands in byte 7.
    ASSERT_EQ(outcome.reading.wordClass, Participle);
    const auto& f = outcome.reading.features;
    EXPECT_EQ(f[0], features::kParticipleKind);
    EXPECT_EQ(f[1], features::kPresentFuture);
    EXPECT_EQ(f[2], features::kActive);
    EXPECT_EQ(f[3], features::kFull);
    EXPECT_EQ(f[4], features::kNominative);
    EXPECT_EQ(f[5], features::kSingular);
    EXPECT_EQ(f[6], features::kFeminine);
    EXPECT_EQ(f[7], 1);
}

TEST_F(SynthesiseFormTest, ShortAndPluralParticiplesCarryOnlyTheirBytes) {
    Load("читать нсв 1a row=1");
    // прочитаны: short plural past passive; no gender, no case.
    Outcome outcome =
        Run(AdjR(1, 5, 1, 2, 0), Split().Prefix("про").Suffix("н").Class(36));
    EXPECT_EQ(outcome.form, "прочитаны");
    EXPECT_EQ(outcome.error, 0);
    const auto& f = outcome.reading.features;
    EXPECT_EQ(f[3], features::kShort);
    EXPECT_EQ(f[5], features::kPlural);
    EXPECT_EQ(f[4], 0) << "the case is not carried over to a short form";
    EXPECT_EQ(f[6], kU) << "no gender in the plural";
}

// One conversion case: the expected main form and error, and the expected alternative and its
// error, which are empty and 0 when there is no alternative.
struct ParticipleCase {
    const char* what;
    const char* line;
    Split split;
    AnalysisRecord reading;
    const char* form;
    std::int32_t error;
    const char* alt;
    std::int32_t altError;
};

// A refused reading still yields a form. With the wrong suffix ущ the verb's own ющ is used. The
// unprefixed past passive is built but flagged kNoParticiple. Short readings with в or вши become
// past gerunds, with читавши as the form and читав as the alternative.
const ParticipleCase kParticipleCases[] = {
    {"present active", "читать нсв 1a row=1", Split().Suffix("ющ").Class(39),
     AdjR(0, 1, 0, 0), "читающего", 0, "", 0},
    {"present active with a suffix the verb does not have", "читать нсв 1a row=1",
     Split().Suffix("ущ").Class(39), AdjR(0, 0, 0, 0), "читающий",
     form_error::kSuffixMismatch, "", 0},
    {"present passive", "читать нсв 1a row=1", Split().Suffix("ем").Class(36),
     AdjR(0, 0, 1, kU), "читаемые", 0, "", 0},
    {"past active", "читать нсв 1a row=1", Split().Suffix("вш").Class(39),
     AdjR(0, 2, 0, 2), "читавшему", 0, "", 0},
    {"past passive of an unprefixed imperfective", "читать нсв 1a row=1",
     Split().Suffix("нн").Class(36), AdjR(0, 0, 0, 0), "читанный",
     form_error::kNoParticiple, "", 0},
    {"past passive with a prefix", "читать нсв 1a row=1",
     Split().Prefix("про").Suffix("нн").Class(36), AdjR(0, 0, 0, 0),
     "прочитанный", 0, "", 0},
    {"short past passive: нн becomes н", "читать нсв 1a row=1",
     Split().Prefix("про").Suffix("н").Class(36), AdjR(1, kU, 0, 1), "прочитана",
     0, "", 0},
    {"short past passive found with нн", "читать нсв 1a row=1",
     Split().Prefix("про").Suffix("нн").Class(36), AdjR(1, kU, 0, 1),
     "прочитана", form_error::kSuffixMismatch, "", 0},
    {"short past passive in енн", "любить нсв 4c row=1",
     Split().Prefix("воз").Suffix("ен").Class(36), AdjR(1, kU, 0, 0), "возлюблен",
     0, "", 0},
    {"feminine instrumental: ею beside ей", "читать нсв 1a row=1",
     Split().Suffix("ющ").Class(39), AdjR(0, 4, 0, 1), "читающей", 0, "читающею", 0},
    {"past gerund from the suffix в", "читать нсв 1a row=1",
     Split().Suffix("в").Class(39), AdjR(1, kU, 0, 0), "читавши", 0, "читав", 0},
    {"past gerund from the suffix вши", "читать нсв 1a row=1",
     Split().Suffix("вши").Class(39), AdjR(1, kU, 0, 0), "читавши", 0, "читав", 0},
    {"an adjective entry keeps its adjective reading", "новый п 1a",
     Split().Suffix("ющ").Class(0), AdjR(0, 0, 0, 0), "новый", 0, "", 0},
};

TEST_F(SynthesiseFormTest, ParticipleConversionAndSuffixAgreement) {
    // Each case starts with its own Load, since Run leaves the participle class on CurrentEntry.
    for (const ParticipleCase& c : kParticipleCases) {
        Load(c.line);
        const Outcome outcome = Run(c.reading, c.split);
        EXPECT_EQ(outcome.form, c.form) << c.what;
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_EQ(outcome.alt, c.alt) << c.what;
        EXPECT_EQ(outcome.altError, c.altError) << c.what;
    }
    // Without Class, the adjective entry keeps its own paradigm class, so the suffix alone does
    // not convert the reading.
    Load("новый п 1a");
    EXPECT_EQ(Run(AdjR(0, 0, 0, 0), Split().Suffix("ющ")).reading.wordClass, Adjective);
}

// The readings here are already participles or gerunds, so only the admissibility check decides
// the error.
struct AdmissibilityCase {
    const char* what;
    const char* line;
    Split split;
    AnalysisRecord reading;
    std::int32_t error;
};

// Form byte 2 marks the comparative and 1 the short form. The short present passive is refused
// only in the masculine singular. Present gerunds are refused for types 8 and 14 but not for type
// 7.
const AdmissibilityCase kAdmissibilityCases[] = {
    {"short active participle", "читать нсв 1a", Split().Suffix("ющ"),
     ParticipleR(1, 0, 1, kU, 0, 1), form_error::kNoParticiple},
    {"short present passive, masculine singular", "любить нсв 4c", Split().Suffix("им"),
     ParticipleR(1, 1, 1, kU, 0, 0), form_error::kNoParticiple},
    {"short present passive, feminine singular", "любить нсв 4c", Split().Suffix("им"),
     ParticipleR(1, 1, 1, kU, 0, 1), 0},
    {"short present passive, plural", "любить нсв 4c", Split().Suffix("им"),
     ParticipleR(1, 1, 1, kU, 1, kU), 0},
    {"present gerund of type 8", "печь нсв 8b remark=(+к+)", {}, GerundR(1),
     form_error::kNoParticiple},
    {"present gerund of type 14", "понять св 14c", {}, GerundR(1), form_error::kNoParticiple},
    {"present gerund of type 7", "вести нсв 7b marks=И remark=(+д+)", {}, GerundR(1), 0},
    {"past gerund of type 8", "печь нсв 8b remark=(+к+)", {}, GerundR(0), 0},
    {"present passive of type 3", "крикнуть св 3a", Split().Suffix("ем"),
     ParticipleR(1, 1, 0, 0, 0, 0), form_error::kNoParticiple},
    {"present passive of type 7", "вести нсв 7b marks=И remark=(+д+)", Split().Suffix("ом"),
     ParticipleR(1, 1, 0, 0, 0, 0), 0},
    {"present passive of type 1, short scheme a", "читать нсв 1a", Split().Suffix("ем"),
     ParticipleR(1, 1, 0, 0, 0, 0), 0},
    {"present passive of type 1, short scheme b", "читать нсв 1a short=b", Split().Suffix("ем"),
     ParticipleR(1, 1, 0, 0, 0, 0), form_error::kNoParticiple},
    {"present passive of type 2, stress b without a short scheme of a", "жевать нсв 2b",
     Split().Suffix("ем"), ParticipleR(1, 1, 0, 0, 0, 0), form_error::kNoParticiple},
    {"past passive of an unprefixed imperfective", "читать нсв 1a", Split().Suffix("нн"),
     ParticipleR(0, 1, 0, 0, 0, 0), form_error::kNoParticiple},
    {"past passive of a perfective", "прочитать св 1a", Split().Suffix("нн"),
     ParticipleR(0, 1, 0, 0, 0, 0), 0},
    {"past active", "читать нсв 1a", Split().Suffix("вш"), ParticipleR(0, 0, 0, 0, 0, 0), 0},
    // No participle has a comparative (образованнее is an adjective's).
    {"comparative past active", "читать нсв 1a", Split().Suffix("вш"),
     ParticipleR(0, 0, 2, kU, kU, kU), form_error::kNoParticiple},
    {"comparative past passive", "прочитать св 1a", Split().Suffix("нн"),
     ParticipleR(0, 1, 2, kU, kU, kU), form_error::kNoParticiple},
};

TEST_F(SynthesiseFormTest, ParticiplesTheVerbDoesNotForm) {
    // Only the error is compared; the forms built for refused readings are not checked here.
    for (const AdmissibilityCase& c : kAdmissibilityCases) {
        Load(c.line);
        EXPECT_EQ(Run(c.reading, c.split).error, c.error) << c.what;
    }
}

// ------------------------------------------------------------ alternatives

TEST_F(SynthesiseFormTest, AlternativeFormsAreBuiltWithTheSamePrefixesAndStem) {
    // Each alternative must use the same prefix and stem as the main form; for example, по with
    // новее gives поновее and поновей.
    struct Case {
        const char* what;
        const char* line;
        Split split;
        AnalysisRecord reading;
        const char* form;
        const char* alt;
    } const cases[] = {
        {"comparative ее/ей", "новый п 1a", {}, AdjR(2, kU, kU, kU), "новее", "новей"},
        {"comparative with по", "новый п 1a", Split().Prefix("по"), AdjR(2, kU, kU, kU), "поновее",
         "поновей"},
        {"noun instrumental ой/ою", "сосна ж 1*d", {}, NounR(4, 0), "сосной", "сосною"},
        {"noun instrumental ей/ею", "неделя ж 2a", {}, NounR(4, 0), "неделей", "неделею"},
        {"adjective instrumental", "новый п 1a", {}, AdjR(0, 4, 0, 1), "новой", "новою"},
        {"pronoun instrumental", "наш мс-п 4a", {}, PronR(4, 0, 1), "нашей", "нашею"},
        {"second genitive (mark Р)", "час м 1c marks=Р", {}, NounR(1, 0), "часа", "часу"},
        {"second prepositional (mark П)", "лес м 1c marks=П", {}, NounR(5, 0), "лесе", "лесу"},
        {"no alternative for the instrumental plural", "сосна ж 1*d", {}, NounR(4, 1), "соснами",
         ""},
        {"no alternative for a masculine instrumental", "стол м 1b", {}, NounR(4, 0), "столом",
         ""},
    };
    for (const auto& c : cases) {
        Load(c.line);
        const Outcome outcome = Run(c.reading, c.split);
        EXPECT_EQ(outcome.form, c.form) << c.what;
        EXPECT_EQ(outcome.alt, c.alt) << c.what;
        // Every alternative in this table is accepted.
        EXPECT_EQ(outcome.altError, 0) << c.what;
    }
}

TEST_F(SynthesiseFormTest, AlternativeFormTakesTheErrorOfItsMomentAndItsOwnReflexiveCheck) {
    // "пол" + genitive: полчаса, полчасу.
    Load("час м 1c marks=Р");
    // With пол the genitive is admitted, and mark Р gives the second genitive as the alternative.
    Outcome outcome = Run(NounR(1, 0), Split().Prefix("пол"));
    EXPECT_EQ(outcome.form, "полчаса");
    EXPECT_EQ(outcome.alt, "полчасу");
    EXPECT_EQ(outcome.altError, 0);
    // A prefix the noun does not take refuses both.
    outcome = Run(NounR(1, 0), Split().Prefix("за"));
    EXPECT_EQ(outcome.error, form_error::kPrefix);
    EXPECT_EQ(outcome.altError, form_error::kPrefix);
    // The reflexive check runs on each form: a gerund in вши takes сь, в does not.
    Load("умыться св 12a");
    // Reflexive mode 2 is сь. It fits умывши, which ends in a vowel, while the form in в ends in a
    // consonant, so no alternative is returned.
    outcome = Run(GerundR(0), Split().Reflexive(2));
    EXPECT_EQ(outcome.form, "умывши");
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.alt, "") << "no в form with a reflexive postfix";
}

// ---------------------------------------------------------------- marks

struct MarkCase {
    // The form is expected even when the error is set: a restricted form is still built and then
    // flagged.
    const char* what;
    const char* line;
    Split split;
    AnalysisRecord reading;
    const char* form;
    std::int32_t error;
};

// Marks 1, 2, 3 and ^ change endings. The marks ?, !, -, &, Ц, Ч, Ы, 8, 9 and 7 refuse certain
// forms with kRestricted. Marks written after ( are ignored.
const MarkCase kMarkCases[] = {
    {"mark 1: nominative plural in а", "глаз м 1c marks=1", {}, NounR(0, 1), "глаза", 0},
    {"mark 1: inanimate accusative plural in а", "глаз м 1c marks=1", {}, NounR(3, 1), "глаза",
     0},
    {"mark 1: nominative plural in я", "учитель мо 2a marks=1", {}, NounR(0, 1), "учителя", 0},
    {"mark 1: an animate accusative plural keeps the genitive", "учитель мо 2a marks=1", {},
     NounR(3, 1), "учителей", 0},
    {"mark 1: neuter plural in и", "яблоко с 3a marks=1", {}, NounR(0, 1), "яблоки", 0},
    {"mark 1: neuter accusative plural", "яблоко с 3a marks=1", {}, NounR(3, 1), "яблоки", 0},
    {"mark 1: neuter of type 1 in ы", "колено с 1a marks=1", {}, NounR(0, 1), "колены", 0},
    {"mark 2: genitive plural without ending", "солдат мо 1a marks=2", {}, NounR(1, 1),
     "солдат", 0},
    {"mark 2: animate accusative plural", "солдат мо 1a marks=2", {}, NounR(3, 1), "солдат", 0},
    {"mark 2: genitive plural of a velar stem", "сапог м 3b marks=2", {}, NounR(1, 1), "сапог",
     0},
    {"mark 2: feminine genitive plural in ей", "доля ж 2e marks=2", {}, NounR(1, 1), "долей",
     0},
    {"mark 2: neuter genitive plural in ов", "облако с 3c marks=2", {}, NounR(1, 1), "облаков",
     0},
    {"mark 2: neuter genitive plural in ев", "платье с 6a marks=2", {}, NounR(1, 1), "платьев",
     0},
    {"mark 2: imperative in и becomes ь", "чистить нсв 4a marks=2", {}, ImperativeR(0),
     "чисть", 0},
    {"mark 2: imperative plural in ите becomes ьте", "чистить нсв 4a marks=2", {},
     ImperativeR(1), "чистьте", 0},
    {"mark 2: imperative plural in ьте becomes ите", "ставить нсв 4a marks=2", {},
     ImperativeR(1), "ставите", 0},
    {"mark 2: imperative in и", "ставить нсв 4a marks=2", {}, ImperativeR(0), "стави", 0},
    {"mark 2: imperative after a vowel", "стоить нсв 4b marks=2", {}, ImperativeR(0), "стой", 0},
    {"mark 3: imperative plural in ьте", "чистить нсв 4a marks=3", {}, ImperativeR(1),
     "чистьте", 0},
    {"mark 3: imperative singular in и", "ставить нсв 4a marks=3", {}, ImperativeR(0), "стави",
     0},
    {"mark ^: nouns in -ин", "горожанин мо 1a marks=^", {}, NounR(0, 1), "горожане", 0},
    {"mark ^: nouns in -ин, genitive plural", "горожанин мо 1a marks=^", {}, NounR(1, 1),
     "горожан", 0},
    {"mark ^: nouns in -енок", "котенок мо 3a marks=^", {}, NounR(0, 1), "котята", 0},
    {"mark ^: nouns in -енок, genitive plural", "котенок мо 3a marks=^", {}, NounR(1, 1),
     "котят", 0},
    {"mark ^: nouns in -енок, animate accusative plural", "котенок мо 3a marks=^", {},
     NounR(3, 1), "котят", 0},
    {"mark ^: nouns in -енок, genitive singular", "котенок мо 3a marks=^", {}, NounR(1, 0),
     "котенка", 0},
    {"mark ^: nouns in -онок", "медвежонок мо 3a marks=^", {}, NounR(4, 1), "медвежатами", 0},
    {"mark ^: verb ending ю becomes у", "колоть нсв 10c marks=^", {}, PresentR(1, 0), "колу", 0},
    {"mark ^: verb ending ют becomes ут", "колоть нсв 10c marks=^", {}, PresentR(3, 1), "колут",
     0},
    {"mark ^: present active participle in ущ", "колоть нсв 10c marks=^",
     Split().Suffix("ущ").Class(39), AdjR(0, 0, 0, 0), "колущий", 0},
    {"restriction ?: past passive participle", "читать св 1a marks=?",
     Split().Suffix("нн").Class(36), AdjR(0, 0, 0, 0), "читанный",
     form_error::kRestricted},
    {"restriction ?: short adjective", "новый п 1a marks=?", {}, AdjR(1, kU, 0, 1), "нова",
     form_error::kRestricted},
    {"restriction !: short adjective", "новый п 1a marks=!", {}, AdjR(1, kU, 1, kU), "новы",
     form_error::kRestricted},
    {"restriction -: short adjective", "новый п 1a marks=-", {}, AdjR(1, kU, 0, 0), "нов",
     form_error::kRestricted},
    {"restriction !: the full form stays", "новый п 1a marks=!", {}, AdjR(0, 0, 0, 0), "новый",
     0},
    {"restriction &: comparative", "новый п 1a marks=&", {}, AdjR(2, kU, kU, kU), "новее",
     form_error::kRestricted},
    {"pronoun: short form", "наш мс-п 4a", {}, Make(Pronoun, {1, 0, 0, 0, 1}), "наш",
     form_error::kRestricted},
    {"restriction Ц: singular noun", "ножницы ж 1a marks=Ц stem=ножниц", {}, NounR(0, 0), "ножница",
     form_error::kRestricted},
    {"restriction Ц: plural noun", "ножницы ж 1a marks=Ц stem=ножниц", {}, NounR(0, 1), "ножницы", 0},
    {"restriction Ч: plural noun", "молоко с 3d marks=Ч", {}, NounR(0, 1), "молока",
     form_error::kRestricted},
    {"restriction Ч: plural adjective", "новый п 1a marks=Ч", {}, AdjR(0, 0, 1, kU), "новые",
     form_error::kRestricted},
    {"restriction Ы: full adjective", "рад п 1a marks=Ы stem=рад", {}, AdjR(0, 0, 0, 0), "радый",
     form_error::kRestricted},
    {"restriction Ы: short adjective", "рад п 1a marks=Ы stem=рад", {}, AdjR(1, kU, 0, 1), "рада", 0},
    {"restriction 8: masculine", "рабочая п 1a marks=8 stem=рабоч", {}, AdjR(0, 0, 0, 0), "рабочый",
     form_error::kRestricted},
    {"restriction 8: full feminine", "рабочая п 1a marks=8 stem=рабоч", {}, AdjR(0, 1, 0, 1), "рабочой", 0},
    {"restriction 8: plural", "рабочая п 1a marks=8 stem=рабоч", {}, AdjR(0, 0, 1, kU), "рабочые",
     form_error::kRestricted},
    {"restriction 9: full neuter", "новое п 1a marks=9 stem=нов", {}, AdjR(0, 0, 0, 2), "новое", 0},
    {"restriction 9: short neuter", "новое п 1a marks=9 stem=нов", {}, AdjR(1, kU, 0, 2), "ново",
     form_error::kRestricted},
    {"restriction 7: full masculine", "новый п 1a marks=7", {}, AdjR(0, 3, 0, 0, 0), "нового",
     0},
    {"restriction 7: feminine", "новый п 1a marks=7", {}, AdjR(0, 0, 0, 1), "новая",
     form_error::kRestricted},
    {"marks behind ( do not count", "новый п 1a marks=(!", {}, AdjR(1, kU, 0, 1), "нова", 0},
};

TEST_F(SynthesiseFormTest, MarksChangeEndingsAndRestrictForms) {
    for (const MarkCase& c : kMarkCases) {
        // Load decodes each line afresh, so the marks of one case do not affect the next.
        Load(c.line);
        const Outcome outcome = Run(c.reading, c.split);
        EXPECT_EQ(outcome.form, c.form) << c.what;
        EXPECT_EQ(outcome.error, c.error) << c.what;
    }
}

TEST_F(SynthesiseFormTest, RejectedShortNeuterMayOpenACompound) {
    // The short neuter singular refused by mark ! moves compoundState from 0 to 1.
    Load("новый п 1a marks=!");
    Outcome outcome = Run(AdjR(1, kU, 0, 2));
    EXPECT_EQ(outcome.error, form_error::kRestricted);
    EXPECT_EQ(Flags.compoundState, 1);
    // A nonzero state is kept, and a refused short feminine leaves 0 untouched.
    Flags.compoundState = 2;
    Run(AdjR(1, kU, 0, 2));
    EXPECT_EQ(Flags.compoundState, 2) << "left alone when it is not 0";
    Flags.compoundState = 0;
    Run(AdjR(1, kU, 0, 1));
    EXPECT_EQ(Flags.compoundState, 0) << "only the short neuter singular";
}

// ----------------------------------------------------------- reflexives

struct ReflexiveCase {
    const char* what;
    const char* line;
    Split split;
    AnalysisRecord reading;
    std::int32_t error;
};

// Mode 1 (ся) fits verb forms ending in a consonant and mode 2 (сь) those ending in a vowel. A
// feminine active participle ending in a vowel takes both. Passive participles and nouns take
// neither. An adjective needs mark С.
const ReflexiveCase kReflexiveCases[] = {
    {"reflexive-only verb without a postfix", "учиться нсв 4c", {}, PresentR(3, 0),
     form_error::kReflexive},
    {"reflexive-only verb, Latin C: only the marks rule", "учить нсв 4c marks=C", {},
     PresentR(3, 0), form_error::kReflexiveOnly},
    // The marks give -128, then -129; the reflexive check passes passive participles.
    {"reflexive-only verb, passive participle without a postfix", "учиться нсв 4c",
     Split().Suffix("им"), ParticipleR(1, 1, 0, 0, 0, 0), form_error::kReflexiveOnly},
    {"passive participle with a postfix", "учиться нсв 4c", Split().Suffix("им").Reflexive(1),
     ParticipleR(1, 1, 0, 0, 0, 0), form_error::kReflexive},
    {"ся after a consonant", "учиться нсв 4c", Split().Reflexive(1), PresentR(3, 0), 0},
    {"ся after a vowel", "учиться нсв 4c", Split().Reflexive(1), PresentR(1, 0),
     form_error::kReflexive},
    {"сь after a vowel", "учиться нсв 4c", Split().Reflexive(2), PresentR(1, 0), 0},
    {"сь after a consonant", "учиться нсв 4c", Split().Reflexive(2), PresentR(3, 0),
     form_error::kReflexive},
    {"ся on an active participle ending in a vowel", "учиться нсв 4c",
     Split().Suffix("ащ").Reflexive(1).Class(39), AdjR(0, 0, 0, 1), 0},
    {"сь on an active participle ending in a vowel", "учиться нсв 4c",
     Split().Suffix("ащ").Reflexive(2).Class(39), AdjR(0, 0, 0, 1), 0},
    {"сь on an active participle ending in a consonant", "учиться нсв 4c",
     Split().Suffix("ащ").Reflexive(2).Class(39), AdjR(0, 0, 0, 0),
     form_error::kReflexive},
    {"ся on a passive participle", "учить нсв 4c", Split().Suffix("им").Reflexive(1),
     ParticipleR(1, 1, 0, 0, 0, 0), form_error::kReflexive},
    {"сь on a passive participle", "учить нсв 4c", Split().Suffix("им").Reflexive(2),
     ParticipleR(1, 1, 0, 0, 0, 1), form_error::kReflexive},
    {"ся on a gerund in а", "учиться нсв 4c", Split().Reflexive(1), GerundR(1), 0},
    {"ся on a noun", "стол м 1b", Split().Reflexive(1), NounR(0, 0), form_error::kReflexive},
    {"сь on a noun ending in a vowel", "сосна ж 1*d", Split().Reflexive(2), NounR(0, 0),
     form_error::kReflexive},
    {"ся on an adjective marked С", "выдающийся п 4a marks=С stem=выдающ", Split().Reflexive(1),
     AdjR(0, 0, 0, 0), 0},
    {"ся on an adjective without С", "новый п 1a", Split().Reflexive(1), AdjR(0, 0, 0, 0),
     form_error::kReflexive},
};

TEST_F(SynthesiseFormTest, ReflexivePostfixMustFitTheFormAndTheEntry) {
    for (const ReflexiveCase& c : kReflexiveCases) {
        Load(c.line);
        EXPECT_EQ(Run(c.reading, c.split).error, c.error) << c.what;
    }
}

// ------------------------------------------------------------- prefixes

struct PrefixCase {
    // The second prefix segmentation found; empty when there is none.
    const char* what;
    const char* line;
    const char* prefix;
    const char* prefix2;
    AnalysisRecord reading;
    std::int32_t error;
};

// Adjectives take пре, не and полу, and по only on the comparative. Nouns take пол before a
// consonant other than л, and пол- before a vowel or л, and neither in the nominative. Verbs need
// a prefix row, plus voicing, fleeting-vowel, ы and ъ rules. Foreign prefixes are set aside before
// the checks.
const PrefixCase kPrefixCases[] = {
    {"adjective пре", "новый п 1a", "пре", "", AdjR(0, 0, 0, 0), 0},
    {"adjective не", "новый п 1a", "не", "", AdjR(0, 0, 0, 0), 0},
    {"adjective полу", "новый п 1a", "полу", "", AdjR(0, 0, 0, 0), 0},
    {"adjective по on a comparative", "новый п 1a", "по", "", AdjR(2, kU, kU, kU), 0},
    {"adjective по on a full form", "новый п 1a", "по", "", AdjR(0, 0, 0, 0), form_error::kPrefix},
    {"adjective пре with a second prefix", "новый п 1a", "пре", "не", AdjR(0, 0, 0, 0),
     form_error::kPrefix},
    {"adjective with another prefix", "новый п 1a", "за", "", AdjR(0, 0, 0, 0),
     form_error::kPrefix},
    {"adjective marked [ takes any prefix", "новый п 1a marks=[", "за", "", AdjR(0, 0, 0, 0), 0},
    {"pronoun кое-", "какой мс-п 4a", "кое-", "", PronR(0, 0, 0), 0},
    {"pronoun кой-", "какой мс-п 4a", "кой-", "", PronR(0, 0, 0), 0},
    {"pronoun ни", "какой мс-п 4a", "ни", "", PronR(0, 0, 0), 0},
    {"pronoun ни with a second prefix", "какой мс-п 4a", "ни", "за", PronR(0, 0, 0),
     form_error::kPrefix},
    {"pronoun with another prefix", "какой мс-п 4a", "за", "", PronR(0, 0, 0),
     form_error::kPrefix},
    {"noun пол before a consonant", "час м 1c", "пол", "", NounR(1, 0), 0},
    {"noun пол in another case", "час м 1c", "пол", "", NounR(0, 0), form_error::kPrefix},
    {"noun пол- before a consonant", "час м 1c", "пол-", "", NounR(1, 0), form_error::kPrefix},
    {"noun пол- before a vowel", "яблоко с 3a", "пол-", "", NounR(1, 0), 0},
    {"noun пол before a vowel", "яблоко с 3a", "пол", "", NounR(1, 0), form_error::kPrefix},
    {"noun пол- before л", "лимон м 1a", "пол-", "", NounR(1, 0), 0},
    {"noun пол before л", "лимон м 1a", "пол", "", NounR(1, 0), form_error::kPrefix},
    {"noun with a second prefix", "час м 1c", "пол", "не", NounR(1, 0), form_error::kPrefix},
    {"noun with another prefix", "час м 1c", "за", "", NounR(1, 0), form_error::kPrefix},
    {"verb with a prefix row", "читать нсв 1a row=1", "про", "", PastR(0, 0), 0},
    {"verb whose entry admits no prefix", "читать нсв 1a", "про", "", PastR(0, 0),
     form_error::kPrefix},
    {"verb: рас before a voiceless letter", "писать нсв 6c row=1", "рас", "", PastR(0, 0), 0},
    {"verb: раз before a voiceless letter", "писать нсв 6c row=1", "раз", "", PastR(0, 0),
     form_error::kPrefix},
    {"verb: раз before a voiced letter", "бить нсв 11b row=1", "раз", "", PastR(0, 0), 0},
    {"verb: рас before a voiced letter, no second prefix", "бить нсв 11b row=1", "рас", "",
     PastR(0, 0), 0},
    {"verb: рас before a voiced second prefix", "бить нсв 11b row=1", "рас", "до", PastR(0, 0),
     form_error::kPrefix},
    {"verb: раз before a voiceless second prefix", "бить нсв 11b row=1", "раз", "по",
     PastR(0, 0), form_error::kPrefix},
    {"verb: с is not tested for voicing", "бить нсв 11b row=1", "с", "", PastR(0, 0), 0},
    {"fleeting vowel: со before two consonants", "брать нсв 6*b row=1", "со", "", PastR(0, 0),
     0},
    {"fleeting vowel: с before two consonants", "брать нсв 6*b row=1", "с", "", PastR(0, 0),
     form_error::kPrefix},
    {"fleeting vowel: с before a consonant and a vowel", "бить нсв 11*b row=1", "с", "",
     PastR(0, 0), 0},
    {"fleeting vowel: со before a consonant and a vowel", "бить нсв 11*b row=1", "со", "",
     PastR(0, 0), form_error::kPrefix},
    {"не on a finite verb", "читать нсв 1a row=1", "не", "", PastR(0, 0), form_error::kPrefix},
    {"не as second prefix of a finite verb", "читать нсв 1a row=1", "про", "не", PastR(0, 0),
     form_error::kPrefix},
    {"verb пол", "читать нсв 1a row=1", "пол", "", PastR(0, 0), form_error::kPrefix},
    {"verb with a hyphenated prefix", "читать нсв 1a row=1", "кое-", "", PastR(0, 0),
     form_error::kPrefix},
    {"verb with пол as second prefix", "читать нсв 1a row=1", "про", "пол", PastR(0, 0),
     form_error::kPrefix},
    {"prefix in ы without a second prefix", "читать нсв 1a row=1", "ыз", "", PastR(0, 0),
     form_error::kPrefix},
    {"prefix in ы before a consonant-final second prefix", "читать нсв 1a row=1", "ыз", "вз",
     PastR(0, 0), 0},
    {"hard sign before an iotated letter", "ехать нсв 5a row=1", "объ", "", PastR(0, 0), 0},
    {"hard sign before another letter", "читать нсв 1a row=1", "объ", "", PastR(0, 0),
     form_error::kPrefix},
    {"consonant prefix before an iotated letter", "ехать нсв 5a row=1", "об", "", PastR(0, 0),
     form_error::kPrefix},
    {"vowel prefix before an iotated letter", "ехать нсв 5a row=1", "при", "", PastR(0, 0), 0},
    {"second prefix in ъ after a prefix without iotation", "ехать нсв 5a row=1", "при", "объ",
     PastR(0, 0), form_error::kPrefix},
    {"foreign prefix alone", "читать нсв 1a", "анти", "", PastR(0, 0), 0},
    {"foreign prefix, then a prefix the entry takes", "читать нсв 1a row=1", "квази", "про",
     PastR(0, 0), 0},
    {"foreign prefix, then a prefix the entry refuses", "читать нсв 1a", "квази", "про",
     PastR(0, 0), form_error::kPrefix},
    {"foreign second prefix is set aside", "читать нсв 1a row=1", "про", "псевдо", PastR(0, 0),
     0},
    {"uninflected entry with a prefix", "вдруг н 0", "за", "", Make(Adverb, {}),
     form_error::kPrefix},
};

TEST_F(SynthesiseFormTest, PrefixesTheEntryAdmits) {
    for (const PrefixCase& c : kPrefixCases) {
        Load(c.line);
        // Both prefixes pass through Split; the prefix check may set some aside while it works,
        // and the two lines below check that they are restored.
        EXPECT_EQ(Run(c.reading, Split().Prefix(c.prefix).Prefix2(c.prefix2)).error, c.error)
            << c.what;
        // The prefixes the checks set aside are back.
        EXPECT_EQ(Utf(Segmentation.currentPrefix), c.prefix) << c.what;
        EXPECT_EQ(Utf(Segmentation.currentPrefix2), c.prefix2) << c.what;
    }
}

TEST_F(SynthesiseFormTest, EntriesThatOccurOnlyWithAPrefix) {
    // Marks Щ and Ь both require a prefix, so the bare past form is refused.
    for (const char* line : {"читать нсв 1a marks=Щ", "читать нсв 1a marks=Ь"}) {
        Load(line);
        EXPECT_EQ(Run(PastR(0, 0)).error, form_error::kPrefix) << line;
    }
}

TEST(AlternatingPrefixes, TheTwentyNineAndNoOthers) {
    // All 29 listed prefixes are accepted.
    for (const char* prefix : {"в",   "во",  "над", "надо", "об",  "обо",  "от",  "ото",
                               "под", "подо", "пред", "предо", "с", "со",  "вз",  "вс",
                               "взо", "воз", "вос", "возо", "из",  "ис",   "изо", "низ",
                               "нис", "низо", "раз", "рас",  "разо"})
        EXPECT_TRUE(IsAlternatingPrefix(Cp(prefix))) << prefix;
    // The rejected sample includes the empty string and variants with a hyphen or a hard sign,
    // which must not match their plain forms.
    for (const char* prefix : {"", "вы", "по", "про", "пере", "за", "о", "раз-", "разъ", "объ"})
        EXPECT_FALSE(IsAlternatingPrefix(Cp(prefix))) << prefix;
}

// -------------------------------------------------- delta dictionary forms

class DeltaFormTest : public SynthesiseFormTest {
protected:
    void SetUp() override {
        // Delta entries need a loaded dictionary, so this fixture compiles a small lexicon and
        // loads it on top of the base setup.
        SynthesiseFormTest::SetUp();
        // An entry for человек with mark @ and its delta line giving the stem люд, plus two
        // entries marked @Ъ that have no delta line.
        const auto dir = testing::CompileTestDictionaryText(
            "человек мо 3a marks=@\n"
            "@delta человек мо 0 base=люд codes=mi\n"
            "ребенок мо 3*a marks=@Ъ\n"
            "рад п 1a marks=@Ъ\n",
            "synthesise_form_delta");
        // LoadDictionary returns 0 on success; any other value stops the test and shows the
        // dictionary's error text.
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    }
};

TEST_F(DeltaFormTest, DeltaFormsAreRefused) {
    Load("человек мо 3a marks=@");
    // The nominative plural is listed in the delta dictionary, so synthesis refuses it and returns
    // only the delta stem.
    Outcome outcome = Run(NounR(0, 1));
    EXPECT_EQ(outcome.error, form_error::kDeltaForm);
    EXPECT_EQ(outcome.form, "люд") << "the delta entry's stem, no ending";
    // Forms the delta dictionary does not list are built as usual.
    outcome = Run(NounR(1, 0));
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.form, "человека");
}

TEST_F(DeltaFormTest, HardSignEntriesWithoutADeltaFormHaveNoForm) {
    Load("ребенок мо 3*a marks=@Ъ");
    // With Ъ and no delta line the plural has no form at all.
    Outcome outcome = Run(NounR(0, 1));
    EXPECT_EQ(outcome.error, form_error::kDeltaForm);
    EXPECT_EQ(outcome.form, "");
    // With a prefix, only the prefix comes back.
    EXPECT_EQ(Run(NounR(0, 1), Split().Prefix("пол")).form, "пол");
    // An adjective read with an ending is built as usual.
    Load("рад п 1a marks=@Ъ");
    // An adjective reading with the ending а is built as usual despite @Ъ.
    outcome = Run(AdjR(1, kU, 0, 1), Split().Ending("а"));
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.form, "рада");
    // An empty ending counts as a reading without an ending, so the delta rule refuses it.
    outcome = Run(AdjR(1, kU, 0, 0), Split().Ending(""));
    EXPECT_EQ(outcome.error, form_error::kDeltaForm);
}

}  // namespace
}  // namespace lexova
