// Alternate stems of dictionary entries: fleeting vowels, nouns in -енок and
// with "^", velar adjectives, pronouns and the verb stem classes.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "alternation/stem_variants.h"
#include "dictionary/entry.h"
#include "tests/support/test_text.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

// Fills the mark slots from the list in order and leaves the rest empty. The list must hold at
// most six marks, and no case here passes more than three.
std::array<std::string, 6> Marks(const std::vector<const char*>& list) {
    std::array<std::string, 6> marks{};
    std::size_t i = 0;
    for (const char* m : list) marks[i++] = Cp(m);
    return marks;
}

// One entry and the slots it should get. A null expected slot means "equal
// to the stored stem".
struct VariantCase {
    const char* stem;
    const char* mark;
    // Declension or conjugation type number, compared as an integer by the rules.
    std::int32_t type;
    const char* stress;
    std::vector<const char*> marks;
    const char* remark;
    // a, b and c are the expected slots 2, 3 and 4. b and c default to null, so a case that gives
    // only a expects slots 3 and 4 to equal the stored stem.
    const char* a;
    const char* b = nullptr;
    const char* c = nullptr;
};

// For each case: clears every slot, computes the variants, then checks that slot 1 is the stem
// itself and slots 2 to 4 match the expectation or the stem.
void CheckVariants(const std::vector<VariantCase>& cases) {
    for (const VariantCase& k : cases) {
        const std::string stem = Cp(k.stem);
        // The trace names stem, mark, type and stress, so a failure in the shared loop points at
        // its case.
        SCOPED_TRACE(std::string(k.stem) + " " + k.mark + " " + std::to_string(k.type) + " " +
                     k.stress);
        // Clearing first stops slots left by the previous case from passing for this one.
        ClearStemVariants();
        ComputeStemVariants(stem, Cp(k.mark), k.type, Cp(k.stress), Marks(k.marks), Cp(k.remark));
        EXPECT_EQ(Utf(stemVariants[1]), k.stem);
        EXPECT_EQ(Utf(stemVariants[2]), k.a ? k.a : k.stem) << "slot 2";
        EXPECT_EQ(Utf(stemVariants[3]), k.b ? k.b : k.stem) << "slot 3";
        EXPECT_EQ(Utf(stemVariants[4]), k.c ? k.c : k.stem) << "slot 4";
    }
}

TEST(ComputeStemVariants, MasculineFleetingVowel) {
    // With "*", masculine stems lose their fleeting vowel in slot 2 only under the stresses shown,
    // as сон gives сн. Under stress c they are unchanged. Type 3 stems in -ок after a hissing
    // letter also get a slot 3 with е, as кружок gives кружек.
    CheckVariants({
        {"сон", "м", 1, "a", {"*"}, "", "сн"},
        {"боец", "м", 1, "a", {"*"}, "", "бойц"},  // е after a vowel becomes й
        {"пепел", "м", 1, "a", {"*"}, "", "пепл"},
        {"стрелец", "м", 1, "b", {"*"}, "", "стрельц"},
        {"лев", "мо", 1, "b", {"*"}, "", "льв"},
        {"посол", "мо", 1, "b", {"*"}, "", "посл"},
        {"стрелец", "м", 1, "b", {"*", "@"}, "", "стрелц"},  // "@": a plain drop
        {"рот", "м", 1, "в", {"*"}, "", "рт"},               // Cyrillic look-alike of b
        {"рот", "м", 1, "e", {"*"}, "", "рт"},
        {"сон", "м", 1, "c", {"*"}, "", nullptr},  // stress not named: unchanged
        {"ден", "м", 2, "b", {"*"}, "", "дн"},
        {"камен", "м", 2, "е", {"*"}, "", "камн"},
        {"кашел", "м", 2, "a", {"*"}, "", "кашл"},
        {"клен", "м", 2, "a", {"*"}, "", "кльн"},  // е after л becomes ь
        {"кусочек", "м", 3, "a", {"*"}, "", "кусочк"},
        {"ручеек", "м", 3, "b", {"*"}, "", "ручейк"},
        {"паренек", "мо", 3, "b", {"*"}, "", "пареньк"},
        {"кружок", "м", 3, "b", {"*"}, "", "кружк", "кружек"},
        {"петушок", "мо", 3, "d", {"*"}, "", "петушк", "петушек"},
        {"кусок", "м", 3, "b", {"*"}, "", "куск"},  // с is not hissing: B stays
        {"палец", "м", 5, "a", {"*"}, "", "пальц"},
        {"заяц", "мо", 5, "a", {"*"}, "", "зайц"},
        {"отец", "мо", 5, "b", {"*"}, "", "отц"},
        {"уле", "м", 6, "a", {"*"}, "", "уль"},
        {"солове", "мо", 6, "b", {"*"}, "", "соловь"},
        // Marks behind "(" do not count.
        {"сон", "м", 1, "a", {"(", "*"}, "", nullptr},
        {"сон", "м", 1, "a", {}, "", nullptr},
    });
}

