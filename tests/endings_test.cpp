// The ending step of form synthesis: declension and conjugation tables
// checked against the forms of real words (stem + ending), and the cells with
// stress, mark and letter exceptions.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "core/record.h"
#include "synthesis/endings.h"
#include "tests/support/test_text.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// Splits on whitespace and drops the | separators, which only group the forms. The - placeholders
// are kept, so positions still line up with the readings.
std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        if (word != "|") words.push_back(word);
    return words;
}

// The entry and the surroundings of one ending step. Texts are UTF-8.
struct EntrySetup {
    // Paradigm class. The verb tests set it to 86 + type.
    int cls = 0;
    // Type number, passed on as typeNumber. The pronoun rows pick their endings by it.
    int type = 0;
    // Stress scheme, a when not set. It is converted to code page 1251 like the other texts.
    std::string scheme = "a";
    bool animate = false;
    std::string marks;  // one mark per character
    // Short-form scheme, used by the participle suffix cases.
    std::string shortScheme;
    // A single mark text such as нсв or св, kept apart from the per-character marks.
    std::string mark;
    // Prefixes placed in front of the stem. The imperative cases show that they can change the
    // ending.
    std::string prefix;
    std::string prefix2;
    // Reflexive mode byte, 0 by default. The gerund table also uses 2.
    std::uint8_t reflexiveMode = 0;
    std::string baseStem;  // stem slot 1; the working stem when empty
    // When true, ChooseEnding rewrites the noun animacy byte from animate. When false, the byte
    // stays as the reading had it.
    bool setNounAnimacy = true;
};

// The three outputs of ChooseEnding in UTF-8, together with the reading as ChooseEnding left it.
struct Result {
    std::string ending, suffix, alt;  // UTF-8
    AnalysisRecord reading;
};

// Converts every text to code page 1251 with Cp and fills an EndingContext. It then runs
// ChooseEnding on a copy of the reading and converts ending, suffix and alt back with Utf.
// endingBefore is the ending already in place, and ChooseEnding may keep or replace it.
Result Choose(const EntrySetup& setup, const AnalysisRecord& reading, std::string_view stemUtf8,
              std::string_view endingBefore = {}) {
    // Six one-character strings. context.marks points at this local array, so the pointer is valid
    // only during this call.
    std::array<std::string, 6> marks;
    const std::string markChars = Cp(setup.marks);
    // Conversion comes before the split. In code page 1251 each letter is one byte, while in UTF-8
    // a Cyrillic letter is two, so substr(i, 1) would cut it in half. Marks beyond the sixth are
    // dropped.
    for (std::size_t i = 0; i < markChars.size() && i < marks.size(); ++i)
        marks[i] = markChars.substr(i, 1);
    const std::string stem = Cp(stemUtf8);
    // Without a baseStem, the working stem also fills stem slot 1.
    const std::string base = setup.baseStem.empty() ? stem : Cp(setup.baseStem);
    const std::string mark = Cp(setup.mark);
    const std::string prefix = Cp(setup.prefix);
    const std::string prefix2 = Cp(setup.prefix2);
    const std::string scheme = Cp(setup.scheme);

    EndingContext context;
    context.paradigmClass = setup.cls;
    context.typeNumber = setup.type;
    context.stressScheme = scheme;
    // shortScheme is passed without Cp. The tests use only Latin letters here, which are the same
    // bytes in both encodings.
    context.shortScheme = setup.shortScheme;
    context.marks = &marks;
    context.mark = mark;
    context.animate = setup.animate;
    context.stem = stem;
    context.baseStem = base;
    context.prefix = prefix;
    context.prefix2 = prefix2;
    context.reflexiveMode = setup.reflexiveMode;
    context.setNounAnimacy = setup.setNounAnimacy;

    Result result;
    result.reading = reading;
    // suffix and alt start empty, so anything in them comes from ChooseEnding.
    std::string ending = Cp(endingBefore), suffix, alt;
    // The reading goes in by reference and may be changed, as the animacy test checks.
    ChooseEnding(result.reading, context, ending, suffix, alt);
    // The outputs go back to UTF-8 so the expectations can be written as readable text.
    result.ending = Utf(ending);
    result.suffix = Utf(suffix);
    result.alt = Utf(alt);
    return result;
}

// Fills the feature bytes from the first one in order, and bytes not listed keep the
// AnalysisRecord default. For nouns byte 0 is the case and byte 1 the number, so Make(Noun, {1,
// 1}) is a genitive plural.
AnalysisRecord Make(std::uint8_t wordClass, std::initializer_list<std::uint8_t> bytes) {
    AnalysisRecord reading;
    reading.wordClass = wordClass;
    std::size_t i = 0;
    for (auto byte : bytes) reading.features[i++] = byte;
    return reading;
}

constexpr std::uint8_t kU = kUnsetFeature;

// ------------------------------------------------------------------ nouns

struct NounRow {
    const char* word;
    int cls;
    const char* scheme;
    bool animate;
    const char* marks;
    // The stem the endings are added to. Every expected form must equal stem + ending.
    const char* stem;
    // Nom Gen Dat Acc Ins Prep singular | the same plural; "-": a cell built
    // on another stem variant.
    const char* forms;
};

