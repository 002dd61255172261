// The paradigm generator: the forms of well-known words, written by hand from
// Russian grammar ("ё" written "е", as the dictionary folds it), the engine
// state it leaves, the text it prints and the `lexova paradigm` command.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "core/engine_state.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry.h"
#include "grammar_text/tags.h"
#include "grammar_text/wording.h"
#include "lexicon/lexicon.h"
#include "synthesis/paradigm.h"
#include "synthesis/synthesise_form.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_text.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// Parses one lexicon line, giving 1 as its line number for error reports, and builds its paradigm
// from the parsed entry and key. EXPECT_TRUE does not stop the test, so after a parse failure
// BuildParadigm still runs with whatever `parsed` holds. The checks that follow then fail
// alongside the reported parse error.
Paradigm ParadigmOf(std::string_view line, ParadigmOptions options = {}) {
    LexiconLine parsed;
    LexiconError error;
    EXPECT_TRUE(ParseLexiconLine(line, 1, parsed, error)) << error.message;
    return BuildParadigm(parsed.entry, parsed.key, options);
}

// A linear search that returns the first form whose label matches exactly, or nullptr. Several
// tests dereference the result without checking it, so the labels they pass must exist in the
// paradigm or those tests break.
const ParadigmForm* Cell(const Paradigm& paradigm, std::string_view label) {
    for (const ParadigmForm& form : paradigm.forms)
        if (form.label == label) return &form;
    return nullptr;
}

// One expected cell: its form, and its alternative form or error where it has one.
struct Expected {
    std::string label;
    std::string form;
    // Left empty, the cell must have no alternative form: CheckTable compares altForm with this on
    // every listed cell. A table entry with only a label and a form therefore also asserts that
    // there is no alternative.
    std::string alt = "";
    // 0 means the cell must carry no error. Any other value must match the cell's error exactly,
    // e.g. kRefused for веденный in the Verbs table.
    std::int32_t error = 0;
};

// One lexicon line, the lemma its paradigm must report (UTF-8), and the cells to check. Cells the
// paradigm has but the table does not list are not checked at all.
struct ParadigmTable {
    const char* line;
    const char* lemma;
    std::vector<Expected> cells;
};

// Compares the lemma, then the form, alternative and error of each listed cell, after converting
// the paradigm's code-page strings to UTF-8 with Utf. A missing cell makes ASSERT_NE return from
// this helper only. The rest of that table is skipped, while the caller's loop goes on to its next
// table.
void CheckTable(const ParadigmTable& table, ParadigmOptions options = {}) {
    const Paradigm paradigm = ParadigmOf(table.line, options);
    EXPECT_EQ(Utf(paradigm.lemma), table.lemma) << table.line;
    for (const Expected& expected : table.cells) {
        const ParadigmForm* cell = Cell(paradigm, expected.label);
        ASSERT_NE(cell, nullptr) << table.line << ": no cell " << expected.label;
        EXPECT_EQ(Utf(cell->form), expected.form) << table.line << ": " << expected.label;
        EXPECT_EQ(Utf(cell->altForm), expected.alt) << table.line << ": " << expected.label;
        EXPECT_EQ(cell->error, expected.error) << table.line << ": " << expected.label;
    }
}

// ------------------------------------------------------------------ nouns

std::vector<Expected> NounCells(const char* forms, const char* insSgAlt = "") {
    // The twelve noun cells in the order the forms string must list them: six singular cases, then
    // the same six in the plural.
    static const char* const kLabels[] = {"Nom Sg", "Gen Sg", "Dat Sg", "Acc Sg",
                                          "Abl Sg", "Prep Sg", "Nom Pl", "Gen Pl",
                                          "Dat Pl", "Acc Pl", "Abl Pl", "Prep Pl"};
    // Words are read from the string separated by whitespace, one per label in kLabels order.
    std::istringstream in(forms);
    std::vector<Expected> cells;
    for (const char* label : kLabels) {
        // Declared inside the loop, so a string with fewer than twelve words yields empty forms
        // for the trailing labels rather than repeating the last word read.
        std::string word;
        in >> word;
        // "-" leaves the cell out of the check entirely. The кухня table uses this for the
        // genitive plural, which the rules do not build correctly.
        if (word == "-") continue;
        Expected cell{label, word};
        // Only the Abl Sg cell takes the given alternative, e.g. сосной with сосною. Every other
        // cell, and Abl Sg when insSgAlt is "", is expected to have no alternative.
        if (std::string_view(label) == "Abl Sg") cell.alt = insSgAlt;
        cells.push_back(cell);
    }
    return cells;
}