TEST(ComputeStemVariants, FeminineAndNeuterFleetingVowel) {
    // Feminine and neuter stems go the other way: a vowel is inserted before the last letter, so
    // сосн gives сосен. The inserted vowel is о or е by the letters around it, and types 6 and 8
    // follow their own patterns.
    CheckVariants({
        {"сосн", "ж", 1, "a", {"*"}, "", "сосен"},
        {"кукл", "ж", 1, "a", {"*"}, "", "кукол"},  // velar P takes о
        {"свадьб", "ж", 1, "a", {"*"}, "", "свадеб"},
        {"сестр", "ж", 1, "d", {"*"}, "", "сестер"},
        {"сосн", "мо-жо", 1, "a", {"*"}, "", "сосен"},
        {"сосн", "ж", 1, "a", {"*", "2"}, "", nullptr},  // mark 2: no fleeting vowel
        {"пашн", "ж", 2, "a", {"*"}, "", "пашен"},
        {"спальн", "ж", 2, "a", {"*"}, "", "спален"},
        {"сказк", "ж", 3, "a", {"*"}, "", "сказок"},
        {"ложк", "ж", 3, "a", {"*"}, "", "ложек"},
        {"чайк", "ж", 3, "a", {"*"}, "", "чаек"},
        {"девушк", "жо", 3, "a", {"*"}, "", "девушек"},
        {"кишк", "ж", 3, "b", {"*"}, "", "кишок"},
        {"серьг", "ж", 3, "f", {"*"}, "", "серег"},
        {"овц", "жо", 5, "d", {"*"}, "", "овец"},
        {"стать", "ж", 6, "b", {"*"}, "", "статей"},
        {"гость", "жо", 6, "a", {"*"}, "", "гостий"},
        {"любов", "ж", 8, "b", {"*"}, "", "любв"},
        {"вош", "ж", 8, "b", {"*"}, "", "вш"},
        {"стекл", "с", 1, "d", {"*"}, "", "стекол"},
        {"письм", "с", 1, "d", {"*"}, "", "писем"},
        {"кресл", "с", 1, "a", {"*"}, "", "кресел"},
        {"кресл", "с", 1, "с", {"*"}, "", "кресел"},  // Cyrillic look-alike of c
        {"сукн", "с", 1, "d", {"*"}, "", "сукон"},
        {"ведр", "с", 1, "d", {"*"}, "", "ведер"},
        {"окошк", "с", 3, "a", {"*"}, "", "окошек"},
        {"полотенц", "с", 5, "a", {"*"}, "", "полотенец"},
        {"яйц", "с", 5, "d", {"*"}, "", "яиц"},
        {"кольц", "с", 5, "d", {"*"}, "", "колец"},
        {"сердц", "с", 5, "d", {"*"}, "", "сердец"},
        {"ущель", "с", 6, "a", {"*"}, "", "ущелий"},
        {"копь", "с", 6, "b", {"*"}, "", "копей"},
        {"ружь", "со", 6, "b", {"*"}, "", "ружей"},
    });
}