// Each row declines one word on one stem. A - marks a form that is not stem + ending, such as отец
// on the stem отц, or время and its accusative on времен. Example: конь on кон takes ь in the
// nominative singular and ей in the genitive plural.
const NounRow kNounRows[] = {
    {"стол", 1, "b", false, "", "стол",
     "стол стола столу стол столом столе | столы столов столам столы столами столах"},
    {"студент", 1, "a", true, "", "студент",
     "студент студента студенту студента студентом студенте | студенты студентов студентам "
     "студентов студентами студентах"},
    {"конь", 2, "b", true, "", "кон",
     "конь коня коню коня конем коне | кони коней коням коней конями конях"},
    {"парк", 3, "a", false, "", "парк",
     "парк парка парку парк парком парке | парки парков паркам парки парками парках"},
    {"врач", 4, "b", true, "", "врач",
     "врач врача врачу врача врачом враче | врачи врачей врачам врачей врачами врачах"},
    {"товарищ", 4, "a", true, "", "товарищ",
     "товарищ товарища товарищу товарища товарищем товарище | товарищи товарищей товарищам "
     "товарищей товарищами товарищах"},
    {"месяц", 5, "a", false, "", "месяц",
     "месяц месяца месяцу месяц месяцем месяце | месяцы месяцев месяцам месяцы месяцами "
     "месяцах"},
    {"отец", 5, "b", true, "*", "отц",
     "- отца отцу отца отцом отце | отцы отцов отцам отцов отцами отцах"},
    {"музей", 6, "a", false, "", "музе",
     "музей музея музею музей музеем музее | музеи музеев музеям музеи музеями музеях"},
    {"гений", 7, "a", true, "", "гени",
     "гений гения гению гения гением гении | гении гениев гениям гениев гениями гениях"},
    // "путём" is the one masculine of type 8.
    {"путь", 8, "b", false, "", "пут",
     "путь пути пути путь путем пути | пути путей путям пути путями путях"},
    {"школа", 12, "a", false, "", "школ",
     "школа школы школе школу школой школе | школы школ школам школы школами школах"},
    {"мама", 12, "a", true, "", "мам",
     "мама мамы маме маму мамой маме | мамы мам мамам мам мамами мамах"},
    {"неделя", 13, "a", false, "", "недел",
     "неделя недели неделе неделю неделей неделе | недели недель неделям недели неделями "
     "неделях"},
    {"струя", 14, "d", false, "", "стру",
     "струя струи струе струю струей струе | струи струй струям струи струями струях"},
    {"книга", 15, "a", false, "", "книг",
     "книга книги книге книгу книгой книге | книги книг книгам книги книгами книгах"},
    {"туча", 16, "a", false, "", "туч",
     "туча тучи туче тучу тучей туче | тучи туч тучам тучи тучами тучах"},
    {"свеча", 16, "f", false, "", "свеч",
     "свеча свечи свече свечу свечой свече | свечи свечей свечам свечи свечами свечах"},
    {"улица", 17, "a", false, "", "улиц",
     "улица улицы улице улицу улицей улице | улицы улиц улицам улицы улицами улицах"},
    {"линия", 18, "a", false, "", "лини",
     "линия линии линии линию линией линии | линии линий линиям линии линиями линиях"},
    {"тетрадь", 20, "a", false, "", "тетрад",
     "тетрадь тетради тетради тетрадь тетрадью тетради | тетради тетрадей тетрадям тетради "
     "тетрадями тетрадях"},
    {"ночь", 21, "e", false, "", "ноч",
     "ночь ночи ночи ночь ночью ночи | ночи ночей ночам ночи ночами ночах"},
    {"мышь", 21, "e", true, "", "мыш",
     "мышь мыши мыши мышь мышью мыши | мыши мышей мышам мышей мышами мышах"},
    {"место", 26, "c", false, "", "мест",
     "место места месту место местом месте | места мест местам места местами местах"},
    {"поле", 27, "c", false, "", "пол",
     "поле поля полю поле полем поле | поля полей полям поля полями полях"},
    {"жилище", 28, "a", false, "", "жилищ",
     "жилище жилища жилищу жилище жилищем жилище | жилища жилищ жилищам жилища жилищами "
     "жилищах"},
    {"лицо", 28, "d", false, "", "лиц",
     "лицо лица лицу лицо лицом лице | лица лиц лицам лица лицами лицах"},
    {"ружье", 29, "b", false, "*", "ружь",
     "ружье ружья ружью ружье ружьем ружье | ружья - ружьям ружья ружьями ружьях"},
    {"ущелье", 30, "a", false, "*", "ущель",
     "ущелье ущелья ущелью ущелье ущельем ущелье | ущелья - ущельям ущелья ущельями ущельях"},
    {"здание", 31, "a", false, "", "здани",
     "здание здания зданию здание зданием здании | здания зданий зданиям здания зданиями "
     "зданиях"},
    {"время", 33, "c", false, "^", "времен",
     "- времени времени - временем времени | времена времен временам времена временами "
     "временах"},
};

// Twelve cells per word, at index number * 6 + case. Example: стол with number 1 and case 1 is
// forms[7], столов, so ChooseEnding must give ов.
TEST(NounEndings, DeclineRealWords) {
    for (const NounRow& row : kNounRows) {
        EntrySetup setup;
        setup.cls = row.cls;
        setup.scheme = row.scheme;
        setup.animate = row.animate;
        setup.marks = row.marks;
        const std::vector<std::string> forms = Words(row.forms);
        // A row with the wrong count would shift every cell, so it stops the test.
        ASSERT_EQ(forms.size(), 12u) << row.word;
        for (std::uint8_t number = 0; number < 2; ++number) {
            for (std::uint8_t c = 0; c < 6; ++c) {
                const std::string& expected = forms[number * 6 + c];
                if (expected == "-") continue;
                // Choose builds a fresh context for each cell, so nothing carries over between
                // cells.
                const Result result = Choose(setup, Make(Noun, {c, number}), row.stem);
                // The expected form is stem plus ending. alt is not checked here.
                EXPECT_EQ(row.stem + result.ending, expected)
                    << row.word << " (class " << row.cls << "), case " << int(c) << ", number "
                    << int(number);
            }
        }
    }
}

struct NounCell {
    const char* what;
    int cls;
    const char* scheme;
    bool animate;
    const char* marks;
    const char* stem;
    // Case number, 0..5 as in the declension rows.
    std::uint8_t grammaticalCase;
    std::uint8_t number;
    // Expected main ending, then the expected alternative. An empty alt means there is none.
    const char* ending;
    const char* alt;
};