// Each table lists the twelve cells of one noun, covering fleeting vowels (кружок, сосна, ружьё),
// the "^" mark (котёнок, время) and a soft-sign stem (путь).
TEST(ParadigmTables, Nouns) {
    const ParadigmTable tables[] = {
        {"стол м 1b", "стол",
         NounCells("стол стола столу стол столом столе столы столов столам столы столами столах")},
        {"кружок м 3*b", "кружок",
         NounCells("кружок кружка кружку кружок кружком кружке кружки кружков кружкам кружки "
                   "кружками кружках")},
        // The dictionary's index of котёнок is 3*a with "^". With "*" the
        // fleeting-vowel rule takes the "о" out of "-енок" before the "^" rule
        // looks for "-енок", so the lexicon writes this noun without "*".
        {"котёнок мо 3a marks=^", "котенок",
         NounCells("котенок котенка котенку котенка котенком котенке котята котят котятам котят "
                   "котятами котятах")},
        {"сосна ж 1*d", "сосна",
         NounCells("сосна сосны сосне сосну сосной сосне сосны сосен соснам сосны соснами "
                   "соснах",
                   "сосною")},
        // The genitive plural кухонь has a vowel that no stem rule inserts: it
        // needs a whole-word entry.
        {"кухня ж 2*a", "кухня",
         NounCells("кухня кухни кухне кухню кухней кухне кухни - кухням кухни кухнями кухнях",
                   "кухнею")},
        {"время с 8c marks=^", "время",
         NounCells("время времени времени время временем времени времена времен временам "
                   "времена временами временах")},
        {"здание с 7a", "здание",
         NounCells("здание здания зданию здание зданием здании здания зданий зданиям здания "
                   "зданиями зданиях")},
        // The fleeting vowel gives the genitive plural its "ей"; the ending adds none.
        {"ружьё с 6*b", "ружье",
         NounCells("ружье ружья ружью ружье ружьем ружье ружья ружей ружьям ружья ружьями "
                   "ружьях")},
        {"путь м 8b", "путь",
         NounCells("путь пути пути путь путем пути пути путей путям пути путями путях")},
    };
    // Each table is checked on its own. A missing cell in one table does not stop the others.
    for (const auto& table : tables) CheckTable(table);
}

// ------------------------------------------------------------- adjectives

TEST(ParadigmTables, Adjectives) {
    // Adjective cells name case, number and gender, with animacy on the accusatives. The short
    // forms are checked for хороший only, since большой's short forms are suppletive.
    const ParadigmTable tables[] = {
        // The comparative лучше is suppletive: it needs a whole-word entry.
        {"хороший п 4a/b",
         "хороший",
         {{"Nom Sg Masc", "хороший"},
          {"Gen Sg Masc", "хорошего"},
          {"Dat Sg Masc", "хорошему"},
          {"Acc Sg Masc Anim", "хорошего"},
          {"Acc Sg Masc Unanim", "хороший"},
          {"Abl Sg Masc", "хорошим"},
          {"Prep Sg Masc", "хорошем"},
          {"Nom Sg Fem", "хорошая"},
          {"Gen Sg Fem", "хорошей"},
          {"Dat Sg Fem", "хорошей"},
          {"Acc Sg Fem", "хорошую"},
          {"Abl Sg Fem", "хорошей", "хорошею"},
          {"Prep Sg Fem", "хорошей"},
          {"Nom Sg Neutr", "хорошее"},
          {"Gen Sg Neutr", "хорошего"},
          {"Dat Sg Neutr", "хорошему"},
          {"Acc Sg Neutr", "хорошее"},
          {"Abl Sg Neutr", "хорошим"},
          {"Prep Sg Neutr", "хорошем"},
          {"Nom Pl", "хорошие"},
          {"Gen Pl", "хороших"},
          {"Dat Pl", "хорошим"},
          {"Acc Pl Anim", "хороших"},
          {"Acc Pl Unanim", "хорошие"},
          {"Abl Pl", "хорошими"},
          {"Prep Pl", "хороших"},
          {"Brief Sg Masc", "хорош"},
          {"Brief Sg Fem", "хороша"},
          {"Brief Sg Neutr", "хорошо"},
          {"Brief Pl", "хороши"}}},
        // The short forms велик, велика, велико, велики and the comparative
        // больше are suppletive: they need whole-word entries.
        {"большой п 4b",
         "большой",
         {{"Nom Sg Masc", "большой"},
          {"Gen Sg Masc", "большого"},
          {"Dat Sg Masc", "большому"},
          {"Acc Sg Masc Anim", "большого"},
          {"Acc Sg Masc Unanim", "большой"},
          {"Abl Sg Masc", "большим"},
          {"Prep Sg Masc", "большом"},
          {"Nom Sg Fem", "большая"},
          {"Gen Sg Fem", "большой"},
          {"Dat Sg Fem", "большой"},
          {"Acc Sg Fem", "большую"},
          {"Abl Sg Fem", "большой", "большою"},
          {"Prep Sg Fem", "большой"},
          {"Nom Sg Neutr", "большое"},
          {"Gen Sg Neutr", "большого"},
          {"Dat Sg Neutr", "большому"},
          {"Acc Sg Neutr", "большое"},
          {"Abl Sg Neutr", "большим"},
          {"Prep Sg Neutr", "большом"},
          {"Nom Pl", "большие"},
          {"Gen Pl", "больших"},
          {"Dat Pl", "большим"},
          {"Acc Pl Anim", "больших"},
          {"Acc Pl Unanim", "большие"},
          {"Abl Pl", "большими"},
          {"Prep Pl", "больших"}}},
    };
    // Both adjectives are checked in full for their full forms. Only хороший's short forms are
    // checked.
    for (const auto& table : tables) CheckTable(table);
}

