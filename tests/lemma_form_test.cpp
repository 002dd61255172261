// Form synthesis for lemma building: the dictionary form of a reading's entry,
// built from its snapshot, with the reflexive postfix, the participle's
// adjectival ending, the fitted prefix and the status.
#include <gtest/gtest.h>

#include <string>

#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry.h"
#include "dictionary/entry_codec.h"
#include "lexicon/lexicon.h"
#include "synthesis/lemma_form.h"
#include "synthesis/synthesise_form.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_text.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// Tests SynthesiseLemmaForm, which rewrites a reading's stem buffer into the dictionary form of
// its entry and reports a status, an alternative form and changes to the entry snapshot. The
// fixture builds an EntrySnapshot by parsing a lexicon line into the global CurrentEntry and
// Segmentation and running ParseStemEntry. It then passes the snapshot's fields to the synthesiser
// by reference, so the tests can see what the call changed. Because CurrentEntry, Segmentation and
// Flags are shared engine state, SetUp resets them and TearDown frees any loaded dictionary. Cases
// cover nouns, adjectives, verbs, participles, gerunds, prefix fitting, refusal statuses and
// entries resolved through delta lines.
constexpr std::uint8_t kU = kUnsetFeature;

// Fills features from index 0 in the order given, and leaves later feature bytes at
// AnalysisRecord's defaults. The helpers below fix which position each byte takes for their word
// class.
AnalysisRecord Make(std::uint8_t wordClass, std::initializer_list<std::uint8_t> bytes) {
    AnalysisRecord reading;
    reading.wordClass = wordClass;
    std::size_t i = 0;
    for (auto byte : bytes) reading.features[i++] = byte;
    return reading;
}

AnalysisRecord NounR(std::uint8_t c, std::uint8_t number) { return Make(Noun, {c, number}); }
AnalysisRecord AdjR(std::uint8_t form, std::uint8_t c, std::uint8_t number, std::uint8_t gender) {
    return Make(Adjective, {form, c, number, gender, 1});
}
AnalysisRecord InfinitiveR() { return Make(Infinitive, {}); }
// The full masculine nominative singular of a participle (what lemma building asks for).
AnalysisRecord ParticipleLemmaR(std::uint8_t tense, std::uint8_t voice) {
    return Make(Participle, {0, tense, voice, 0, 0, 0, 0, 1, kU});
}
// Differs from ParticipleLemmaR only in carrying 1 as its first byte, where the participle carries
// 0; it also sets just three bytes.
AnalysisRecord GerundR(std::uint8_t tense) { return Make(Participle, {1, tense, 0}); }

// Collects everything one synthesis call produced, so a test can inspect the form, the
// alternative, both statuses and the mutated snapshot and record together.
struct LemmaOutcome {
    std::string form, alt;  // UTF-8
    std::int32_t status = 0;
    // Starts at -1, not 0, so the tests' check for 0 proves the call actually wrote it.
    std::int32_t spareStatus = -1;
    AnalysisRecord reading;
    EntrySnapshot snapshot;  // as the call left it
    // Passed by reference into the call and read back, so a test can see whether the entry's mark
    // changed it.
    std::uint8_t animate = 0;
};

class LemmaFormTest : public ::testing::Test {
protected:
    // Earlier tests and Snapshot leave values in the global engine state; clearing them keeps one
    // case's entry from leaking into the next.
    void SetUp() override {
        CurrentEntry = CurrentEntryRecord{};
        Segmentation = SegmentationState{};
        Flags.reflexiveMode = 0;
    }
    // Frees the dictionary that LemmaDeltaTest loads, so it is not still loaded in the next test.
    void TearDown() override { FreeDictionary(); }