// Single cells where the scheme, marks, animacy or the last letters of the stem change the table's
// ending. Example: mark Р on class 1 with scheme c keeps а in the genitive singular and gives у as
// alt, so час yields часа and часу. The same mark leaves the prepositional alone.
const NounCell kNounCells[] = {
    {"class 0 has no endings", 0, "a", false, "", "кафе", 1, 1, "", ""},
    {"a class beyond the noun tables has no endings", 36, "a", false, "", "нов", 0, 0, "", ""},
    {"class 10 inanimate accusative singular", 10, "a", false, "", "x", 3, 0, "", ""},
    {"class 10 inanimate accusative plural", 10, "a", false, "", "x", 3, 1, "", ""},
    {"class 10 animate accusative plural", 10, "a", true, "", "x", 3, 1, "их", ""},
    {"class 25 inanimate accusative plural", 25, "a", false, "", "x", 3, 1, "", ""},
    {"class 25 nominative plural", 25, "a", false, "", "x", 0, 1, "ы", ""},
    {"class 23 has no plural endings", 23, "a", false, "", "x", 4, 1, "", ""},
    {"class 23 keeps its singular", 23, "a", false, "", "x", 4, 0, "ью", ""},
    {"class 20 after a hissing letter: dative", 20, "a", false, "", "ноч", 2, 1, "ам", ""},
    {"class 20 after a hissing letter: instrumental", 20, "a", false, "", "ноч", 4, 1, "ами",
     ""},
    {"class 20 after a hissing letter: prepositional", 20, "a", false, "", "ноч", 5, 1, "ах",
     ""},
    {"class 20 after another letter", 20, "a", false, "", "тетрад", 4, 1, "ями", ""},
    {"class 21 takes ам after any letter", 21, "a", false, "", "тетрад", 2, 1, "ам", ""},
    {"class 14 genitive plural", 14, "a", false, "", "стру", 1, 1, "й", ""},
    {"class 14 with * drops the genitive plural й", 14, "b", false, "*", "статей", 1, 1, "",
     ""},
    // The fleeting vowel's stem already ends in "ей"/"ий": ружей, копий.
    {"class 29 genitive plural on the fleeting-vowel stem", 29, "b", false, "*", "ружей", 1, 1,
     "", ""},
    {"class 29 animate accusative plural on that stem", 29, "b", true, "*", "копий", 3, 1, "",
     ""},
    {"class 29 genitive plural on another stem", 29, "a", false, "", "пол", 1, 1, "ей", ""},
    {"class 14 with *: animate accusative plural", 14, "a", true, "*", "x", 3, 1, "", ""},
    {"mark Р: genitive in у beside а", 1, "c", false, "Р", "час", 1, 0, "а", "у"},
    {"mark Р: genitive in ю beside я", 6, "a", false, "Р", "ча", 1, 0, "я", "ю"},
    {"mark Р on a class without the cell", 12, "a", false, "Р", "x", 1, 0, "ы", ""},
    {"mark Р leaves the prepositional", 1, "c", false, "Р", "час", 5, 0, "е", ""},
    {"mark П: prepositional in у", 1, "c", false, "П", "лес", 5, 0, "е", "у"},
    {"mark П: prepositional in ю", 2, "a", false, "П", "x", 5, 0, "е", "ю"},
    {"mark П: prepositional in и", 20, "a", false, "П", "степ", 5, 0, "и", "и"},
    {"mark П on a class without the cell", 12, "a", false, "П", "x", 5, 0, "е", ""},
    {"mark П leaves the genitive", 1, "c", false, "П", "лес", 1, 0, "а", ""},
    {"class 28 scheme f instrumental", 28, "f", false, "", "x", 4, 0, "ом", ""},
    {"class 28 scheme f nominative", 28, "f", false, "", "x", 0, 0, "о", ""},
    {"class 28 scheme b instrumental", 28, "b", false, "", "x", 4, 0, "ом", ""},
    {"class 28 scheme e accusative", 28, "e", true, "", "x", 3, 0, "о", ""},
    {"class 28 scheme c nominative", 28, "c", false, "", "x", 0, 0, "е", ""},
    {"class 28 scheme c instrumental", 28, "c", false, "", "x", 4, 0, "ем", ""},
    {"class 13 genitive plural, scheme b", 13, "b", false, "", "стат", 1, 1, "ей", ""},
    {"class 13 genitive plural, scheme f", 13, "f", false, "", "x", 1, 1, "ей", ""},
    {"class 13 genitive plural, stem in ен", 13, "a", false, "*", "кухен", 1, 1, "", ""},
    {"class 13 genitive plural, scheme b beats the stem in ен", 13, "b", false, "", "xен", 1, 1,
     "ей", ""},
    {"class 13 animate accusative plural", 13, "a", true, "", "x", 3, 1, "ь", ""},
    {"class 27 genitive plural, scheme c", 27, "c", false, "", "мор", 1, 1, "ей", ""},
    {"class 27 genitive plural, scheme a", 27, "a", false, "", "x", 1, 1, "ь", ""},
    {"class 16 instrumental, scheme b", 16, "b", false, "", "x", 4, 0, "ой", ""},
    {"class 16 instrumental, scheme d", 16, "d", false, "", "x", 4, 0, "ой", ""},
    {"class 16 instrumental, scheme c", 16, "c", false, "", "x", 4, 0, "ей", ""},
    {"class 16 genitive plural, scheme b", 16, "b", false, "", "x", 1, 1, "ей", ""},
    {"class 16 genitive plural, scheme d", 16, "d", false, "", "x", 1, 1, "", ""},
    {"class 17 instrumental, scheme b", 17, "b", false, "", "x", 4, 0, "ой", ""},
    {"class 17 instrumental, scheme d", 17, "d", false, "", "x", 4, 0, "ей", ""},
    {"class 7 prepositional, scheme b", 7, "b", false, "", "x", 5, 0, "е", ""},
    {"class 31 prepositional, scheme b", 31, "b", false, "", "x", 5, 0, "е", ""},
    {"class 31 prepositional, scheme a", 31, "a", false, "", "x", 5, 0, "и", ""},
    {"class 4 instrumental, scheme b", 4, "b", false, "", "нож", 4, 0, "ом", ""},
    {"class 5 genitive plural, scheme b", 5, "b", false, "", "x", 1, 1, "ов", ""},
    {"class 5 genitive plural, scheme a", 5, "a", false, "", "x", 1, 1, "ев", ""},
    {"stress exceptions read Latin letters only", 4, "в", false, "", "x", 4, 0, "ем", ""},
};

// Both ending and alt are checked. The stem is passed too, since some cells depend on its last
// letters, as the ноч/тетрад and кухен/xен rows show.
TEST(NounEndings, CellsWithExceptions) {
    for (const NounCell& cell : kNounCells) {
        EntrySetup setup;
        setup.cls = cell.cls;
        setup.scheme = cell.scheme;
        setup.animate = cell.animate;
        setup.marks = cell.marks;
        const Result result =
            Choose(setup, Make(Noun, {cell.grammaticalCase, cell.number}), cell.stem);
        EXPECT_EQ(result.ending, cell.ending) << cell.what;
        EXPECT_EQ(result.alt, cell.alt) << cell.what;
    }
}

// ChooseEnding sets byte 3 from the entry, overriding the reading. кот's byte goes from 1 to 0,
// and стол's from 0 to 1.
TEST(NounEndings, AnimacyByteFollowsTheEntry) {
    EntrySetup setup;
    setup.cls = 1;
    // Whatever segmentation put there: 0 animate, 1 inanimate.
    setup.animate = true;
    EXPECT_EQ(Choose(setup, Make(Noun, {0, 0, kU, 1}), "кот").reading.features[3], 0);
    setup.animate = false;
    EXPECT_EQ(Choose(setup, Make(Noun, {0, 0, kU, 0}), "стол").reading.features[3], 1);
    // The lemma side leaves the byte alone but still takes the animate column.
    setup.animate = true;
    setup.setNounAnimacy = false;
    // With setNounAnimacy false the byte stays 1. The accusative singular still takes а, the
    // animate ending, because animate is true.
    const Result lemmaSide = Choose(setup, Make(Noun, {3, 0, kU, 1}), "кот");
    EXPECT_EQ(lemmaSide.reading.features[3], 1);
    EXPECT_EQ(lemmaSide.ending, "а");
}

// -------------------------------------------------------------- adjectives

struct AdjectiveRow {
    const char* word;
    int cls;
    const char* scheme;
    // The stem shared by all 31 cells of the row.
    const char* stem;
    // Masculine Nom Gen Dat Acc(animate) Acc(inanimate) Ins Prep | feminine
    // Nom Gen Dat Acc Ins Prep | neuter the same | plural as the masculine |
    // short m f n pl | comparative. "-": no form of this word on this stem.
    const char* forms;
};