// ------------------------------------------------------------------ verbs

TEST(ParadigmTables, Verbs) {
    // The error a cell carries when the rules build a form the verb lacks. The form text stays in
    // the cell, as the веденный and печенный rows show.
    constexpr std::int32_t kRefused = form_error::kNoParticiple;
    // Verb cells are grouped as infinitive, present/future, past, imperative, participles (the
    // active present one checked in oblique cases too) and gerunds. The past gerund's short
    // variant (рисовав) is expected as the alternative form.
    const ParadigmTable tables[] = {
        // The past passive participle рисованный is refused: an unprefixed
        // imperfective forms none (its prefixed forms do).
        {"рисовать нсв 2a",
         "рисовать",
         {{"inf", "рисовать"},
          {"Pres/Fut 1 p Sg", "рисую"},
          {"Pres/Fut 2 p Sg", "рисуешь"},
          {"Pres/Fut 3 p Sg", "рисует"},
          {"Pres/Fut 1 p Pl", "рисуем"},
          {"Pres/Fut 2 p Pl", "рисуете"},
          {"Pres/Fut 3 p Pl", "рисуют"},
          {"Past Sg Masc", "рисовал"},
          {"Past Sg Fem", "рисовала"},
          {"Past Sg Neutr", "рисовало"},
          {"Past Pl", "рисовали"},
          {"Imper 2 p Sg", "рисуй"},
          {"Imper 2 p Pl", "рисуйте"},
          {"Part Active Pres/Fut Nom Sg Masc", "рисующий"},
          {"Part Active Pres/Fut Gen Sg Fem", "рисующей"},
          {"Part Passive Pres/Fut Nom Sg Masc", "рисуемый"},
          {"Part Passive Pres/Fut Nom Pl", "рисуемые"},
          {"Part Active Past Nom Sg Masc", "рисовавший"},
          {"Part Active Past Dat Pl", "рисовавшим"},
          {"Gerund Pres/Fut", "рисуя"},
          {"Gerund Past", "рисовавши", "рисовав"}}},
        {"любить нсв 4c",
         "любить",
         {{"inf", "любить"},
          {"Pres/Fut 1 p Sg", "люблю"},
          {"Pres/Fut 2 p Sg", "любишь"},
          {"Pres/Fut 3 p Sg", "любит"},
          {"Pres/Fut 1 p Pl", "любим"},
          {"Pres/Fut 2 p Pl", "любите"},
          {"Pres/Fut 3 p Pl", "любят"},
          {"Past Sg Masc", "любил"},
          {"Past Sg Fem", "любила"},
          {"Past Pl", "любили"},
          {"Imper 2 p Sg", "люби"},
          {"Imper 2 p Pl", "любите"},
          {"Part Active Pres/Fut Nom Sg Masc", "любящий"},
          {"Part Passive Pres/Fut Nom Sg Masc", "любимый"},
          {"Part Passive Pres/Fut Brief Sg Fem", "любима"},
          {"Part Active Past Nom Sg Masc", "любивший"},
          {"Gerund Pres/Fut", "любя"},
          {"Gerund Past", "любивши", "любив"}}},
        // Not listed: the present gerund пиша, which the rules build although
        // the verb has none, and the refused past passive писанный.
        {"писать нсв 6c",
         "писать",
         {{"inf", "писать"},
          {"Pres/Fut 1 p Sg", "пишу"},
          {"Pres/Fut 2 p Sg", "пишешь"},
          {"Pres/Fut 3 p Sg", "пишет"},
          {"Pres/Fut 1 p Pl", "пишем"},
          {"Pres/Fut 2 p Pl", "пишете"},
          {"Pres/Fut 3 p Pl", "пишут"},
          {"Past Sg Masc", "писал"},
          {"Past Sg Neutr", "писало"},
          {"Imper 2 p Sg", "пиши"},
          {"Imper 2 p Pl", "пишите"},
          {"Part Active Pres/Fut Nom Sg Masc", "пишущий"},
          {"Part Active Past Nom Sg Masc", "писавший"},
          {"Gerund Past", "писавши", "писав"}}},
        // An infinitive in -ти carries the mark И.
        {"вести нсв 7b marks=И remark=(+д+)",
         "вести",
         {{"inf", "вести"},
          {"Pres/Fut 1 p Sg", "веду"},
          {"Pres/Fut 2 p Sg", "ведешь"},
          {"Pres/Fut 3 p Sg", "ведет"},
          {"Pres/Fut 1 p Pl", "ведем"},
          {"Pres/Fut 2 p Pl", "ведете"},
          {"Pres/Fut 3 p Pl", "ведут"},
          {"Past Sg Masc", "вел"},
          {"Past Sg Fem", "вела"},
          {"Past Sg Neutr", "вело"},
          {"Past Pl", "вели"},
          {"Imper 2 p Sg", "веди"},
          {"Imper 2 p Pl", "ведите"},
          {"Part Active Pres/Fut Nom Sg Masc", "ведущий"},
          {"Part Passive Pres/Fut Nom Sg Masc", "ведомый"},
          {"Part Active Past Nom Sg Masc", "ведший"},
          {"Part Passive Past Nom Sg Masc", "веденный", "", kRefused},
          {"Gerund Pres/Fut", "ведя"}}},
        {"печь нсв 8b remark=(+к+)",
         "печь",
         {{"inf", "печь"},
          {"Pres/Fut 1 p Sg", "пеку"},
          {"Pres/Fut 2 p Sg", "печешь"},
          {"Pres/Fut 3 p Sg", "печет"},
          {"Pres/Fut 1 p Pl", "печем"},
          {"Pres/Fut 2 p Pl", "печете"},
          {"Pres/Fut 3 p Pl", "пекут"},
          {"Past Sg Masc", "пек"},
          {"Past Sg Fem", "пекла"},
          {"Past Sg Neutr", "пекло"},
          {"Past Pl", "пекли"},
          {"Imper 2 p Sg", "пеки"},
          {"Imper 2 p Pl", "пеките"},
          {"Part Active Pres/Fut Nom Sg Masc", "пекущий"},
          {"Part Active Past Nom Sg Masc", "пекший"},
          {"Part Passive Past Nom Sg Masc", "печенный", "", kRefused},
          {"Gerund Past", "пекши"}}},
        // A perfective: future tense, no present gerund. The rules do not
        // refuse its present participles (поймущий), which do not exist.
        {"понять св 14c",
         "понять",
         {{"inf", "понять"},
          {"Pres/Fut 1 p Sg", "пойму"},
          {"Pres/Fut 2 p Sg", "поймешь"},
          {"Pres/Fut 3 p Sg", "поймет"},
          {"Pres/Fut 1 p Pl", "поймем"},
          {"Pres/Fut 2 p Pl", "поймете"},
          {"Pres/Fut 3 p Pl", "поймут"},
          {"Past Sg Masc", "понял"},
          {"Past Sg Fem", "поняла"},
          {"Past Sg Neutr", "поняло"},
          {"Past Pl", "поняли"},
          {"Imper 2 p Sg", "пойми"},
          {"Imper 2 p Pl", "поймите"},
          {"Part Active Past Nom Sg Masc", "понявший"},
          {"Part Passive Past Nom Sg Masc", "понятый"},
          {"Part Passive Past Gen Sg Fem", "понятой"},
          {"Part Passive Past Brief Sg Masc", "понят"},
          {"Part Passive Past Brief Sg Fem", "понята"},
          {"Part Passive Past Brief Sg Neutr", "понято"},
          {"Part Passive Past Brief Pl", "поняты"},
          {"Gerund Past", "понявши", "поняв"}}},
    };
    // All six verb tables go through the same checks. The direct lookups below cover cells the
    // tables leave out.
    for (const auto& table : tables) CheckTable(table);

    // Cells the verbs do not form.
    const Paradigm bake = ParadigmOf("печь нсв 8b remark=(+к+)");
    // Cell's result is dereferenced unchecked here: печь must have both of these cells, each
    // carrying kRefused.
    EXPECT_EQ(Cell(bake, "Part Passive Pres/Fut Nom Sg Masc")->error, kRefused);
    EXPECT_EQ(Cell(bake, "Gerund Pres/Fut")->error, kRefused);
    const Paradigm understand = ParadigmOf("понять св 14c");
    // A perfective has no present gerund, so this cell exists but is refused.
    EXPECT_EQ(Cell(understand, "Gerund Pres/Fut")->error, kRefused);
    // Understood from the shown expectation only: the short form of the active past participle is
    // refused for понять.
    EXPECT_EQ(Cell(understand, "Part Active Past Brief Sg Masc")->error, kRefused);
}