TEST(ComputeStemVariants, NounsWithCaret) {
    // With "^", гражданин loses -ин. For the -енок and -онок nouns, slots 2 and 4 hold the -ят
    // stem and slot 3 the stem without its fleeting vowel. The -очек forms give -ятк and -яток,
    // and the neuters врем and им gain -ен.
    CheckVariants({
        {"гражданин", "мо", 1, "a", {"^"}, "", "граждан"},
        {"котенок", "мо", 3, "a", {"^"}, "", "котят", "котенк", "котят"},
        {"медвежонок", "мо", 3, "b", {"^"}, "", "медвежат", "медвежонк", "медвежат"},
        {"козленочек", "мо", 3, "a", {"^"}, "", "козлятк", "козленочк", "козляток"},
        {"медвежоночек", "мо", 3, "a", {"^"}, "", "медвежатк", "медвежоночк", "медвежаток"},
        {"врем", "с", 1, "c", {"^"}, "", "времен"},
        {"им", "с", 1, "c", {"^"}, "", "имен"},
    });
}

TEST(ComputeStemVariants, AdjectivesAndPronouns) {
    // Adjectives with "*" gain a vowel for the short form. Type 3 adjectives also get a slot 3
    // such as крепч, or that stem in slot 2 when "*" is absent, as строг gives строж. Pronouns
    // marked "мс" lose their vowel only with "*".
    CheckVariants({
        {"умн", "п", 1, "b", {"*"}, "", "умен"},
        {"смешн", "п", 1, "b", {"*"}, "", "смешон"},  // hissing P takes о under b
        {"длинн", "п", 1, "a", {"*"}, "", "длинен"},
        {"достойн", "п", 1, "a", {"*"}, "", "достоен"},
        {"крепк", "п", 3, "a", {"*"}, "", "крепок", "крепч"},
        {"легк", "п", 3, "b", {"*"}, "", "легок", "легч"},
        {"горьк", "п", 3, "a", {"*"}, "", "горек"},  // ь becomes е; B stays
        {"определенн", "п", 1, "a", {"*", "1"}, "", "определен"},
        {"искусственн", "п", 1, "a", {"*", "2"}, "", "искусствен"},
        {"строг", "п", 3, "a", {}, "", "строж"},
        {"тих", "п", 3, "b", {}, "", "тиш"},
        {"дорог", "п", 3, "b", {}, "", "дорож"},
        {"добр", "п", 1, "a", {}, "", nullptr},
        {"вес", "мс", 2, "b", {"*"}, "", "вс"},
        {"вес", "мс-п", 2, "b", {"*"}, "", "вс"},
        {"вес", "мс", 2, "b", {}, "", nullptr},
        {"че", "мс", 6, "b", {"*"}, "", "чь"},
        {"че", "мс", 6, "а", {"*"}, "", "чь"},
        // Only Latin a, Cyrillic а and Latin b replace the last letter.
        {"че", "мс", 6, "в", {"*"}, "", "чеь"},
        {"че", "мс", 6, "f", {"*"}, "", "чеь"},
    });
}