// Each row has 31 forms: 7 masculine (accusative split by animacy), 6 feminine, 6 neuter, 7
// plural, 4 short and 1 comparative. Example: синий on син takes ий, яя and ее in the three
// nominatives, and ь as the short masculine.
const AdjectiveRow kAdjectiveRows[] = {
    {"новый", 36, "a", "нов",
     "новый нового новому нового новый новым новом | новая новой новой новую новой новой | "
     "новое нового новому новое новым новом | новые новых новым новых новые новыми новых | "
     "нов нова ново новы | новее"},
    {"молодой", 36, "b", "молод",
     "молодой молодого молодому молодого молодой молодым молодом | молодая молодой молодой "
     "молодую молодой молодой | молодое молодого молодому молодое молодым молодом | молодые "
     "молодых молодым молодых молодые молодыми молодых | молод молода молодо молоды | "
     "молодее"},
    {"синий", 37, "a", "син",
     "синий синего синему синего синий синим синем | синяя синей синей синюю синей синей | "
     "синее синего синему синее синим синем | синие синих синим синих синие синими синих | "
     "синь синя сине сини | синее"},
    // The comparative строже is built on another stem variant.
    {"строгий", 38, "a", "строг",
     "строгий строгого строгому строгого строгий строгим строгом | строгая строгой строгой "
     "строгую строгой строгой | строгое строгого строгому строгое строгим строгом | строгие "
     "строгих строгим строгих строгие строгими строгих | строг строга строго строги | -"},
    // The comparative лучше is suppletive: it needs a whole-word entry.
    {"хороший", 39, "a", "хорош",
     "хороший хорошего хорошему хорошего хороший хорошим хорошем | хорошая хорошей хорошей "
     "хорошую хорошей хорошей | хорошее хорошего хорошему хорошее хорошим хорошем | хорошие "
     "хороших хорошим хороших хорошие хорошими хороших | хорош хороша хорошо хороши | -"},
    {"свежий", 39, "a", "свеж",
     "свежий свежего свежему свежего свежий свежим свежем | свежая свежей свежей свежую "
     "свежей свежей | свежее свежего свежему свежее свежим свежем | свежие свежих свежим "
     "свежих свежие свежими свежих | свеж свежа свежо свежи | свежее"},
    {"могучий", 39, "a", "могуч",
     "могучий могучего могучему могучего могучий могучим могучем | могучая могучей могучей "
     "могучую могучей могучей | могучее могучего могучему могучее могучим могучем | могучие "
     "могучих могучим могучих могучие могучими могучих | могуч могуча могуче могучи | "
     "могучее"},
    // Short forms велик, велика and the comparative больше are suppletive.
    {"большой", 39, "b", "больш",
     "большой большого большому большого большой большим большом | большая большой большой "
     "большую большой большой | большое большого большому большое большим большом | большие "
     "больших большим больших большие большими больших | - - - - | -"},
    {"куцый", 40, "a", "куц",
     "куцый куцего куцему куцего куцый куцым куцем | куцая куцей куцей куцую куцей куцей | "
     "куцее куцего куцему куцее куцым куцем | куцые куцых куцым куцых куцые куцыми куцых | "
     "куц куца куце куцы | куцее"},
    // Possessives have no short forms or comparative.
    {"отцов", 44, "a", "отцов",
     "отцов отцова отцову отцова отцов отцовым отцовом | отцова отцовой отцовой отцову "
     "отцовой отцовой | отцово отцова отцову отцово отцовым отцовом | отцовы отцовых "
     "отцовым отцовых отцовы отцовыми отцовых | - - - - | -"},
    // Class 45 has no neuter endings.
    {"мамин", 45, "a", "мамин",
     "мамин мамина мамину мамина мамин маминым мамине | мамина маминой маминой мамину "
     "маминой маминой | - - - - - - | мамины маминых маминым маминых мамины мамиными "
     "маминых | - - - - | -"},
};

// Builds 31 readings in the order of the forms. Full forms are 0, case, number, gender, animacy,
// and the comparative is just 2.
TEST(AdjectiveEndings, DeclineRealWords) {
    for (const AdjectiveRow& row : kAdjectiveRows) {
        EntrySetup setup;
        setup.cls = row.cls;
        setup.scheme = row.scheme;
        const std::vector<std::string> forms = Words(row.forms);
        // A wrong count would shift the readings against the forms, so the row stops here.
        ASSERT_EQ(forms.size(), 31u) << row.word;
        std::vector<AnalysisRecord> readings;
        // Case and animacy pairs for the masculine and the plural. Only the accusative is split,
        // animate (0) before inanimate (1) as in the forms; every other case uses 1.
        const std::uint8_t cases7[7][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {3, 1}, {4, 1}, {5, 1}};
        for (auto [c, animacy] : cases7) readings.push_back(Make(Adjective, {0, c, 0, 0, animacy}));
        // Feminine then neuter, six cases each, all with animacy 1 and no split accusative.
        for (std::uint8_t gender : {1, 2})
            for (std::uint8_t c = 0; c < 6; ++c)
                readings.push_back(Make(Adjective, {0, c, 0, gender, 1}));
        // Plural readings leave the gender byte unset.
        for (auto [c, animacy] : cases7) readings.push_back(Make(Adjective, {0, c, 1, kU, animacy}));
        // Short forms leave the case unset: masculine, feminine and neuter singular, then the
        // plural with gender unset.
        for (std::uint8_t gender = 0; gender < 3; ++gender)
            readings.push_back(Make(Adjective, {1, kU, 0, gender}));
        readings.push_back(Make(Adjective, {1, kU, 1, kU}));
        readings.push_back(Make(Adjective, {2}));
        // The reading list is checked against the forms, so changing one without the other fails
        // here.
        ASSERT_EQ(readings.size(), forms.size());
        for (std::size_t i = 0; i < forms.size(); ++i) {
            // A - cell is a form not built on this stem, such as a suppletive one.
            if (forms[i] == "-") continue;
            // Example: новый cell 3 is the reading 0, 3, 0, 0, 0, the animate masculine
            // accusative, and must give нов + ого.
            const Result result = Choose(setup, readings[i], row.stem);
            EXPECT_EQ(row.stem + result.ending, forms[i]) << row.word << ", cell " << i;
        }
    }
}

struct AdjectiveCell {
    const char* what;
    int cls;
    const char* scheme;
    const char* stem;
    AnalysisRecord reading;
    const char* ending;
};