    // The snapshot that confirmation would have taken of the entry of `line`,
    // with the prefix the reading was found with.
    EntrySnapshot Snapshot(std::string_view line, std::string_view prefixUtf8 = {}) {
        LexiconLine parsed;
        LexiconError error;
        EXPECT_TRUE(ParseLexiconLine(line, 1, parsed, error)) << error.message;
        CurrentEntry = CurrentEntryRecord{};
        // Seeded before ParseStemEntry; after the parse, the snapshot copies whatever values the
        // parse left in both fields.
        CurrentEntry.stressScheme2 = "a";
        CurrentEntry.stressScheme2Code = "a";
        CurrentEntry.pendingEntries = EncodeEntry(parsed.entry);
        Segmentation.workWord = parsed.key;
        // Reads the pending encoded entry and the work word set just above, and fills
        // CurrentEntry's mark, type, schemes, remark and marks.
        ParseStemEntry();
        key_ = parsed.key;
        EntrySnapshot snapshot;
        // The snapshot keeps at most 7 units of the mark, the first unit of the stress scheme and
        // 25 of the remark; the call below is likewise told the mark holds 7.
        snapshot.mark = CurrentEntry.mark.substr(0, 7);
        snapshot.typeNumber = CurrentEntry.typeNumber;
        snapshot.stressScheme = CurrentEntry.stressScheme.substr(0, 1);
        snapshot.remark = CurrentEntry.remark.substr(0, 25);
        snapshot.marks = CurrentEntry.marks;
        // The prefix comes from the caller, not from the lexicon line: it is the prefix the
        // reading was found with.
        snapshot.prefix = Cp(prefixUtf8);
        snapshot.stressSchemeCode = CurrentEntry.stressSchemeCode;
        snapshot.stressScheme2 = CurrentEntry.stressScheme2;
        snapshot.stressScheme2Code = CurrentEntry.stressScheme2Code;
        snapshot.shortScheme = CurrentEntry.shortScheme;
        return snapshot;
    }

    LemmaOutcome Lemma(EntrySnapshot snapshot, const AnalysisRecord& reading,
                       std::uint8_t reflexive = 0, std::uint8_t animate = 0,
                       std::string_view stemUtf8 = {}) {
        LemmaOutcome outcome;
        outcome.snapshot = std::move(snapshot);
        outcome.reading = reading;
        // The reading points at the outcome's own snapshot during the call; it is reset to null
        // before returning, because the outcome is returned by value and the pointer would
        // otherwise still refer to this local object.
        outcome.reading.entry = &outcome.snapshot;
        // An empty stem argument means the entry's key, as remembered by the last Snapshot call.
        outcome.reading.stem = stemUtf8.empty() ? key_ : Cp(stemUtf8);
        outcome.animate = animate;
        // Lemma building empties the segmentation prefixes first.
        Segmentation.currentPrefix.clear();
        Segmentation.currentPrefix2.clear();
        // Starts as the reading's stem and is overwritten with the lemma. The 255 passed with it,
        // and with the alternative buffer, gives each buffer's capacity.
        std::string stemBuffer = outcome.reading.stem;
        std::string alternative;
        EntrySnapshot& s = outcome.snapshot;
        SynthesiseLemmaForm(outcome.reading, stemBuffer, 255, outcome.spareStatus, outcome.status,
                            s.remark, outcome.animate, reflexive, s.shortScheme, s.stressScheme2,
                            s.marks, s.stressScheme, s.typeNumber, s.mark, 7, alternative, 255);
        outcome.reading.entry = nullptr;
        outcome.form = Utf(stemBuffer);
        outcome.alt = Utf(alternative);
        return outcome;
    }

    LemmaOutcome Lemma(std::string_view line, const AnalysisRecord& reading,
                       std::uint8_t reflexive = 0, std::string_view prefix = {}) {
        return Lemma(Snapshot(line, prefix), reading, reflexive);
    }

    std::string key_;
};

// One table row: a lexicon line, the prefix found with the reading (empty for none), the reading,
// the reflexive flag, and the expected form and status.
struct LemmaCase {
    const char* what;
    const char* line;
    const char* prefix;
    AnalysisRecord reading;
    std::uint8_t reflexive;
    const char* form;  // null: the status alone is tested
    std::int32_t status;
};