TEST(ComputeStemVariants, VerbStemClasses) {
    // Each verb type has its own rule, as these cases pin down. Type 2 turns -ова into -у. Types 4
    // and 5 change the final consonant and keep the plain stem in slot 3. Types 7 and 8 take their
    // final consonant from the remark's pattern.
    CheckVariants({
        {"рисова", "нсв", 2, "a", {}, "", "рису"},
        {"рисова", "св-нсв", 2, "a", {}, "", "рису"},
        {"воева", "нсв", 2, "a", {}, "", "вою"},
        {"воева", "нсв", 2, "a", {"О"}, "", "вою", "воова"},
        {"ночева", "нсв", 2, "a", {}, "", "ночу"},  // hissing before е: у
        {"танцева", "нсв", 2, "a", {}, "", "танцу"},
        {"клева", "нсв", 2, "b", {}, "", "клю"},
        {"крикну", "св", 3, "b", {}, "", "крикн"},
        {"сохну", "нсв", 3, "a", {"^"}, "", "сохн", "сох"},
        {"сохну", "нсв", 3, "a", {"^", "5"}, "", "сохн", "сох"},
        {"сохну", "нсв", 3, "a", {"^", "5", "6"}, "", "сохн"},
        {"люби", "нсв", 4, "c", {}, "", "любл", "люб"},
        {"чисти", "нсв", 4, "c", {}, "", "чищ", "чист"},
        {"ходи", "нсв", 4, "c", {}, "", "хож", "ход"},
        {"носи", "нсв", 4, "c", {}, "", "нош", "нос"},
        {"плати", "нсв", 4, "c", {}, "", "плач", "плат"},
        {"посети", "св", 4, "a", {"Q"}, "", "посещ", "посет"},
        {"пусти", "св", 4, "c", {}, "", "пущ", "пуст"},
        {"графи", "нсв", 4, "a", {}, "", "графл", "граф"},
        {"освободи", "св", 4, "a", {"Ж"}, "", "освобож", "освобод", "освобожд"},
        {"висе", "нсв", 5, "b", {}, "", "виш", "вис"},
        {"терпе", "нсв", 5, "c", {}, "", "терпл", "терп"},
        {"лете", "нсв", 5, "b", {}, "", "леч", "лет"},
        {"свисте", "нсв", 5, "b", {}, "", "свищ", "свист"},
        {"смотре", "нсв", 5, "c", {}, "", "смотр", "смотр"},
        {"писа", "нсв", 6, "c", {}, "", "пиш"},
        {"иска", "нсв", 6, "c", {}, "", "ищ"},
        {"плака", "нсв", 6, "a", {}, "", "плач"},
        {"сыпа", "нсв", 6, "a", {}, "", "сыпл"},
        {"вяза", "нсв", 6, "c", {}, "", "вяж"},
        {"лая", "нсв", 6, "a", {"^"}, "", "ла"},
        {"лая", "нсв", 6, "a", {"^", "Ж"}, "", "ла"},  // "^" ends the rule
        {"вес", "нсв", 7, "b", {}, "(+д+)", "вед", "ве"},
        {"рас", "нсв", 7, "b", {}, "", "раст", "рас"},
        {"мес", "нсв", 7, "b", {}, "(+T+)", "мет", "ме"},
        {"цвес", "нсв", 7, "b", {}, "(+Т+)", "цвет", "цве"},
        {"грес", "нсв", 7, "b", {}, "(+Q+)", "греб"},
        {"нес", "нсв", 7, "b", {}, "(+C+)", "нес"},
        {"вез", "нсв", 7, "b", {}, "", "вез"},
        {"пе", "нсв", 8, "b", {}, "(+к+)", "пек", "печ"},
        {"мо", "нсв", 8, "c", {}, "(+г+)", "мог", "мож"},
        {"бере", "нсв", 8, "b", {}, "(+S+)", "берег", "береж"},
        {"те", "нсв", 8, "b", {}, "(+Z+)", "тек", "теч"},
        {"пе", "нсв", 8, "b", {}, "", "пе ", "печ"},  // no pattern: a blank
        {"тере", "нсв", 9, "b", {}, "", "тр", "тер"},
        {"мере", "нсв", 9, "b", {}, "", "мр", "мер"},
        {"коло", "нсв", 10, "c", {}, "", "кол"},
        {"пи", "нсв", 11, "b", {}, "", "пь", "пе"},
        {"мы", "нсв", 12, "a", {}, "", "мо"},
        {"дава", "нсв", 13, "b", {}, "", "да"},
        {"поня", "св", 14, "c", {}, "", "пойм"},
        {"приня", "св", 14, "c", {}, "", "прим"},
        {"заня", "св", 14, "c", {}, "", "займ"},
        {"сня", "св", 14, "c", {}, "", "сним"},
        {"обня", "св", 14, "c", {}, "", "обним"},
        {"вня", "св", 14, "a", {}, "", "внемл"},
        {"подъя", "св", 14, "c", {}, "", "подъемл"},
        {"жа", "нсв", 14, "b", {}, "", "жн"},
        {"мя", "нсв", 14, "b", {}, "", "мн"},
        {"де", "св", 15, "a", {}, "", "ден"},
        {"ста", "св", 15, "a", {}, "", "стан"},
        {"жи", "нсв", 16, "b", {}, "", "жив"},
        {"плы", "нсв", 16, "b", {}, "", "плыв"},
    });
}