// Single adjective cells. Example: class 38 on the stem строж gives е as the comparative, the form
// the строгий row marks with - because it needs that other stem. Class 46 gives ы only in the
// inanimate plural accusative.
const AdjectiveCell kAdjectiveCells[] = {
    {"class 43 masculine accusative of animacy 0", 43, "a", "x", Make(Adjective, {0, 3, 0, 0, 0}),
     ""},
    {"class 43 masculine accusative of animacy 1", 43, "a", "x", Make(Adjective, {0, 3, 0, 0, 1}),
     ""},
    {"class 43 masculine genitive", 43, "a", "x", Make(Adjective, {0, 1, 0, 0, 1}), "ого"},
    {"class 46 masculine accusative of animacy 0", 46, "a", "x", Make(Adjective, {0, 3, 0, 0, 0}),
     ""},
    {"class 46 plural accusative of animacy 0", 46, "a", "x", Make(Adjective, {0, 3, 1, kU, 0}),
     ""},
    {"class 46 plural accusative of animacy 1", 46, "a", "x", Make(Adjective, {0, 3, 1, kU, 1}),
     "ы"},
    {"class 44 masculine accusative of animacy 0", 44, "a", "x", Make(Adjective, {0, 3, 0, 0, 0}),
     "а"},
    {"classes 51..58 have no endings", 53, "a", "x", Make(Adjective, {0, 1, 0, 0, 1}), ""},
    {"classes 51..58 have no short forms", 55, "a", "x", Make(Adjective, {1, kU, 0, 1}), ""},
    {"a class outside 36..59", 60, "a", "x", Make(Adjective, {0, 0, 0, 0, 1}), ""},
    {"a verb class", 87, "a", "x", Make(Adjective, {0, 0, 0, 0, 1}), ""},
    {"class 59 short masculine", 59, "a", "x", Make(Adjective, {1, kU, 0, 0}), "й"},
    {"class 59 nominative", 59, "a", "x", Make(Adjective, {0, 0, 0, 0, 1}), "ий"},
    {"class 48 nominative", 48, "a", "x", Make(Adjective, {0, 0, 0, 0, 1}), "ий"},
    {"class 49 nominative", 49, "a", "x", Make(Adjective, {0, 0, 0, 0, 1}), "ей"},
    {"class 47 masculine genitive", 47, "a", "x", Make(Adjective, {0, 1, 0, 0, 1}), "я"},
    {"class 50 feminine nominative", 50, "a", "x", Make(Adjective, {0, 0, 0, 1, 1}), "а"},
    {"class 41 masculine nominative", 41, "a", "x", Make(Adjective, {0, 0, 0, 0, 1}), "ой"},
    {"class 42 instrumental", 42, "a", "x", Make(Adjective, {0, 4, 0, 0, 1}), "им"},
    {"class 38 comparative", 38, "a", "строж", Make(Adjective, {2}), "е"},
    {"class 39 scheme c: the о endings", 39, "c", "x", Make(Adjective, {0, 5, 0, 2, 1}), "ом"},
    {"class 39 scheme f: feminine genitive", 39, "f", "x", Make(Adjective, {0, 1, 0, 1, 1}), "ой"},
    {"class 39 scheme b: instrumental stays им", 39, "b", "x", Make(Adjective, {0, 4, 0, 0, 1}),
     "им"},
    {"class 39 scheme b: plural stays ие", 39, "b", "x", Make(Adjective, {0, 0, 1, kU, 1}), "ие"},
    {"a singular without a gender", 36, "a", "x", Make(Adjective, {0, 0, 0, kU, 1}), ""},
    {"a case outside the table", 36, "a", "x", Make(Adjective, {0, 7, 0, 0, 1}), ""},
};

// Only the ending is checked for these cells.
TEST(AdjectiveEndings, CellsWithExceptions) {
    for (const AdjectiveCell& cell : kAdjectiveCells) {
        EntrySetup setup;
        setup.cls = cell.cls;
        setup.scheme = cell.scheme;
        EXPECT_EQ(Choose(setup, cell.reading, cell.stem).ending, cell.ending) << cell.what;
    }
}

// ---------------------------------------------------------------- pronouns

struct PronounRow {
    const char* word;
    int type;
    const char* marks;
    const char* stem;
    // As the adjective rows, without short forms and comparative; then the
    // alternatives of the masculine genitive, dative and prepositional.
    const char* forms;
};

// Each row has 26 forms, the full adjective layout without short forms and comparative. The two
// сестрин rows differ only in mark Ф, which turns the genitive сестрина into сестриного.
const PronounRow kPronounRows[] = {
    {"мой", 6, "", "мо",
     "мой моего моему моего мой моим моем | моя моей моей мою моей моей | мое моего моему мое "
     "моим моем | мои моих моим моих мои моими моих"},
    {"наш", 4, "", "наш",
     "наш нашего нашему нашего наш нашим нашем | наша нашей нашей нашу нашей нашей | наше "
     "нашего нашему наше нашим нашем | наши наших нашим наших наши нашими наших"},
    {"сестрин", 1, "", "сестрин",
     "сестрин сестрина сестрину сестрина сестрин сестриным сестрине | сестрина сестриной "
     "сестриной сестрину сестриной сестриной | сестрино сестрина сестрину сестрино сестриным "
     "сестрине | сестрины сестриных сестриным сестриных сестрины сестриными сестриных"},
    // Mark Ф: the adjectival endings, with the short ones as alternatives.
    {"сестрин (Ф)", 1, "Ф", "сестрин",
     "сестрин сестриного сестриному сестриного сестрин сестриным сестрином | сестрина "
     "сестриной сестриной сестрину сестриной сестриной | сестрино сестриного сестриному "
     "сестрино сестриным сестрином | сестрины сестриных сестриным сестриных сестрины "
     "сестриными сестриных"},
};

// Every row uses class 48 with the row's type. The readings are built as for adjectives but with
// the Pronoun class, and no cell is skipped.
TEST(PronounEndings, DeclineRealWords) {
    for (const PronounRow& row : kPronounRows) {
        EntrySetup setup;
        setup.cls = 48;
        setup.type = row.type;
        setup.marks = row.marks;
        const std::vector<std::string> forms = Words(row.forms);
        ASSERT_EQ(forms.size(), 26u) << row.word;
        std::vector<AnalysisRecord> readings;
        const std::uint8_t cases7[7][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {3, 1}, {4, 1}, {5, 1}};
        for (auto [c, animacy] : cases7) readings.push_back(Make(Pronoun, {0, c, 0, 0, animacy}));
        for (std::uint8_t gender : {1, 2})
            for (std::uint8_t c = 0; c < 6; ++c)
                readings.push_back(Make(Pronoun, {0, c, 0, gender, 1}));
        for (auto [c, animacy] : cases7) readings.push_back(Make(Pronoun, {0, c, 1, kU, animacy}));
        for (std::size_t i = 0; i < forms.size(); ++i) {
            // There are no - cells here: every pronoun cell must be stem + ending.
            const Result result = Choose(setup, readings[i], row.stem);
            EXPECT_EQ(row.stem + result.ending, forms[i]) << row.word << ", cell " << i;
        }
    }
}