// The form in a row with a nonzero status is never compared, since LemmaForms checks forms only
// when the status is 0; a null form tests the status alone.
const LemmaCase kLemmaCases[] = {
    {"noun", "стол м 1b", "", NounR(0, 0), 0, "стол", 0},
    {"noun on the stored stem of a fleeting vowel", "кружок м 3*b", "", NounR(0, 0), 0,
     "кружок", 0},
    {"noun in -мя", "время с 8c marks=^", "", NounR(0, 0), 0, "время", 0},
    {"plural-only noun", "ножницы ж 1a marks=Ц stem=ножниц", "", NounR(0, 1), 0, "ножницы", 0},
    {"adjective", "хороший п 4a/b", "", AdjR(0, 0, 0, 0), 0, "хороший", 0},
    {"adjective with stress b", "большой п 4b", "", AdjR(0, 0, 0, 0), 0, "большой", 0},
    {"adjectival numeral, stem dictionary spelling", "пятый числ-п 1a", "", AdjR(0, 0, 0, 0), 0,
     "пятый", 0},
    {"infinitive", "рисовать нсв 2a", "", InfinitiveR(), 0, "рисовать", 0},
    {"infinitive in ти", "вести нсв 7b marks=И remark=(+д+)", "", InfinitiveR(), 0, "вести", 0},
    {"infinitive in чь", "печь нсв 8b remark=(+к+)", "", InfinitiveR(), 0, "печь", 0},
    {"reflexive infinitive in ться", "учиться нсв 4c", "", InfinitiveR(), 1, "учиться", 0},
    {"reflexive infinitive in чься", "печься нсв 8b remark=(+к+)", "", InfinitiveR(), 1,
     "печься", 0},
    {"reflexive infinitive in тись", "нестись нсв 7b marks=И remark=(+с+)", "", InfinitiveR(), 1,
     "нестись", 0},
    {"reflexive past gerund in шись", "нестись нсв 7b marks=И remark=(+с+)", "", GerundR(0), 1,
     "несшись", 0},
    {"reflexive past gerund in вшись", "умыться св 12a", "", GerundR(0), 1, "умывшись", 0},
    {"present active participle", "читать нсв 1a", "", ParticipleLemmaR(1, 0), 0, "читающий",
     0},
    {"reflexive present active participle", "учиться нсв 4c", "", ParticipleLemmaR(1, 0), 1,
     "учащийся", 0},
    {"reflexive present active participle in ущ", "писаться нсв 6c", "",
     ParticipleLemmaR(1, 0), 1, "пишущийся", 0},
    {"reflexive past active participle", "учиться нсв 4c", "", ParticipleLemmaR(0, 0), 1,
     "учившийся", 0},
    {"present passive participle", "любить нсв 4c", "", ParticipleLemmaR(1, 1), 0, "любимый", 0},
    {"past passive participle with a prefix", "читать нсв 1a row=1", "про",
     ParticipleLemmaR(0, 1), 0, "прочитанный", 0},
    {"past passive participle of an unprefixed imperfective", "читать нсв 1a", "",
     ParticipleLemmaR(0, 1), 0, "читан", form_error::kNoParticiple},
    {"past passive participle in енн", "любить нсв 4c row=1", "воз", ParticipleLemmaR(0, 1), 0,
     "возлюбленный", 0},
    {"present passive participle of type 1: the stress letter counts", "читать нсв 1a short=b",
     "", ParticipleLemmaR(1, 1), 0, "читаемый", 0},
    {"present passive participle of type 2 with stress b", "жевать нсв 2b", "",
     ParticipleLemmaR(1, 1), 0, "жуем", form_error::kNoParticiple},
    {"reflexive passive participle", "читать нсв 1a", "", ParticipleLemmaR(1, 1), 1, "читаем",
     form_error::kPassiveReflexive},
    {"prefix со becomes с before a consonant and a vowel", "бить нсв 11*b row=1", "со",
     InfinitiveR(), 0, "сбить", 0},
    {"prefix изо becomes ис before a voiceless letter", "пить нсв 11*b row=1", "изо",
     InfinitiveR(), 0, "испить", 0},
    {"prefix в becomes во before two consonants", "брать нсв 6*b row=1", "в", InfinitiveR(), 0,
     "вобрать", 0},
    {"prefix рас becomes разо before two consonants", "рвать нсв 6*b row=1", "рас",
     InfinitiveR(), 0, "разорвать", 0},
    {"prefix со stays before two consonants", "брать нсв 6*b row=1", "со", InfinitiveR(), 0,
     "собрать", 0},
    {"prefix с stays before a consonant and a vowel", "бить нсв 11*b row=1", "с", InfinitiveR(),
     0, "сбить", 0},
    {"no fitting without the fleeting-vowel mark", "бить нсв 11b row=1", "со", InfinitiveR(), 0,
     "собить", 0},
    {"no fitting of a prefix that does not alternate", "брать нсв 6*b row=1", "за",
     InfinitiveR(), 0, "забрать", 0},
    {"entry that needs a prefix, without one", "производить нсв 4c marks=Ь", "", InfinitiveR(),
     0, "производить", form_error::kPrefix},
    {"entry that needs a prefix, stem in произо", "произойти св 12a marks=Ь stem=произо", "",
     InfinitiveR(), 0, nullptr, 0},
    {"entry that needs a prefix, with one", "водить нсв 4c marks=Ь row=1", "про", InfinitiveR(),
     0, "проводить", 0},
    {"short adjective of an entry marked -", "новый п 1a marks=-", "", AdjR(1, kU, 0, 0), 0,
     "нов", form_error::kRestricted},
    {"short adjective of an entry marked !", "новый п 1a marks=!", "", AdjR(1, kU, 0, 0), 0,
     "нов", form_error::kRestricted},
    {"short adjective of an entry marked Ы", "рад п 1a marks=Ы stem=рад", "", AdjR(1, kU, 0, 0),
     0, "рад", 0},
    {"participle of a verb whose third mark restricts adjectives", "читать нсв 1a marks=QS8",
     "", ParticipleLemmaR(1, 0), 0, "читающий", 0},
    {"participle of a verb whose first mark restricts adjectives", "читать нсв 1a marks=8", "",
     ParticipleLemmaR(1, 0), 0, "читающий", form_error::kRestricted},
};