TEST(ComputeStemVariants, UnlistedMarkKeepsEveryVariant) {
    // A mark that no rule lists leaves every slot equal to the stem, as the empty mark and the
    // near-misses "н" and "свx" show.
    CheckVariants({
        {"сон", "числ", 1, "a", {"*"}, "", nullptr},
        {"рисова", "н", 2, "a", {}, "", nullptr},
        {"котенок", "", 3, "a", {"^"}, "", nullptr},
        {"люби", "свx", 4, "c", {}, "", nullptr},
    });
}

// A letter that a rule reads but the stem lacks is no letter; changing or
// dropping it does nothing.
TEST(ComputeStemVariants, ShortStemsUseOnlyTheLettersTheyHave) {
    // Each case pins what a rule does when the letters it reads are absent. For example, "к" with
    // mark п, type 3 and "*" still gets "ок" in slot 2 and "ч" in slot 3.
    CheckVariants({
        {"", "м", 1, "a", {"*"}, "", nullptr},
        {"н", "м", 1, "a", {"*"}, "", nullptr},
        {"е", "м", 5, "a", {"*"}, "", nullptr},
        {"в", "мс", 2, "b", {"*"}, "", nullptr},
        {"", "п", 3, "a", {}, "", nullptr},
        {"г", "п", 3, "a", {}, "", "ж"},
        {"к", "п", 3, "a", {"*"}, "", "ок", "ч"},
        // An insertion goes in front of the last letter, or at the start.
        {"н", "ж", 1, "a", {"*"}, "", "ен"},
        {"", "ж", 1, "a", {"*"}, "", "е"},
        {"ок", "м", 3, "b", {"*"}, "", "к"},
        {"в", "ж", 6, "a", {"*"}, "", "ий"},
        {"ва", "нсв", 2, "a", {}, "", "у"},
        {"ева", "нсв", 2, "a", {}, "", "ю"},
        {"", "нсв", 2, "a", {"О"}, "", "у"},
        {"у", "нсв", 3, "a", {"^"}, "", "", ""},
        {"т", "нсв", 4, "a", {}, "", "", ""},
        {"ти", "нсв", 4, "a", {}, "", "ч", "т"},
        {"сти", "нсв", 4, "a", {"Ж"}, "", "щ", "ст", "щд"},
        {"с", "нсв", 7, "b", {}, "(+д+)", "д", ""},
        {"", "нсв", 7, "b", {}, "", nullptr},
        {"", "нсв", 8, "b", {}, "(+к+)", "к", "ч"},
        {"е", "нсв", 9, "b", {}, "", "р", ""},
        {"", "нсв", 11, "b", {}, "", nullptr},
        {"я", "св", 14, "a", {}, "", "н"},
        {"ня", "св", 14, "a", {}, "", "ним"},
        {"", "св", 14, "a", {}, "", nullptr},
    });
}