TEST(PronounEndings, MarkFGivesTheShortEndingsAsAlternatives) {
    EntrySetup setup;
    setup.cls = 48;
    setup.type = 1;
    setup.marks = "Ф";
    // Stem in н: genitive, dative and the genitive-shaped accusative.
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 1, 0, 0, 1}), "сестрин").alt, "а");
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 1, 0, 2, 1}), "сестрин").alt, "а");
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 3, 0, 0, 0}), "сестрин").alt, "а");
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 2, 0, 0, 1}), "сестрин").alt, "у");
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 5, 0, 0, 1}), "сестрин").alt, "");
    // Another stem: only the prepositional changes.
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 1, 0, 0, 1}), "отцов").ending, "а");
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 1, 0, 0, 1}), "отцов").alt, "");
    // Checks the main ending on отцов, where the mark's only change is the prepositional ом.
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 5, 0, 0, 1}), "отцов").ending, "ом");
    // Only with scheme a.
    setup.scheme = "b";
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 1, 0, 0, 1}), "сестрин").ending, "а");
    EXPECT_EQ(Choose(setup, Make(Pronoun, {0, 5, 0, 0, 1}), "сестрин").ending, "е");
}

// Within class 48 the type alone picks the row, on the stem x. Type 3 shows the accusative split:
// the animate masculine takes его, the inanimate one the nominative's empty ending.
TEST(PronounEndings, RowsByType) {
    struct Case {
        int type;
        AnalysisRecord reading;
        const char* ending;
    } const cases[] = {
        {2, Make(Pronoun, {0, 0, 0, 0, 1}), "ь"},
        {2, Make(Pronoun, {0, 1, 0, 2, 1}), "я"},
        {2, Make(Pronoun, {0, 0, 0, 1, 1}), "я"},   // feminine type 2: the other types
        {2, Make(Pronoun, {0, 1, 1, kU, 1}), "их"},  // plural type 2: the other types
        {6, Make(Pronoun, {0, 0, 0, 2, 1}), "е"},
        {4, Make(Pronoun, {0, 3, 0, 1, 0}), "у"},
        {3, Make(Pronoun, {0, 3, 0, 0, 0}), "его"},
        {3, Make(Pronoun, {0, 3, 0, 0, 1}), ""},
        {1, Make(Pronoun, {0, 3, 1, kU, 0}), "ых"},
    };
    for (const Case& c : cases) {
        EntrySetup setup;
        setup.cls = 48;
        setup.type = c.type;
        EXPECT_EQ(Choose(setup, c.reading, "x").ending, c.ending) << "type " << c.type;
    }
}

// ------------------------------------------------------------------- verbs

struct ConjugationRow {
    const char* verb;
    int cls;
    const char* stems;  // the stem of each of the six cells
    const char* forms;  // 1 sg, 2 sg, 3 sg, 1 pl, 2 pl, 3 pl
};

// Stems are listed per cell because some verbs change stem within the present. любить has любл
// only in 1 sg, and печь has пек in 1 sg and 3 pl.
const ConjugationRow kConjugationRows[] = {
    {"читать", 87, "чита чита чита чита чита чита",
     "читаю читаешь читает читаем читаете читают"},
    {"рисовать", 88, "рису рису рису рису рису рису",
     "рисую рисуешь рисует рисуем рисуете рисуют"},
    {"крикнуть", 89, "крикн крикн крикн крикн крикн крикн",
     "крикну крикнешь крикнет крикнем крикнете крикнут"},
    {"любить", 90, "любл люб люб люб люб люб", "люблю любишь любит любим любите любят"},
    {"учить", 90, "уч уч уч уч уч уч", "учу учишь учит учим учите учат"},
    {"видеть", 91, "виж вид вид вид вид вид", "вижу видишь видит видим видите видят"},
    {"держать", 91, "держ держ держ держ держ держ",
     "держу держишь держит держим держите держат"},
    {"писать", 92, "пиш пиш пиш пиш пиш пиш", "пишу пишешь пишет пишем пишете пишут"},
    {"колебать", 92, "колебл колебл колебл колебл колебл колебл",
     "колеблю колеблешь колеблет колеблем колеблете колеблют"},
    {"вести", 93, "вед вед вед вед вед вед", "веду ведешь ведет ведем ведете ведут"},
    {"печь", 94, "пек печ печ печ печ пек", "пеку печешь печет печем печете пекут"},
    {"тереть", 95, "тр тр тр тр тр тр", "тру трешь трет трем трете трут"},
    {"колоть", 96, "кол кол кол кол кол кол", "колю колешь колет колем колете колют"},
    {"бить", 97, "бь бь бь бь бь бь", "бью бьешь бьет бьем бьете бьют"},
    {"мыть", 98, "мо мо мо мо мо мо", "мою моешь моет моем моете моют"},
    {"давать", 99, "да да да да да да", "даю даешь дает даем даете дают"},
    {"понять", 100, "пойм пойм пойм пойм пойм пойм",
     "пойму поймешь поймет поймем поймете поймут"},
    {"деть", 101, "ден ден ден ден ден ден", "дену денешь денет денем денете денут"},
    {"жить", 102, "жив жив жив жив жив жив", "живу живешь живет живем живете живут"},
};

// Cell index is number * 3 + person - 1. Readings are indicative, with number in byte 1, tense in
// byte 4 and person in byte 5. Example: печь with number 1 and person 3 gives i = 5, stem пек and
// form пекут, so the ending must be ут.
TEST(VerbEndings, PresentAndFutureByClass) {
    for (const ConjugationRow& row : kConjugationRows) {
        EntrySetup setup;
        setup.cls = row.cls;
        const std::vector<std::string> stems = Words(row.stems);
        const std::vector<std::string> forms = Words(row.forms);
        // Both lists must have six entries, one per cell, or the index would run past them.
        ASSERT_EQ(stems.size(), 6u);
        ASSERT_EQ(forms.size(), 6u);
        for (std::uint8_t number = 0; number < 2; ++number) {
            for (std::uint8_t person = 1; person <= 3; ++person) {
                const std::size_t i = number * 3 + person - 1;
                // The future (tense 2) takes the same endings as the present.
                for (std::uint8_t tense : {1, 2}) {
                    const Result result =
                        Choose(setup, Make(Verb, {0, number, kU, kU, tense, person}), stems[i]);
                    EXPECT_EQ(stems[i] + result.ending, forms[i])
                        << row.verb << ", person " << int(person) << ", number " << int(number);
                }
            }
        }
    }
}

TEST(VerbEndings, ClassesWithoutPersonalEndings) {
    // Classes 0, 86 and 104 give no personal ending for a 3 sg present reading.
    for (int cls : {0, 86, 104}) {
        EntrySetup setup;
        setup.cls = cls;
        EXPECT_EQ(Choose(setup, Make(Verb, {0, 0, kU, kU, 1, 3}), "x").ending, "") << cls;
    }
    EntrySetup setup;
    setup.cls = 87;
    // Class 87 has personal endings, yet it gives none when the person byte is unset.
    EXPECT_EQ(Choose(setup, Make(Verb, {0, 0, kU, kU, 1, kU}), "x").ending, "")
        << "no person, no ending";
}