// A verb in -ся as its dictionary form: every expected label carries the "reflex " prefix, and the
// forms carry the postfix (-ся after consonants, -сь after vowels).
TEST(ParadigmTables, ReflexiveVerb) {
    const ParadigmTable table = {
        "учиться нсв 4c",
        "учиться",
        {{"reflex inf", "учиться"},
         {"reflex Pres/Fut 1 p Sg", "учусь"},
         {"reflex Pres/Fut 2 p Sg", "учишься"},
         {"reflex Pres/Fut 3 p Sg", "учится"},
         {"reflex Pres/Fut 1 p Pl", "учимся"},
         {"reflex Pres/Fut 2 p Pl", "учитесь"},
         {"reflex Pres/Fut 3 p Pl", "учатся"},
         {"reflex Past Sg Masc", "учился"},
         {"reflex Past Sg Fem", "училась"},
         {"reflex Past Sg Neutr", "училось"},
         {"reflex Past Pl", "учились"},
         {"reflex Imper 2 p Sg", "учись"},
         {"reflex Imper 2 p Pl", "учитесь"},
         {"reflex Part Active Pres/Fut Nom Sg Masc", "учащийся"},
         {"reflex Part Active Pres/Fut Nom Sg Fem", "учащаяся"},
         {"reflex Part Active Pres/Fut Gen Pl", "учащихся"},
         {"reflex Part Active Past Nom Sg Masc", "учившийся"},
         {"reflex Gerund Pres/Fut", "учась"},
         {"reflex Gerund Past", "учившись"}}};
    // The table checks forms. The loop below checks that no plain forms appear at all.
    CheckTable(table);
    // A reflexive-only entry has no forms without the postfix; its passive
    // participles are refused.
    const Paradigm paradigm = ParadigmOf("учиться нсв 4c");
    // rfind with position 0 is a starts-with test: 0 means the label begins with "reflex ". Every
    // form must also have the reflexive flag set.
    for (const ParadigmForm& form : paradigm.forms) {
        EXPECT_TRUE(form.reflexive) << form.label;
        EXPECT_EQ(form.label.rfind("reflex ", 0), 0u) << form.label;
    }
    // Only a nonzero error is required here, not a particular code.
    EXPECT_NE(Cell(paradigm, "reflex Part Passive Pres/Fut Nom Sg Masc")->error, 0);
    EXPECT_NE(Cell(paradigm, "reflex Part Passive Past Nom Sg Masc")->error, 0);
}