TEST(ComputeStemVariants, EverySlotIsCutToFortyLetters) {
    // 38 letters of padding plus two more gives exactly 40, the slot capacity.
    const std::string pad(38, Ch("а"));
    const std::string forty = pad + std::string(W("сн"));

    // Inserting е before н would make 41 letters, and the cut at 40 drops the final н.
    ComputeStemVariants(forty, W("ж"), 1, "a", Marks({"*"}), "");
    // The inserted е pushes the last letter out.
    EXPECT_EQ(stemVariants[2], pad + std::string(W("се")));
    EXPECT_EQ(stemVariants[1], forty);

    ComputeStemVariants(forty, W("с"), 1, "a", Marks({"^"}), "");
    EXPECT_EQ(stemVariants[2], forty);  // nothing of "ен" fits

    // A 41-letter stem with type 14 still leaves slot 2 at exactly 40 letters.
    ComputeStemVariants(pad + std::string(W("сня")), W("св"), 14, "a", Marks({}), "");
    EXPECT_EQ(stemVariants[2], pad + std::string(W("сн")));

    const std::string longer = forty + std::string(W("ок"));
    // A 42-letter stem: slot 1 keeps its first 40 letters, and the fleeting-vowel rule then works
    // on that cut stem.
    ComputeStemVariants(longer, W("м"), 1, "a", Marks({"*"}), "");
    EXPECT_EQ(stemVariants[1], forty);
    EXPECT_EQ(stemVariants[2], pad + std::string(W("н")));  // the rule sees the cut stem
}

TEST(ComputeStemVariants, ArgumentsMayBeViewsOfTheEngineState) {
    // Leaves a remark with the pattern д in the engine state. The next call's RemarkLetter shows
    // whether that remark survived being passed back in.
    ComputeStemVariants(W("сон"), W("м"), 1, "a", Marks({"*"}), W("(+д+)"));
    // The stored stem and the remark passed from the very fields being overwritten.
    ComputeStemVariants(stemVariants[1], W("м"), 1, "a", Marks({"*"}), CurrentEntry.remark);
    EXPECT_EQ(stemVariants[1], W("сон"));
    EXPECT_EQ(stemVariants[2], W("сн"));
    EXPECT_EQ(RemarkLetter(), Ch("д"));

    // Slot 2 as the new stem: slot 1 becomes сн, and with no marks every other slot equals it.
    ComputeStemVariants(stemVariants[2], W("м"), 1, "a", Marks({}), "");
    EXPECT_EQ(stemVariants[1], W("сн"));
    EXPECT_EQ(stemVariants[4], W("сн"));
}

TEST(ClearStemVariants, EmptiesEverySlot) {
    ComputeStemVariants(W("котенок"), W("мо"), 3, "a", Marks({"^"}), "");
    ClearStemVariants();
    // Slots 1 to 4 are checked, the ones ComputeStemVariants fills.
    for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(stemVariants[slot].empty()) << slot;
}

TEST(RemarkLetter, ReadsTheFirstPatternOfTheCurrentRemark) {
    struct Case {
        const char* remark;
        const char* letter;
    };
    // The pattern letter is mapped: T and Т give т, C and С give с, Q gives б, S gives г and Z
    // gives к. The first well-formed "(+x+)" counts even after other text, and anything malformed
    // gives a blank.
    const Case cases[] = {
        {"(+д+)", "д"},
        {"(+T+)", "т"},
        {"(+Т+)", "т"},
        {"(+C+)", "с"},
        {"(+С+)", "с"},
        {"(+Q+)", "б"},
        {"(+S+)", "г"},
        {"(+Z+)", "к"},
        {"(+Ж+)", "Ж"},  // any other letter comes back as it is
        {"прош. (+г+), (+к+)", "г"},
        {"((+з+)", "з"},
        {"", " "},
        {"(+д+", " "},
        {"(++д+)", " "},
        {"(-д-)", " "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.remark);
        // The remark reaches RemarkLetter only by being stored through ComputeStemVariants.
        ComputeStemVariants(W("пе"), W("нсв"), 8, "b", Marks({}), Cp(k.remark));
        EXPECT_EQ(RemarkLetter(), Cp(k.letter)[0]);
    }
}