TEST(VerbEndings, PastTense) {
    struct Case {
        const char* stem;
        std::uint8_t number, gender;
        const char* form;
    } const cases[] = {
        {"рисова", 0, 0, "рисовал"}, {"рисова", 0, 1, "рисовала"}, {"рисова", 0, 2, "рисовало"},
        {"рисова", 1, kU, "рисовали"}, {"нес", 0, 0, "нес"},         {"нес", 0, 1, "несла"},
        {"нес", 1, kU, "несли"},
    };
    // Past readings have tense 0 in byte 4 and the gender in byte 5, unset in the plural. The same
    // forms are expected for classes 88, 93 and 0, so the class does not change them here: рисова
    // takes л, and нес takes nothing in the masculine and ла in the feminine.
    for (int cls : {88, 93, 0}) {
        for (const Case& c : cases) {
            EntrySetup setup;
            setup.cls = cls;
            const Result result = Choose(setup, Make(Verb, {0, c.number, kU, kU, 0, c.gender}), c.stem);
            EXPECT_EQ(c.stem + result.ending, c.form) << "class " << cls;
        }
    }
}

struct ImperativeCase {
    const char* what;
    int type;
    const char* scheme;
    const char* prefix;
    const char* prefix2;
    const char* stem;
    std::uint8_t number;
    std::uint8_t person;
    const char* form;  // prefix + stem + ending
};

// Example: type 4 with scheme a gives стой on сто, but выдои on до under the prefix вы and повыдои
// under the second prefix вы. The choice looks at the stem and both prefixes.
const ImperativeCase kImperativeCases[] = {
    {"vowel stem", 2, "a", "", "", "рису", 0, 2, "рисуй"},
    {"vowel stem, plural", 2, "a", "", "", "рису", 1, 2, "рисуйте"},
    {"vowel stem of another type under scheme b", 5, "b", "", "", "сто", 0, 2, "стой"},
    {"type 4 vowel stem, scheme b", 4, "b", "", "", "по", 0, 2, "пои"},
    {"type 4 vowel stem, scheme a", 4, "a", "", "", "сто", 0, 2, "стой"},
    {"type 4 vowel stem, scheme a, stem in вы", 4, "a", "", "", "выдо", 0, 2, "выдои"},
    {"type 4 vowel stem, scheme a, prefix вы", 4, "a", "вы", "", "до", 0, 2, "выдои"},
    {"type 4 vowel stem, scheme a, second prefix вы", 4, "a", "по", "вы", "до", 0, 2,
     "повыдои"},
    {"type 4 vowel stem, scheme a, another prefix", 4, "a", "по", "", "сто", 0, 2, "постой"},
    {"consonant stem, scheme a", 4, "a", "", "", "став", 0, 2, "ставь"},
    {"consonant stem, scheme a, plural", 4, "a", "", "", "став", 1, 2, "ставьте"},
    {"two consonants at the end", 4, "a", "", "", "чист", 0, 2, "чисти"},
    {"stem in щ", 4, "a", "", "", "морщ", 0, 2, "морщи"},
    {"stem in вы", 4, "a", "", "", "выстав", 0, 2, "выстави"},
    {"prefix вы", 4, "a", "вы", "", "став", 1, 2, "выставите"},
    {"stem in вы under a prefix", 4, "a", "по", "", "выстав", 0, 2, "повыставь"},
    {"scheme c", 4, "c", "", "", "люб", 0, 2, "люби"},
    {"scheme b", 6, "b", "", "", "пиш", 1, 2, "пишите"},
    {"scheme a after ж", 6, "a", "", "", "реж", 0, 2, "режь"},
    {"scheme e", 7, "e", "", "", "лез", 0, 2, "лезь"},
    {"scheme d after two consonants", 4, "d", "", "", "чист", 0, 2, "чисть"},
    {"a one-letter consonant stem under scheme a", 4, "a", "", "", "ш", 0, 2, "шь"},
    {"first person, е conjugation", 7, "e", "", "", "пойд", 0, 1, "пойдем"},
    {"first person plural, е conjugation", 7, "e", "", "", "пойд", 1, 1, "пойдемте"},
    {"first person plural, и conjugation", 4, "c", "", "", "сход", 1, 1, "сходимте"},
};

// Class is 86 + type, as in the other verb tests. The reading is imperative (byte 0 = 1) with
// number and person, and tense unset. The expected form includes the prefixes because they can
// change the ending.
TEST(VerbEndings, Imperative) {
    for (const ImperativeCase& c : kImperativeCases) {
        EntrySetup setup;
        setup.type = c.type;
        setup.cls = 86 + c.type;
        setup.scheme = c.scheme;
        setup.prefix = c.prefix;
        setup.prefix2 = c.prefix2;
        const Result result = Choose(setup, Make(Verb, {1, c.number, kU, kU, kU, c.person}), c.stem);
        EXPECT_EQ(std::string(c.prefix) + c.prefix2 + c.stem + result.ending, c.form) << c.what;
    }
    EntrySetup setup;
    setup.cls = 0;
    // A class without conjugation still gives те for a plural imperative, here in the first
    // person.
    EXPECT_EQ(Choose(setup, Make(Verb, {1, 1, kU, kU, kU, 1}), "x").ending, "те")
        << "a class without conjugation: only the plural те";
}

// ------------------------------------------------- participles and gerunds

struct SuffixCase {
    const char* what;
    int type;
    const char* shortScheme;
    const char* stem;
    const char* baseStem;
    std::uint8_t tense, voice;
    const char* suffix;
};