TEST(ParadigmTables, ReflexiveFormsOnRequest) {
    const ParadigmTable table = {"мыть нсв 12a",
                                 "мыть",
                                 {{"Pres/Fut 3 p Sg", "моет"},
                                  {"reflex inf", "мыться"},
                                  {"reflex Pres/Fut 1 p Sg", "моюсь"},
                                  {"reflex Pres/Fut 3 p Sg", "моется"},
                                  {"reflex Past Sg Masc", "мылся"},
                                  {"reflex Past Sg Fem", "мылась"},
                                  {"reflex Imper 2 p Sg", "мойся"},
                                  {"reflex Imper 2 p Pl", "мойтесь"},
                                  {"reflex Part Active Pres/Fut Nom Sg Masc", "моющийся"},
                                  {"reflex Gerund Pres/Fut", "моясь"},
                                  {"reflex Gerund Past", "мывшись"}}};
    // With reflexive requested, the plain cells stay (моет is still checked) and the "reflex "
    // cells are added alongside them.
    CheckTable(table, ParadigmOptions{.reflexive = true});
    const Paradigm plain = ParadigmOf("мыть нсв 12a");
    // By default a non-reflexive entry gets no reflexive cells.
    EXPECT_EQ(Cell(plain, "reflex inf"), nullptr) << "reflexive forms only on request";
    // Cp converts a UTF-8 literal into the code page the paradigm stores, the opposite direction
    // from Utf. The plain past gerund has мыв as its alternative.
    EXPECT_EQ(Cell(plain, "Gerund Past")->altForm, Cp("мыв"));
    // The reflexive past gerund has only мывшись, so its alternative must be empty.
    EXPECT_EQ(Cell(ParadigmOf("мыть нсв 12a", {.reflexive = true}), "reflex Gerund Past")->altForm,
              "")
        << "no мывсь";
}

// ---------------------------------------------------------- the structure