TEST_F(LemmaFormTest, LemmaForms) {
    for (const LemmaCase& c : kLemmaCases) {
        const LemmaOutcome outcome = Lemma(c.line, c.reading, c.reflexive, c.prefix);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        // A refused form is no lemma: only the status counts.
        if (c.status == 0 && c.form != nullptr) {
            EXPECT_EQ(outcome.form, c.form) << c.what;
        }
        // Every case expects the spare status to be written as 0, including the rows where the
        // main status is a refusal.
        EXPECT_EQ(outcome.spareStatus, 0) << c.what;
    }
}

// The alternative is written to its own buffer, while the main form stays in the stem buffer; for
// nouns and comparatives that have no alternative here, the buffer stays empty.
TEST_F(LemmaFormTest, AlternativeGoesToItsOwnBuffer) {
    // A noun read with "пол" and mark Р: the lemma is полчаса, not полчасу.
    LemmaOutcome outcome = Lemma("час м 1c marks=Р", NounR(1, 0), 0, "пол");
    EXPECT_EQ(outcome.form, "полчаса");
    EXPECT_EQ(outcome.alt, "полчасу");
    // A past gerund: the main form and its alternative.
    outcome = Lemma("прочитать св 1a", GerundR(0));
    EXPECT_EQ(outcome.form, "прочитавши");
    EXPECT_EQ(outcome.alt, "прочитав");
    // A reflexive gerund with mark 9: both forms get their postfix.
    outcome = Lemma("принестись св 7b marks=И9 remark=(+с+)", GerundR(0), 1);
    EXPECT_EQ(outcome.form, "принесясь");
    EXPECT_EQ(outcome.alt, "принесшись");
    // No instrumental or comparative alternatives on this side.
    EXPECT_EQ(Lemma("сосна ж 1*d", NounR(4, 0)).alt, "");
    EXPECT_EQ(Lemma("новый п 1a", AdjR(2, kU, kU, kU)).alt, "");
}

// Besides the form, the call leaves traces the caller reads: the snapshot's aspect mark, suffix
// and fitted prefix, the record's stem and word class, and its stress scheme.
TEST_F(LemmaFormTest, SnapshotAndRecordKeepWhatTheLemmaWasBuiltFrom) {
    LemmaOutcome outcome = Lemma("читать нсв 1a row=1", ParticipleLemmaR(0, 1), 0, "про");
    EXPECT_EQ(Utf(outcome.snapshot.mark), "св") << "a prefixed imperfective became perfective";
    EXPECT_EQ(Utf(outcome.snapshot.suffix), "нн");
    EXPECT_EQ(Utf(outcome.snapshot.prefix), "про");
    EXPECT_EQ(Utf(outcome.reading.stem), "чита");
    EXPECT_EQ(outcome.reading.wordClass, Adjective) << "a participle takes its adjectival ending";
    EXPECT_EQ(Utf(outcome.snapshot.stressScheme), "a");

    outcome = Lemma("бить нсв 11*b row=1", InfinitiveR(), 0, "со");
    EXPECT_EQ(Utf(outcome.snapshot.prefix), "с") << "the fitted prefix";
    EXPECT_EQ(Utf(outcome.snapshot.mark), "св");

    outcome = Lemma("любить нсв 4c", ParticipleLemmaR(1, 0));
    // The mark is expected to be "нсв" after the call even though the participle path changes it
    // to "п" along the way.
    EXPECT_EQ(Utf(outcome.snapshot.mark), "нсв") << "the mark п of the ending pass is put back";
}