// Tense and voice pairs, named by the example words: 1/0 is the present active suffix, 1/1 the
// present passive, 0/0 the past active and 0/1 the past passive. Example: type 4 with the base
// stem люби gives the past passive енн, as in любленный.
const SuffixCase kSuffixCases[] = {
    {"читающий", 1, "a", "чита", "", 1, 0, "ющ"},
    {"рисующий", 2, "a", "рису", "", 1, 0, "ющ"},
    {"дающий", 13, "a", "да", "", 1, 0, "ющ"},
    {"любящий", 4, "c", "люб", "", 1, 0, "ящ"},
    {"держащий", 5, "c", "держ", "", 1, 0, "ащ"},
    {"пишущий", 6, "c", "пиш", "", 1, 0, "ущ"},
    {"колеблющий", 6, "c", "колебл", "", 1, 0, "ющ"},
    {"крикнущий: type 3", 3, "a", "крикн", "", 1, 0, "ущ"},
    {"ведущий", 7, "b", "вед", "", 1, 0, "ущ"},
    {"пекущий", 8, "b", "пек", "", 1, 0, "ущ"},
    {"живущий", 16, "b", "жив", "", 1, 0, "ущ"},
    {"no present active suffix without a type", 0, "a", "x", "", 1, 0, ""},
    {"no present active suffix above type 16", 17, "a", "x", "", 1, 0, ""},
    {"читаемый", 1, "a", "чита", "", 1, 1, "ем"},
    {"любимый", 4, "c", "люб", "", 1, 1, "им"},
    {"видимый", 5, "c", "вид", "", 1, 1, "им"},
    {"ведомый: short scheme b after a consonant", 7, "b", "вед", "", 1, 1, "ом"},
    {"short scheme b after a vowel", 1, "b", "чита", "", 1, 1, "ем"},
    {"short scheme b after a consonant, type 1", 1, "b", "x", "", 1, 1, "ом"},
    {"no present passive suffix without a type", 0, "a", "x", "", 1, 1, ""},
    {"читавший", 1, "a", "чита", "", 0, 0, "вш"},
    {"несший", 7, "b", "нес", "", 0, 0, "ш"},
    {"читанный", 1, "a", "чита", "", 0, 1, "нн"},
    {"рисованный", 2, "a", "рисова", "", 0, 1, "нн"},
    {"любленный", 4, "c", "любл", "люби", 0, 1, "енн"},
    {"веденный", 7, "b", "вед", "вес", 0, 1, "енн"},
    {"печенный", 8, "b", "печ", "пе", 0, 1, "енн"},
    {"обиженный: type 5 on an alternate stem", 5, "a", "обиж", "обиде", 0, 1, "енн"},
    {"держанный: type 5 on the stored stem", 5, "c", "держа", "держа", 0, 1, "нн"},
    {"толкнутый", 3, "b", "толкну", "", 0, 1, "т"},
    {"тертый", 9, "a", "тер", "тере", 0, 1, "т"},
    {"понятый", 14, "c", "поня", "", 0, 1, "т"},
    {"no past passive suffix without a type", 0, "a", "x", "", 0, 1, ""},
};

// The reading is a full participle with tense in byte 1 and voice in byte 2. The ending passed in
// as ий must come back unchanged, alt must stay empty, and only the suffix varies.
TEST(ParticipleEndings, Suffixes) {
    for (const SuffixCase& c : kSuffixCases) {
        EntrySetup setup;
        setup.cls = 86 + c.type;
        setup.type = c.type;
        setup.shortScheme = c.shortScheme;
        setup.baseStem = c.baseStem;
        // The adjectival ending of a participle comes from its first pass and stays.
        const Result result =
            Choose(setup, Make(Participle, {0, c.tense, c.voice, 0, 0, 0, 0, 1, 0}), c.stem, "ий");
        EXPECT_EQ(result.suffix, c.suffix) << c.what;
        EXPECT_EQ(result.ending, "ий") << c.what;
        EXPECT_EQ(result.alt, "") << c.what;
    }
}

struct GerundCase {
    const char* what;
    int type;
    const char* mark;
    const char* marks;
    std::uint8_t reflexiveMode;
    const char* stem;
    std::uint8_t tense;
    const char* form;
    const char* alt;
};

// Example: type 1 св on прочита gives the past gerund вши with в as alt, and reflexive mode 2
// removes that alt. Mark 9 on a perfective puts the я form first and the usual one second; on нсв
// it changes nothing.
const GerundCase kGerundCases[] = {
    {"читая", 1, "нсв", "", 0, "чита", 1, "читая", ""},
    {"держа", 5, "нсв", "", 0, "держ", 1, "держа", ""},
    {"прочитавши, прочитав", 1, "св", "", 0, "прочита", 0, "прочитавши", "прочитав"},
    {"reflexive: no alternative in в", 1, "св", "", 2, "прочита", 0, "прочитавши", ""},
    {"принесши", 7, "св", "", 0, "принес", 0, "принесши", ""},
    {"запершись, заперев: type 9", 9, "св", "", 0, "запер", 0, "заперши", "заперев"},
    {"mark 9: принеся beside принесши", 7, "св", "9", 0, "принес", 0, "принеся", "принесши"},
    {"mark 9, vowel stem", 1, "св-нсв", "9", 0, "прочита", 0, "прочитая", "прочитавши"},
    {"mark 9 on an imperfective: the usual past gerund", 7, "нсв", "9", 0, "нес", 0, "несши", ""},
};

// Gerund readings are 1, tense, 0, and the expected suffix is empty.
TEST(ParticipleEndings, Gerunds) {
    for (const GerundCase& c : kGerundCases) {
        EntrySetup setup;
        setup.cls = 86 + c.type;
        setup.type = c.type;
        setup.mark = c.mark;
        setup.marks = c.marks;
        setup.reflexiveMode = c.reflexiveMode;
        const Result result = Choose(setup, Make(Participle, {1, c.tense, 0}), c.stem);
        EXPECT_EQ(c.stem + result.ending, c.form) << c.what;
        // The alt is compared as stem + alt only when present, so an empty alt is checked against
        // an empty string, not against the bare stem.
        EXPECT_EQ(result.alt.empty() ? "" : c.stem + result.alt, c.alt) << c.what;
        EXPECT_EQ(result.suffix, "") << c.what;
    }
}

// ------------------------------------------------ infinitive, adverb, rest

TEST(OtherEndings, InfinitiveAdverbAndTheRest) {
    struct Case {
        const char* what;
        std::uint8_t wordClass;
        int type;
        const char* scheme;
        const char* marks;
        const char* stem;
        const char* form;
    } const cases[] = {
        {"рисовать", Infinitive, 2, "a", "", "рисова", "рисовать"},
        {"печь: type 8", Infinitive, 8, "b", "", "пе", "печь"},
        {"type 8 beats mark И", Infinitive, 8, "b", "И", "пе", "печь"},
        {"вести: mark И", Infinitive, 7, "b", "И", "вес", "вести"},
        {"по-русски", Adverb, 3, "a", "", "русск", "русски"},
        {"по-немецки", Adverb, 3, "a", "", "немецк", "немецки"},
        {"adverb of a fleeting-vowel entry", Adverb, 3, "a", "*", "русск", "русск"},
        {"adverb under scheme b", Adverb, 3, "b", "", "русск", "русск"},
        {"adverb of another type", Adverb, 1, "a", "", "русск", "русск"},
        {"adverb of another stem", Adverb, 3, "a", "", "тих", "тих"},
        {"preposition", Preposition, 0, "a", "", "в", "в"},
        {"numeral", Numeral, 1, "a", "", "пят", "пят"},
        {"comparative class", Comparative, 1, "a", "", "лучше", "лучше"},
    };
    for (const auto& c : cases) {
        EntrySetup setup;
        setup.type = c.type;
        setup.scheme = c.scheme;
        setup.marks = c.marks;
        setup.cls = 86 + c.type;
        // Prepositions, numerals and comparatives must come back with an empty ending, leaving the
        // stem as the whole form.
        EXPECT_EQ(c.stem + Choose(setup, Make(c.wordClass, {}), c.stem).ending, c.form) << c.what;
    }
}

}  // namespace
}  // namespace lexova