TEST(Paradigm, CellsCarryTheReadingAsSynthesisLeftIt) {
    // An animate noun (mark "мо"). Its genitive plural cell keeps the word class and the feature
    // slots that synthesis filled.
    const Paradigm noun = ParadigmOf("кот мо 1b");
    const ParadigmForm* cell = Cell(noun, "Gen Pl");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->wordClass, Noun);
    // Noun features by position: 0 is case, 1 number, 3 animacy. Slot 2 is not checked.
    EXPECT_EQ(cell->features[0], features::kGenitive);
    EXPECT_EQ(cell->features[1], features::kPlural);
    EXPECT_EQ(cell->features[3], features::kAnimate);

    // A participle cell fills seven feature slots in order: kind, tense, voice, full or short,
    // case, number, gender.
    const Paradigm verb = ParadigmOf("читать нсв 1a");
    cell = Cell(verb, "Part Active Pres/Fut Dat Sg Fem");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Utf(cell->form), "читающей");
    EXPECT_EQ(cell->wordClass, Participle);
    EXPECT_EQ(cell->features[0], features::kParticipleKind);
    EXPECT_EQ(cell->features[1], features::kPresentFuture);
    EXPECT_EQ(cell->features[2], features::kActive);
    EXPECT_EQ(cell->features[3], features::kFull);
    EXPECT_EQ(cell->features[4], features::kDative);
    EXPECT_EQ(cell->features[5], features::kSingular);
    EXPECT_EQ(cell->features[6], features::kFeminine);
    EXPECT_FALSE(cell->reflexive);

    // The paradigm keeps the key and mark as code-page text and the index as plain text.
    // paradigmClass is 1 here, matching the leading digit of "1b".
    EXPECT_EQ(Utf(noun.key), "кот");
    EXPECT_EQ(Utf(noun.mark), "мо");
    EXPECT_EQ(noun.index, "1b");
    EXPECT_EQ(noun.paradigmClass, 1);
}

TEST(Paradigm, UninflectedEntryIsItsKeyWithTheClassItsMarkGives) {
    // An entry with index 0 does not inflect: exactly one form, equal to its key, which is also
    // the lemma.
    const Paradigm paradigm = ParadigmOf("вдруг н 0");
    ASSERT_EQ(paradigm.forms.size(), 1u);
    EXPECT_EQ(Utf(paradigm.forms[0].form), "вдруг");
    EXPECT_EQ(Utf(paradigm.lemma), "вдруг");
    EXPECT_EQ(paradigm.index, "0");
    // The class analysis gives the word: its mark's (a noun mark: an
    // unchanging noun).
    const struct {
        const char* line;
        std::uint8_t wordClass;
    } cases[] = {
        {"вдруг н 0", Adverb},
        {"кофе м 0", Noun},
        {"или союз 0", Conjunction},
        {"ах межд. 0", Interjection},
    };
    // The one form's word class follows the mark: "н" gives Adverb, a noun mark gives Noun, "союз"
    // Conjunction and "межд." Interjection.
    for (const auto& c : cases) {
        const Paradigm whole = ParadigmOf(c.line);
        ASSERT_EQ(whole.forms.size(), 1u) << c.line;
        EXPECT_EQ(whole.forms[0].wordClass, c.wordClass) << c.line;
    }
}

TEST(Paradigm, PluralOnlyNounHasItsNominativePluralAsLemma) {
    // The lemma is the nominative plural, and the nominative singular cell is kept but refused
    // with kRestricted.
    const Paradigm paradigm = ParadigmOf("ножницы ж 1a marks=Ц stem=ножниц");
    EXPECT_EQ(Utf(paradigm.lemma), "ножницы");
    EXPECT_EQ(Cell(paradigm, "Nom Sg")->error, form_error::kRestricted);
}

// Every engine global the generator touches is set to a distinctive value first. A paradigm with
// reflexive forms is then built, and each value must read back unchanged afterwards.
TEST(Paradigm, EngineStateIsPutBack) {
    CurrentEntry = CurrentEntryRecord{};
    CurrentEntry.mark = Cp("ж");
    CurrentEntry.typeNumber = 1;
    CurrentEntry.paradigmClass = 12;
    CurrentEntry.pendingEntries = "pending";
    Segmentation = SegmentationState{};
    Segmentation.workWord = Cp("мамы");
    Segmentation.currentPrefix = Cp("по");
    Segmentation.participleSuffix = Cp("ющ");
    Segmentation.candidateStem = Cp("мам");
    Flags.reflexiveMode = 2;
    Flags.compoundState = 1;
    Synthesis.altForm = Cp("мамою");
    Synthesis.formError = -11;
    Synthesis.altFormError = -20;

    // Reflexive forms are requested so that the reflexive mode is exercised as well.
    ParadigmOf("читать нсв 1a", {.reflexive = true});

    EXPECT_EQ(Utf(CurrentEntry.mark), "ж");
    EXPECT_EQ(CurrentEntry.typeNumber, 1);
    EXPECT_EQ(CurrentEntry.paradigmClass, 12);
    EXPECT_EQ(CurrentEntry.pendingEntries, "pending");
    EXPECT_EQ(Utf(Segmentation.workWord), "мамы");
    EXPECT_EQ(Utf(Segmentation.currentPrefix), "по");
    EXPECT_EQ(Utf(Segmentation.participleSuffix), "ющ");
    EXPECT_EQ(Utf(Segmentation.candidateStem), "мам");
    EXPECT_EQ(Flags.reflexiveMode, 2);
    EXPECT_EQ(Flags.compoundState, 1);
    EXPECT_EQ(Utf(Synthesis.altForm), "мамою");
    EXPECT_EQ(Synthesis.formError, -11);
    EXPECT_EQ(Synthesis.altFormError, -20);
    // Resets the entry and segmentation records and the two flags so that later tests do not
    // inherit the values set above.
    CurrentEntry = CurrentEntryRecord{};
    Segmentation = SegmentationState{};
    Flags.reflexiveMode = 0;
    Flags.compoundState = 0;
}