// A paradigm class that the engine held before the call must be the one it holds after it, even
// though synthesis works through CurrentEntry.
TEST_F(LemmaFormTest, ParadigmClassOfTheEngineIsPutBack) {
    EntrySnapshot snapshot = Snapshot("сосна ж 1*d");
    CurrentEntry.paradigmClass = 77;
    EXPECT_EQ(Lemma(snapshot, NounR(0, 0)).form, "сосна");
    EXPECT_EQ(CurrentEntry.paradigmClass, 77);
}

TEST_F(LemmaFormTest, ClassAndAnimacyFromTheMarkText) {
    // The accusative shows the animacy the mark gives.
    EntrySnapshot snapshot = Snapshot("кот мо 1b");
    // The animate argument goes in as 0 and comes back as 1 from the "мо" mark, and the accusative
    // is built as animate; the record's own animacy byte stays unset.
    LemmaOutcome outcome = Lemma(snapshot, NounR(3, 0), 0, 0);
    EXPECT_EQ(outcome.form, "кота");
    EXPECT_EQ(outcome.animate, 1);
    EXPECT_EQ(outcome.reading.features[3], kU) << "the record's animacy byte is not changed";

    snapshot = Snapshot("стол м 1b");
    outcome = Lemma(snapshot, NounR(3, 0), 0, 1);
    EXPECT_EQ(outcome.form, "стол");
    EXPECT_EQ(outcome.animate, 0);

    // A pronoun mark leaves the animate byte as it was.
    snapshot = Snapshot("наш мс-п 4a");
    // With a pronoun mark the animate value passed in, 7, comes back unchanged.
    EXPECT_EQ(Lemma(snapshot, Make(Pronoun, {0, 0, 0, 0, 1}), 0, 7).animate, 7);

    // The delta dictionary's spelling of the adjectival numeral mark.
    snapshot = Snapshot("пятый числ-п 1a");
    snapshot.mark = Cp("числ.-п");
    EXPECT_EQ(Lemma(snapshot, AdjR(0, 0, 0, 0)).form, "пятый");

    // A mark that names no class: the class the engine had stays.
    snapshot = Snapshot("стол м 1b");
    snapshot.mark = Cp("#7");
    CurrentEntry.paradigmClass = 1;
    // Since "#7" names no class, the class of 1 set just above stays in force and is expected to
    // give this form for these feature bytes.
    EXPECT_EQ(Lemma(snapshot, NounR(1, 1)).form, "столов");
}

TEST_F(LemmaFormTest, AlternateStemEntriesGetTheirDictionaryStem) {
    // Each entry carries mark z and a stored alternate stem, yet the lemma is expected to be the
    // dictionary spelling, not one built on that stem.
    EXPECT_EQ(Lemma("рисовать нсв 2a marks=z stem=рису", InfinitiveR()).form, "рисовать");
    EXPECT_EQ(Lemma("котенок мо 3a marks=^z stem=котят", NounR(0, 0)).form, "котенок");
    EXPECT_EQ(Lemma("любить нсв 4c marks=z stem=любл", InfinitiveR()).form, "любить");
}

class LemmaDeltaTest : public LemmaFormTest {
protected:
    void SetUp() override {
        LemmaFormTest::SetUp();
        // Compiles a small dictionary whose "@delta" lines give forms for the key "ш" under both
        // aspects, together with a hard-sign entry that has no delta line.
        const auto dir = testing::CompileTestDictionaryText(
            "шел нсв 7b marks=y@5 stem=ш\n"
            "@delta ш св 0 base=йти codes=zi\n"
            "@delta ш нсв 0 base=идти codes=zi\n"
            "ребенок мо 3*a marks=@Ъ\n",
            "lemma_form_delta");
        // A nonzero return fails the fixture; DictionaryError then supplies the reason.
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    }
};

TEST_F(LemmaDeltaTest, DeltaEntryGivesTheLemma) {
    LemmaOutcome outcome = Lemma("шел нсв 7b marks=y@5 stem=ш", InfinitiveR());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.form, "идти");
    // With a prefix the entry is perfective: the perfective delta entry.
    outcome = Lemma("шел нсв 7b marks=y@5 stem=ш row=1", InfinitiveR(), 0, "при");
    EXPECT_EQ(outcome.form, "прийти");
}

TEST_F(LemmaDeltaTest, HardSignEntryWithoutADeltaFormHasNoLemma) {
    const LemmaOutcome outcome = Lemma("ребенок мо 3*a marks=@Ъ", NounR(0, 0));
    EXPECT_EQ(outcome.status, 0);
    // Status 0 with an empty form: the entry yields no lemma, and this is not reported as an
    // error.
    EXPECT_EQ(outcome.form, "");
}

}  // namespace
}  // namespace lexova