TEST(RemarkLetter, SeesOnlyTheFirstFortyLettersOfTheRemark) {
    // 36 blanks plus the five-letter pattern make 41 letters. Keeping 40 cuts off the closing ")",
    // so the pattern is incomplete and the letter is a blank, which type 8 then appends to the
    // stem as "пе ".
    const std::string remark = std::string(36, ' ') + std::string(W("(+д+)"));
    ComputeStemVariants(W("пе"), W("нсв"), 8, "b", Marks({}), remark);
    EXPECT_EQ(CurrentEntry.remark.size(), 40u);
    EXPECT_EQ(RemarkLetter(), ' ');
    EXPECT_EQ(stemVariants[2], std::string(W("пе ")));
}

// Every rule on every stem of up to three letters: no rule may read or write
// outside the stem (the sanitizer build checks), write a missing letter as a
// byte, or leave a slot over capacity.
TEST(ComputeStemVariants, AllRulesOnShortStemsStayInBounds) {
    // The stems are the empty stem, 20 one-letter and 400 two-letter combinations of the long set,
    // and 343 three-letter ones from the short set: 764 in all.
    std::vector<std::string> stems{""};
    const std::string letters = Cp("ейьояилнкгжщстдвбюыъ");
    for (char x : letters) {
        stems.push_back(std::string(1, x));
        for (char y : letters) stems.push_back(std::string{x, y});
    }
    const std::string few = Cp("елсьщяо");
    for (char x : few) {
        for (char y : few) {
            for (char z : few) stems.push_back(std::string{x, y, z});
        }
    }

    struct Rules {
        std::vector<const char*> marks;
        int maxType;
        std::vector<const char*> stresses;
        std::vector<std::vector<const char*>> markSets;
        std::vector<const char*> remarks;
    };
    // Each group pairs marks with the highest type number to try, its stresses, its mark sets and
    // its remarks. Every combination is run on every stem.
    const Rules groups[] = {
        {{"м", "мо", "ж", "жо", "мо-жо", "с", "со"},
         9,
         {"a", "b", "c", "d", "e", "f"},
         {{"*"}, {"*", "@"}, {"*", "2"}, {"^"}},
         {""}},
        {{"п"}, 4, {"a", "b"}, {{}, {"*"}, {"*", "1"}, {"*", "2"}}, {""}},
        {{"мс", "мс-п"}, 7, {"a", "b", "f"}, {{"*"}}, {""}},
        {{"св"},
         17,
         {"a"},
         {{}, {"^"}, {"^", "5", "6"}, {"О"}, {"Ж"}, {"Q"}, {"Ж", "^"}},
         {"", "(+д+)", "(+к+)", "(+T+)"}},
        {{"числ"}, 17, {"a"}, {{"*", "^"}}, {""}},
    };

    for (const Rules& group : groups) {
        for (const char* mark : group.marks) {
            const std::string m = Cp(mark);
            for (int type = 0; type <= group.maxType; ++type) {
                for (const char* stress : group.stresses) {
                    for (const auto& set : group.markSets) {
                        const auto marks = Marks(set);
                        for (const char* remark : group.remarks) {
                            for (const std::string& stem : stems) {
                                ComputeStemVariants(stem, m, type, stress, marks, remark);
                                // Every test stem is shorter than 40 letters, so slot 1 must equal
                                // it unchanged. No slot may exceed 40 letters or hold a NUL byte.
                                bool ok = stemVariants[1] == stem;
                                for (int slot = 1; slot <= 4; ++slot) {
                                    ok = ok && stemVariants[slot].size() <= 40 &&
                                         stemVariants[slot].find('\0') == std::string::npos;
                                }
                                if (!ok) {
                                    ADD_FAILURE() << "stem " << Utf(stem) << " " << mark << " "
                                                  << type << " " << stress << " " << remark;
                                    // Stops at the first failure, so one broken rule is reported
                                    // once rather than for every later combination.
                                    return;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace lexova