TEST(Paradigm, TextShowsFormsAlternativesAndErrors) {
    // The header is "# " followed by the key, mark and index. For сосна the key is сосн, not the
    // lemma, so the header shows сосн.
    const std::string text = FormatParadigm(ParadigmOf("сосна ж 1*d"));
    EXPECT_EQ(text.rfind("# сосн ж 1*d\n", 0), 0u) << text;
    // Each row is the label, a tab, and the form. Rows start after a newline, so the search
    // anchors on whole lines.
    EXPECT_NE(text.find("\nGen Pl\tсосен\n"), std::string::npos) << text;
    // An alternative form follows its main form on the same row as a tab-separated "alt=" field.
    EXPECT_NE(text.find("\nAbl Sg\tсосной\talt=сосною\n"), std::string::npos) << text;

    const std::string verb = FormatParadigm(ParadigmOf("печь нсв 8b remark=(+к+)"));
    // A refused form is still printed, followed by "error=" and its code. This is the cell the
    // Verbs test expects to carry kRefused.
    EXPECT_NE(verb.find("\nGerund Pres/Fut\tпекя\terror=-7\n"), std::string::npos) << verb;
    // Field order on a row: form, error, alternative, then the alternative's own error as
    // "alt-error=".
    EXPECT_NE(verb.find("\nPart Passive Past Abl Sg Fem\tпеченной\terror=-7\talt=печенною"
                        "\talt-error=-7\n"),
              std::string::npos)
        << verb;
}

// ------------------------------------------------------- lexova paradigm

struct CommandResult {
    int status;
    std::string out, err;
};

// Runs `lexova paradigm` with an empty stdin and captures the exit status and both output streams.
CommandResult RunCommand(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    const int status = cli::RunParadigm(args, io);
    return {status, out.str(), err.str()};
}

TEST(ParadigmCommand, PrintsTheParadigmOfALexiconLine) {
    // For a lexicon line, the whole output is the header and the twelve cells in their fixed
    // order, with no trailing blank line.
    const CommandResult result = RunCommand({"стол м 1b"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "# стол м 1b\n"
              "Nom Sg\tстол\nGen Sg\tстола\nDat Sg\tстолу\nAcc Sg\tстол\nAbl Sg\tстолом\n"
              "Prep Sg\tстоле\nNom Pl\tстолы\nGen Pl\tстолов\nDat Pl\tстолам\nAcc Pl\tстолы\n"
              "Abl Pl\tстолами\nPrep Pl\tстолах\n");
}

TEST(ParadigmCommand, ReflexiveOptionAndSeveralEntries) {
    // Several positional arguments are handled in turn. The check only confirms that --reflexive
    // reached мыть.
    const CommandResult result = RunCommand({"--reflexive", "мыть нсв 12a", "сон м 1*b"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\nreflex Pres/Fut 3 p Sg\tмоется\n"), std::string::npos);
    // Entries are separated by one blank line, so the second header directly follows "\n\n".
    EXPECT_NE(result.out.find("\n\n# сон м 1*b\nNom Sg\tсон\nGen Sg\tсна\n"), std::string::npos)
        << "entries are separated by a blank line";
}

TEST(ParadigmCommand, RefusesWhatItCannotUse) {
    // Status 2 marks usage errors (nothing to do, an option without its value, an unknown option).
    // Status 1 marks input that was read but cannot be used (a bad index, a non-entry line, a
    // missing dictionary).
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } const cases[] = {
        {{}, 2, "give a lexicon line"},
        {{"стол м 1q"}, 1, "стол м 1q"},
        {{"@prefixes1 1 1,2"}, 1, "not an entry line"},
        {{"--dict"}, 2, "needs a value"},
        {{"--dict", "/nonexistent/lexova", "стол"}, 1, "no dictionary in /nonexistent/lexova"},
        {{"--frobnicate", "стол м 1b"}, 2, "unknown option"},
    };
    for (const Case& c : cases) {
        const CommandResult result = RunCommand(c.args);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // --help succeeds and lists the options on stdout.
    const CommandResult help = RunCommand({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--reflexive"), std::string::npos);
}

class ParadigmDictionaryTest : public ::testing::Test {
protected:
    // Compiles one small dictionary for the whole fixture, before its first test. The path is held
    // through a static pointer that is created here and deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        dir_ = new std::filesystem::path(testing::CompileTestDictionaryText(
            "стол м 1b\n"
            "стола ж 1a\n"  // a homonym record: the key стол holds both
            "учиться нсв 4c\n"
            "человек мо 3a marks=@\n"
            "@delta человек мо 0 base=люд codes=mi\n",
            "paradigm_dictionary"));
    }
    // Nulling the pointer means a stale path is never seen after the suite ends.
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::filesystem::path* dir_;
};

std::filesystem::path* ParadigmDictionaryTest::dir_ = nullptr;

TEST_F(ParadigmDictionaryTest, LooksLemmasUp) {
    // The key стол holds two records, but the lemma стол selects only the masculine entry.
    CommandResult result = RunCommand({"--dict", dir_->string(), "стол"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("# стол м 1b\n", 0), 0u) << result.out;
    EXPECT_EQ(result.out.find("# стол ж"), std::string::npos) << "only the entry of this lemma";

    // A capitalised word is matched too. Here the output leads with the feminine entry, whose
    // header shows the shared key стол.
    result = RunCommand({"--dict", dir_->string(), "Стола"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("# стол ж 1a\n", 0), 0u) << result.out;

    result = RunCommand({"--dict", dir_->string(), "учиться"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\nreflex Pres/Fut 3 p Pl\tучатся\n"), std::string::npos);

    // A word that is neither a lemma nor a known form gives status 1 and a message that quotes it.
    result = RunCommand({"--dict", dir_->string(), "стул"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no entry of the dictionary has the lemma 'стул' or a form 'стул'"),
              std::string::npos)
        << result.err;
}

TEST_F(ParadigmDictionaryTest, AnyFormGivesTheParadigmsOfItsLemmas) {
    // A word that is no lemma: the lemmas of its readings, стол (masculine)
    // and стола (feminine), each once.
    CommandResult result = RunCommand({"--dict", dir_->string(), "Столами"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("# стол м 1b\n", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("\n\n# стол ж 1a\n"), std::string::npos) << result.out;
    // Searching from position 1 skips the opening header, so a second copy of the masculine entry
    // would be found here.
    EXPECT_EQ(result.out.find("# стол м 1b", 1), std::string::npos) << result.out;

    // A form of человек leads to its entry. The header shows the marks as "@" rather than
    // "marks=@".
    result = RunCommand({"--dict", dir_->string(), "человека"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("# человек мо 3a @\n", 0), 0u) << result.out;
}

TEST_F(ParadigmDictionaryTest, DeltaFormsOfTheDictionaryAreRefused) {
    // With the dictionary, the delta record makes the nominative plural люд with error -200.
    // Regular cells such as Gen Sg are printed unchanged.
    CommandResult result = RunCommand({"--dict", dir_->string(), "человек"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\nNom Pl\tлюд\terror=-200\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\nGen Sg\tчеловека\n"), std::string::npos) << result.out;
    // A lexicon line with --dict is built against that dictionary too.
    result = RunCommand({"--dict", dir_->string(), "человек мо 3a marks=@"});
    EXPECT_NE(result.out.find("\nNom Pl\tлюд\terror=-200\n"), std::string::npos) << result.out;
    // Without it there is no delta dictionary to consult.
    result = RunCommand({"человек мо 3a marks=@"});
    EXPECT_NE(result.out.find("\nNom Pl\tчеловеки\n"), std::string::npos) << result.out;
}

// The cells are named with the words `analyse` uses for the same values.
TEST(ParadigmTest, CellsAreNamedAsReadingsAreWorded) {
    // Collects every word of every English tag name, with commas turned into spaces. "Whole" is
    // added explicitly.
    std::set<std::string> words = {"Whole"};
    for (const TagRow& row : TagTable()) {
        std::string name(TagName(row, English));
        for (char& c : name)
            if (c == ',') c = ' ';
        std::istringstream split(name);
        for (std::string word; split >> word;) words.insert(word);
    }
    ParadigmOptions reflexive;
    reflexive.reflexive = true;
    // Four entries with reflexive forms on cover noun, adjective, verb and pronoun-adjective
    // labels. Every word of every label must appear in the collected set.
    for (const char* line : {"стол м 1b", "хороший п 4a/c'", "рисовать нсв 2a", "мой мс-п 6b"}) {
        for (const ParadigmForm& form : ParadigmOf(line, reflexive).forms) {
            std::istringstream split(form.label);
            for (std::string word; split >> word;)
                EXPECT_TRUE(words.count(word)) << line << ": '" << word << "' in " << form.label;
        }
    }
}

}  // namespace
}  // namespace lexova
