// The dictionary stem of entries stored with an alternate stem (marks z, y,
// x, w), and the round trip from the alternate stems back to it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "alternation/stem_variants.h"
#include "dictionary/entry.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

// UTF-8 test text (ASCII, А..я, Ё, ё) to code page 1251.
std::string Cp(std::string_view utf8) {
    // Bytes below 0x80 are copied as they are. A lead byte that is last in the text has no
    // continuation byte, so it is copied as well.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80 || i + 1 >= utf8.size()) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        // Decodes a two-byte UTF-8 sequence and moves i past its continuation byte: "а" (D0 B0)
        // gives (0x10 << 6) | 0x30 = 0x430.
        const unsigned cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        // А..я is one run U+0410..U+044F laid onto 0xC0..0xFF, so 0x430 becomes 0xC0 + 0x20 =
        // 0xE0.
        if (cp >= 0x410 && cp <= 0x44F) {
            out.push_back(static_cast<char>(0xC0 + (cp - 0x410)));
        } else if (cp == 0x401) {
            out.push_back(static_cast<char>(0xA8));
        } else if (cp == 0x451) {
            out.push_back(static_cast<char>(0xB8));
        } else {
            // Any other character becomes '?', which keeps the output one byte per character.
            out.push_back('?');
        }
    }
    return out;
}

// Code page 1251 back to UTF-8, for failure messages.
std::string Utf(std::string_view text) {
    std::string out;
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Reverses Cp: bytes from 0xC0 up go back to U+0410 onward, 0xA8 and 0xB8 to Ё and ё, and
        // any other byte keeps its own value as its code point.
        unsigned cp = b;
        if (b >= 0xC0) cp = 0x410 + (b - 0xC0);
        if (b == 0xA8) cp = 0x401;
        if (b == 0xB8) cp = 0x451;
        // Code points of 0x80 and up are written in two-byte form: 0x430 gives 0xC0 | 0x10 = D0
        // and 0x80 | 0x30 = B0.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Fills an entry's six mark slots in list order, each converted to 1251; slots past the list stay
// empty.
std::array<std::string, 6> Marks(const std::vector<const char*>& list) {
    std::array<std::string, 6> marks{};
    std::size_t i = 0;
    for (const char* m : list) marks[i++] = Cp(m);
    return marks;
}

// A stored stem and the dictionary stem it should give.
struct RebuildCase {
    // The alternate stem as it is stored, in UTF-8 like the other text fields.
    const char* stored;
    // The entry's class mark as written in the lexicon.
    const char* mark;
    // The inflection type number that selects the rule.
    std::int32_t type;
    // The stress letter; the cases show that a Cyrillic а and a Latin a can give different
    // results.
    const char* stress;
    // The entry's marks, among which z, y, x or w names the stored stem.
    std::vector<const char*> marks;
    // The remark text; a letter between plus signs in it changes the verb rules of types 7 and 8.
    const char* remark;
    // The dictionary stem that is expected back, in UTF-8.
    const char* expected;
};

void CheckRebuild(const std::vector<RebuildCase>& cases) {
    for (const RebuildCase& k : cases) {
        SCOPED_TRACE(std::string(k.stored) + " " + k.mark + " " + std::to_string(k.type) + " " +
                     k.stress);
        // Every text field is converted to 1251 before the call, and the result is converted back
        // so that a failure prints readable text next to the expected stem.
        const std::string result = RebuildBaseStem(Cp(k.stored), Cp(k.mark), k.type, Cp(k.stress),
                                                   Marks(k.marks), Cp(k.remark));
        EXPECT_EQ(Utf(result), k.expected);
    }
}

// The stored stem comes back unchanged unless an alternate stem mark is in effect; a * or ^ alone
// changes nothing.
TEST(RebuildBaseStem, WithoutAnAlternateStemMarkTheStemStays) {
    CheckRebuild({
        {"сн", "м", 1, "a", {"*"}, "", "сн"},
        {"рису", "нсв", 2, "a", {}, "", "рису"},
        {"котят", "мо", 3, "a", {"^"}, "", "котят"},
        {"сн", "м", 1, "a", {"*", "(", "z"}, "", "сн"},  // "z" behind "(" does not count
    });
}

// Under z the masculine stems get their vowel back (бойц to боец), and the feminine and neuter
// ones lose it (сосен to сосн). The cases show that a "2" among the marks keeps the stored stem,
// and that y on кружек leads to the same кружок as z on кружк.
TEST(RebuildBaseStem, NounsWithFleetingVowel) {
    CheckRebuild({
        {"бойц", "м", 1, "a", {"*", "z"}, "", "боец"},
        {"сн", "м", 1, "a", {"*", "z"}, "", "сон"},  // short stem: о
        {"пепл", "м", 1, "a", {"*", "z"}, "", "пепел"},
        {"рт", "м", 1, "b", {"*", "z"}, "", "рот"},
        {"посл", "мо", 1, "b", {"*", "z"}, "", "посол"},
        {"псалм", "м", 1, "b", {"*", "z"}, "", "псалом"},
        {"льв", "мо", 1, "b", {"*", "z"}, "", "лев"},
        {"пн", "м", 1, "e", {"*", "z"}, "", "пон"},
        {"угл", "м", 2, "b", {"*", "z"}, "", "угол"},
        {"дн", "м", 2, "b", {"*", "z"}, "", "ден"},
        {"тигл", "м", 2, "a", {"*", "z"}, "", "тигел"},
        {"кружк", "м", 3, "b", {"*", "z"}, "", "кружок"},
        {"кружек", "м", 3, "b", {"*", "y"}, "", "кружок"},
        {"кусочк", "м", 3, "a", {"*", "z"}, "", "кусочек"},
        {"ручейк", "м", 3, "b", {"*", "z"}, "", "ручеек"},
        {"пальц", "м", 5, "a", {"*", "z"}, "", "палец"},
        {"отц", "мо", 5, "b", {"*", "z"}, "", "отец"},
        {"уль", "м", 6, "a", {"*", "z"}, "", "уле"},
        {"сосен", "ж", 1, "a", {"*", "z"}, "", "сосн"},
        {"кукол", "ж", 1, "a", {"*", "z"}, "", "кукл"},
        {"свадеб", "ж", 1, "a", {"*", "z"}, "", "свадьб"},
        {"серег", "ж", 3, "f", {"*", "z"}, "", "серьг"},
        {"чаек", "ж", 3, "a", {"*", "z"}, "", "чайк"},
        {"сосен", "ж", 1, "a", {"*", "z", "2"}, "", "сосен"},
        {"пашен", "ж", 2, "b", {"*", "z"}, "", "пашен"},  // under b only with "@"
        {"пашен", "ж", 2, "b", {"*", "z", "@"}, "", "пашн"},
        {"статей", "ж", 6, "b", {"*", "z"}, "", "стать"},
        {"ваий", "ж", 6, "a", {"*", "z"}, "", "вай"},
        {"любв", "ж", 8, "b", {"*", "z"}, "", "любов"},
        {"писем", "с", 1, "d", {"*", "z"}, "", "письм"},
        {"яиц", "с", 5, "d", {"*", "z"}, "", "яйц"},
        {"колец", "с", 5, "d", {"*", "z"}, "", "кольц"},
        {"ружей", "со", 6, "b", {"*", "z"}, "", "ружь"},
    });
}

// With ^, the z, y and x stems each give the full dictionary stem from a different stored form:
// котят, котенк, козлятк and козляток all lead back to a "-енок" or "-еночек" stem. Adjectives and
// pronouns rebuild their long stem from the stored short or comparative form.
TEST(RebuildBaseStem, NounsWithCaretAdjectivesAndPronouns) {
    CheckRebuild({
        {"граждан", "мо", 1, "a", {"^", "z"}, "", "гражданин"},
        {"котят", "мо", 3, "a", {"^", "z"}, "", "котенок"},
        {"котенк", "мо", 3, "a", {"^", "y"}, "", "котенок"},
        {"медвежат", "мо", 3, "b", {"^", "z"}, "", "медвежонок"},
        {"козлятк", "мо", 3, "a", {"^", "z"}, "", "козленочек"},
        {"козляток", "мо", 3, "a", {"^", "x"}, "", "козленочек"},
        {"медвежаток", "мо", 3, "a", {"^", "x"}, "", "медвежоночек"},
        {"времен", "с", 1, "c", {"^", "z"}, "", "врем"},
        {"горек", "п", 3, "a", {"*", "z"}, "", "горьк"},
        {"достоен", "п", 1, "a", {"*", "z"}, "", "достойн"},
        {"длинен", "п", 1, "a", {"*", "z"}, "", "длинн"},
        {"крепч", "п", 3, "a", {"*", "y"}, "", "крепк"},
        {"определен", "п", 1, "a", {"*", "1", "z"}, "", "определенн"},
        {"строж", "п", 3, "a", {"z"}, "", "строг"},
        {"тиш", "п", 3, "b", {"z"}, "", "тих"},
        {"вс", "мс", 2, "b", {"*", "z"}, "", "вес"},
        {"чь", "мс", 6, "b", {"*", "z"}, "", "че"},
        {"треть", "мс-п", 6, "a", {"*", "z"}, "", "трети"},
        {"треть", "мс-п", 6, "а", {"*", "z"}, "", "трете"},  // only Latin a gives и
    });
}

// The verb rule depends on the type, and the extra marks pick the consonant that comes back: хож
// gives ходи with no mark, мож with Q gives моги, and вож with S gives вози. The letter in the
// remark decides the final consonant of types 7 and 8, so мет gives мес with (+T+) and ме without
// it.
TEST(RebuildBaseStem, Verbs) {
    CheckRebuild({
        {"рису", "нсв", 2, "a", {"z"}, "", "рисова"},
        {"вою", "нсв", 2, "a", {"z"}, "", "воева"},  // ю: ева
        {"ночу", "нсв", 2, "a", {"z"}, "", "ночева"},
        {"воова", "нсв", 2, "a", {"О", "y"}, "", "воева"},
        {"крикн", "св", 3, "b", {"z"}, "", "крикну"},
        {"сох", "нсв", 3, "a", {"^", "y"}, "", "сохну"},
        {"любл", "нсв", 4, "c", {"z"}, "", "люби"},
        {"люб", "нсв", 4, "c", {"y"}, "", "люби"},
        {"чищ", "нсв", 4, "c", {"z"}, "", "чисти"},  // щ: с and т
        {"ищ", "нсв", 6, "c", {"z", "S"}, "", "иска"},
        {"посещ", "св", 4, "a", {"z", "Q"}, "", "посети"},
        {"хож", "нсв", 4, "c", {"z"}, "", "ходи"},
        {"мож", "нсв", 4, "c", {"z", "Q"}, "", "моги"},
        {"вож", "нсв", 4, "c", {"z", "S"}, "", "вози"},
        {"плач", "нсв", 4, "c", {"z"}, "", "плати"},
        {"плач", "нсв", 6, "a", {"z", "S"}, "", "плака"},
        {"пиш", "нсв", 6, "c", {"z", "S"}, "", "писа"},
        {"маш", "нсв", 6, "c", {"z"}, "", "маха"},
        {"освобож", "св", 4, "a", {"z", "Ж"}, "", "освободи"},
        {"освобожд", "св", 4, "a", {"x", "Ж"}, "", "освободи"},
        {"виш", "нсв", 5, "b", {"z", "S"}, "", "висе"},
        {"слыш", "нсв", 5, "a", {"y", "А"}, "", "слыша"},
        {"сто", "нсв", 5, "b", {"z", "Я"}, "", "стоя"},
        {"ла", "нсв", 6, "a", {"z", "^"}, "", "лая"},
        {"пиш", "нсв", 6, "c", {"w", "S"}, "", "пиша"},  // "w": the vowel only
        {"вед", "нсв", 7, "b", {"z"}, "(+д+)", "вес"},
        {"ве", "нсв", 7, "b", {"y"}, "(+д+)", "вес"},
        {"раст", "нсв", 7, "b", {"z"}, "", "рас"},
        {"мет", "нсв", 7, "b", {"z"}, "(+T+)", "мес"},
        {"мет", "нсв", 7, "b", {"z"}, "", "ме"},
        {"пек", "нсв", 8, "b", {"z"}, "(+к+)", "пе"},
        {"печ", "нсв", 8, "b", {"y"}, "(+к+)", "пе"},
        {"тр", "нсв", 9, "b", {"z"}, "", "тере"},
        {"тер", "нсв", 9, "b", {"y"}, "", "тере"},
        {"кол", "нсв", 10, "c", {"z"}, "", "коло"},
        {"пь", "нсв", 11, "b", {"z"}, "", "пи"},
        {"пе", "нсв", 11, "b", {"y"}, "", "пи"},
        {"мо", "нсв", 12, "a", {"z"}, "", "мы"},
        {"да", "нсв", 13, "b", {"z"}, "", "дава"},
        {"внемл", "св", 14, "a", {"z"}, "", "вня"},
        {"пойм", "св", 14, "c", {"z"}, "", "поня"},
        {"прим", "св", 14, "c", {"z"}, "", "приня"},
        {"сним", "св", 14, "c", {"z"}, "", "сня"},
        {"жн", "нсв", 14, "b", {"z"}, "", "жа"},  // hissing P: а
        {"мн", "нсв", 14, "b", {"z"}, "", "мя"},
        {"ден", "св", 15, "a", {"z"}, "", "де"},
        {"жив", "нсв", 16, "b", {"z"}, "", "жи"},
    });
}

// An entry given by its dictionary stem; the alternate stem in `slot`, stored
// with the matching mark, must lead back to the dictionary stem.
struct RoundTrip {
    // The dictionary stem the variants are computed from and must return to.
    const char* stem;
    const char* mark;
    std::int32_t type;
    const char* stress;
    std::vector<const char*> marks;
    const char* remark;
    // The indexes into stemVariants whose stems are checked; each is 2, 3 or 4.
    std::vector<int> slots;
};

// Computes every alternate stem of an entry and feeds each listed one back, marked as it would be
// stored, to RebuildBaseStem, which must return the dictionary stem.
TEST(RebuildBaseStem, InvertsTheAlternateStems) {
    const RoundTrip cases[] = {
        {"сон", "м", 1, "a", {"*"}, "", {2}},
        {"боец", "м", 1, "a", {"*"}, "", {2}},
        {"пепел", "м", 1, "a", {"*"}, "", {2}},
        {"лев", "мо", 1, "b", {"*"}, "", {2}},
        {"посол", "мо", 1, "b", {"*"}, "", {2}},
        {"стрелец", "м", 1, "b", {"*"}, "", {2}},
        {"ден", "м", 2, "b", {"*"}, "", {2}},
        {"угол", "м", 2, "b", {"*"}, "", {2}},
        {"кашел", "м", 2, "a", {"*"}, "", {2}},
        {"камен", "м", 2, "e", {"*"}, "", {2}},
        {"кусочек", "м", 3, "a", {"*"}, "", {2}},
        {"кусок", "м", 3, "b", {"*"}, "", {2}},
        {"кружок", "м", 3, "b", {"*"}, "", {2, 3}},
        {"ручеек", "м", 3, "b", {"*"}, "", {2}},
        {"паренек", "мо", 3, "b", {"*"}, "", {2}},
        {"палец", "м", 5, "a", {"*"}, "", {2}},
        {"отец", "мо", 5, "b", {"*"}, "", {2}},
        {"уле", "м", 6, "a", {"*"}, "", {2}},
        {"сосн", "ж", 1, "a", {"*"}, "", {2}},
        {"кукл", "ж", 1, "a", {"*"}, "", {2}},
        {"свадьб", "ж", 1, "a", {"*"}, "", {2}},
        {"сестр", "ж", 1, "d", {"*"}, "", {2}},
        {"пашн", "ж", 2, "a", {"*"}, "", {2}},
        {"спальн", "ж", 2, "a", {"*"}, "", {2}},
        {"сказк", "ж", 3, "a", {"*"}, "", {2}},
        {"ложк", "ж", 3, "a", {"*"}, "", {2}},
        {"чайк", "ж", 3, "a", {"*"}, "", {2}},
        {"серьг", "ж", 3, "f", {"*"}, "", {2}},
        {"овц", "жо", 5, "d", {"*"}, "", {2}},
        {"стать", "ж", 6, "b", {"*"}, "", {2}},
        {"любов", "ж", 8, "b", {"*"}, "", {2}},
        {"стекл", "с", 1, "d", {"*"}, "", {2}},
        {"письм", "с", 1, "d", {"*"}, "", {2}},
        {"кресл", "с", 1, "a", {"*"}, "", {2}},
        {"ведр", "с", 1, "d", {"*"}, "", {2}},
        {"окошк", "с", 3, "a", {"*"}, "", {2}},
        {"полотенц", "с", 5, "a", {"*"}, "", {2}},
        {"яйц", "с", 5, "d", {"*"}, "", {2}},
        {"кольц", "с", 5, "d", {"*"}, "", {2}},
        {"сердц", "с", 5, "d", {"*"}, "", {2}},
        {"ущель", "с", 6, "a", {"*"}, "", {2}},
        {"копь", "с", 6, "b", {"*"}, "", {2}},
        {"умн", "п", 1, "b", {"*"}, "", {2}},
        {"длинн", "п", 1, "a", {"*"}, "", {2}},
        {"достойн", "п", 1, "a", {"*"}, "", {2}},
        {"горьк", "п", 3, "a", {"*"}, "", {2}},
        {"крепк", "п", 3, "a", {"*"}, "", {2, 3}},
        {"легк", "п", 3, "b", {"*"}, "", {2, 3}},
        {"определенн", "п", 1, "a", {"*", "1"}, "", {2}},
        {"строг", "п", 3, "a", {}, "", {2}},
        {"тих", "п", 3, "b", {}, "", {2}},
        {"дорог", "п", 3, "b", {}, "", {2}},
        {"гражданин", "мо", 1, "a", {"^"}, "", {2}},
        {"котенок", "мо", 3, "a", {"^"}, "", {2, 3}},
        {"медвежонок", "мо", 3, "b", {"^"}, "", {2, 3}},
        {"козленочек", "мо", 3, "a", {"^"}, "", {2, 3, 4}},
        {"медвежоночек", "мо", 3, "a", {"^"}, "", {2, 3, 4}},
        {"врем", "с", 1, "c", {"^"}, "", {2}},
        {"вес", "мс", 2, "b", {"*"}, "", {2}},
        {"че", "мс", 6, "b", {"*"}, "", {2}},
        {"рисова", "нсв", 2, "a", {}, "", {2}},
        {"воева", "нсв", 2, "a", {"О"}, "", {2, 3}},
        {"ночева", "нсв", 2, "a", {}, "", {2}},
        {"танцева", "нсв", 2, "a", {}, "", {2}},
        {"клева", "нсв", 2, "b", {}, "", {2}},
        {"крикну", "св", 3, "b", {}, "", {2}},
        {"сохну", "нсв", 3, "a", {"^"}, "", {2, 3}},
        {"люби", "нсв", 4, "c", {}, "", {2, 3}},
        {"чисти", "нсв", 4, "c", {}, "", {2, 3}},
        {"ходи", "нсв", 4, "c", {}, "", {2, 3}},
        {"носи", "нсв", 4, "c", {"S"}, "", {2, 3}},
        {"плати", "нсв", 4, "c", {}, "", {2, 3}},
        {"посети", "св", 4, "a", {"Q"}, "", {2, 3}},
        {"пусти", "св", 4, "c", {}, "", {2, 3}},
        {"освободи", "св", 4, "a", {"Ж"}, "", {2, 3, 4}},
        {"висе", "нсв", 5, "b", {"S"}, "", {2, 3}},
        {"терпе", "нсв", 5, "c", {}, "", {2, 3}},
        {"лете", "нсв", 5, "b", {}, "", {2, 3}},
        {"свисте", "нсв", 5, "b", {}, "", {2, 3}},
        {"смотре", "нсв", 5, "c", {}, "", {2, 3}},
        {"писа", "нсв", 6, "c", {"S"}, "", {2}},
        {"иска", "нсв", 6, "c", {"S"}, "", {2}},
        {"плака", "нсв", 6, "a", {"S"}, "", {2}},
        {"сыпа", "нсв", 6, "a", {}, "", {2}},
        {"вяза", "нсв", 6, "c", {"S"}, "", {2}},
        {"лая", "нсв", 6, "a", {"^"}, "", {2}},
        {"вес", "нсв", 7, "b", {}, "(+д+)", {2, 3}},
        {"рас", "нсв", 7, "b", {}, "", {2}},
        {"мес", "нсв", 7, "b", {}, "(+T+)", {2, 3}},
        {"пе", "нсв", 8, "b", {}, "(+к+)", {2, 3}},
        {"мо", "нсв", 8, "c", {}, "(+г+)", {2, 3}},
        {"тере", "нсв", 9, "b", {}, "", {2, 3}},
        {"коло", "нсв", 10, "c", {}, "", {2}},
        {"пи", "нсв", 11, "b", {}, "", {2, 3}},
        {"мы", "нсв", 12, "a", {}, "", {2}},
        {"дава", "нсв", 13, "b", {}, "", {2}},
        {"поня", "св", 14, "c", {}, "", {2}},
        {"приня", "св", 14, "c", {}, "", {2}},
        {"заня", "св", 14, "c", {}, "", {2}},
        {"сня", "св", 14, "c", {}, "", {2}},
        {"обня", "св", 14, "c", {}, "", {2}},
        {"вня", "св", 14, "a", {}, "", {2}},
        {"подъя", "св", 14, "c", {}, "", {2}},
        {"жа", "нсв", 14, "b", {}, "", {2}},
        {"мя", "нсв", 14, "b", {}, "", {2}},
        {"де", "св", 15, "a", {}, "", {2}},
        {"жи", "нсв", 16, "b", {}, "", {2}},
    };
    // The mark a stem stored in slots 2, 3 and 4 carries. Slots 0 and 1 have no mark and are never
    // listed in the cases.
    const char* const slotMark[] = {"", "", "z", "y", "x"};
    for (const RoundTrip& k : cases) {
        const std::string stem = Cp(k.stem);
        // ComputeStemVariants leaves its results in the shared array stemVariants, not in a return
        // value.
        ComputeStemVariants(stem, Cp(k.mark), k.type, Cp(k.stress), Marks(k.marks), Cp(k.remark));
        // The array is copied straight after the computation, so that every slot checked below is
        // read from this entry's variants.
        const std::array<std::string, 5> variants = stemVariants;
        for (int slot : k.slots) {
            SCOPED_TRACE(std::string(k.stem) + " " + k.mark + " " + std::to_string(k.type) +
                         " slot " + std::to_string(slot) + " " + Utf(variants[slot]));
            // Adds the slot's mark to a copy of the entry's marks: кружок with {"*"} and slot 3 is
            // rebuilt with {"*", "y"}.
            std::vector<const char*> marks = k.marks;
            marks.push_back(slotMark[slot]);
            EXPECT_EQ(Utf(RebuildBaseStem(variants[slot], Cp(k.mark), k.type, Cp(k.stress),
                                          Marks(marks), Cp(k.remark))),
                      k.stem);
        }
    }
}

TEST(RebuildBaseStem, MakesTheRemarkCurrent) {
    // Rebuilding stores the remark in CurrentEntry, and RemarkLetter then gives the letter between
    // the plus signs.
    RebuildBaseStem(W("ве"), W("нсв"), 7, "b", Marks({}), W("(+д+)"));
    EXPECT_EQ(RemarkLetter(), Ch("д"));
    EXPECT_EQ(CurrentEntry.remark, W("(+д+)"));
    // The remark may be passed from the current remark text itself.
    RebuildBaseStem(W("вед"), W("нсв"), 7, "b", Marks({"z"}), CurrentEntry.remark);
    EXPECT_EQ(RemarkLetter(), Ch("д"));
    // With an empty remark, RemarkLetter falls back to a space.
    RebuildBaseStem(W("вед"), W("нсв"), 7, "b", Marks({"z"}), "");
    EXPECT_EQ(RemarkLetter(), ' ');
}

TEST(RebuildBaseStem, ResultIsCutToFortyLetters) {
    // Thirty-eight letters leave room for exactly two more before the forty-letter limit.
    const std::string pad(38, Ch("а"));
    // Appends stop at forty letters.
    EXPECT_EQ(RebuildBaseStem(pad + std::string(W("д")), W("нсв"), 13, "b", Marks({"z"}), ""),
              pad + std::string(W("дв")));
    // The vowel goes in between the two last letters, and the final letter is pushed past forty
    // and dropped.
    EXPECT_EQ(RebuildBaseStem(pad + std::string(W("сн")), W("м"), 1, "a", Marks({"*", "z"}), ""),
              pad + std::string(W("се")));
    // A longer stored stem is cut first, with or without a rule.
    const std::string longer = pad + std::string(W("тиш"));
    // The 41-letter stem loses its "ш" to the cut before any rule runs, so it comes back without
    // it whether or not z is given.
    EXPECT_EQ(RebuildBaseStem(longer, W("п"), 3, "a", Marks({}), ""), pad + std::string(W("ти")));
    EXPECT_EQ(RebuildBaseStem(longer, W("п"), 3, "a", Marks({"z"}), ""),
              pad + std::string(W("ти")));
    // At exactly forty letters nothing is cut, so z turns the final "ш" into "х".
    EXPECT_EQ(RebuildBaseStem(pad + std::string(W("иш")), W("п"), 3, "a", Marks({"z"}), ""),
              pad + std::string(W("их")));
}

// A letter that a rule reads but the stem lacks is no letter; changing or
// dropping it does nothing.
TEST(RebuildBaseStem, ShortStemsUseOnlyTheLettersTheyHave) {
    // An empty masculine stem under * and z still gets its vowel and returns "о". The same rule
    // leaves a one-letter feminine stem as it is, because it has no letters to take a vowel from.
    CheckRebuild({
        {"", "м", 1, "a", {"*", "z"}, "", "о"},
        {"н", "м", 1, "a", {"*", "z"}, "", "он"},
        {"н", "ж", 1, "a", {"*", "z"}, "", "н"},
        {"", "ж", 6, "a", {"*", "z"}, "", "ь"},
        {"е", "п", 1, "a", {"*", "z"}, "", "е"},
        {"", "п", 1, "a", {"*", "y"}, "", ""},
        {"", "мо", 3, "a", {"^", "z"}, "", ""},
        {"т", "с", 1, "a", {"^", "z"}, "", ""},
        {"ю", "нсв", 2, "a", {"z"}, "", "ева"},
        {"", "нсв", 2, "a", {"y"}, "", ""},
        {"", "нсв", 4, "a", {"z"}, "", "и"},
        {"щ", "нсв", 4, "a", {"z"}, "", "сти"},
        {"", "нсв", 7, "b", {"z"}, "", ""},
        {"", "нсв", 8, "b", {"z"}, "", ""},
        {"", "нсв", 9, "b", {"z"}, "", "ее"},
        {"", "нсв", 11, "b", {"z"}, "", ""},
        {"н", "св", 14, "a", {"z"}, "", "я"},
        {"м", "св", 14, "a", {"z"}, "", "ня"},
        {"", "св", 14, "a", {"z"}, "", "ня"},
        {"", "св", 15, "a", {"z"}, "", ""},
    });
}

// Every rule on every stem of up to three letters stays inside the stem (the
// sanitizer build checks), never writes a missing letter as a byte, and keeps
// the result within forty letters.
TEST(RebuildBaseStem, AllRulesOnShortStemsStayInBounds) {
    // Collects the empty stem, all 21 single letters, all 441 pairs, and the 343 triples built
    // from seven letters: 806 stems in all.
    std::vector<std::string> stems{""};
    const std::string letters = Cp("ейьояилнкгжщчшстдмвюъ");
    for (char x : letters) {
        stems.push_back(std::string(1, x));
        for (char y : letters) stems.push_back(std::string{x, y});
    }
    const std::string few = Cp("елнщйяи");
    for (char x : few) {
        for (char y : few) {
            for (char z : few) stems.push_back(std::string{x, y, z});
        }
    }

    // One group of rules: each class mark is tried with each type from 0 to maxType, each stress,
    // each mark set and each remark.
    struct Rules {
        std::vector<const char*> marks;
        int maxType;
        std::vector<const char*> stresses;
        std::vector<std::vector<const char*>> markSets;
        std::vector<const char*> remarks;
    };
    // Four groups, for nouns, adjectives, pronouns and verbs. The verb group uses only "св" with
    // types 0..17 and tries both an empty remark and one with a letter.
    const Rules groups[] = {
        {{"м", "мо", "ж", "жо", "мо-жо", "с", "со"},
         9,
         {"a", "b", "d", "e"},
         {{"*", "z"}, {"*", "y"}, {"*", "z", "@"}, {"^", "z"}, {"^", "y"}, {"^", "x"}},
         {""}},
        {{"п"}, 4, {"a"}, {{"z"}, {"*", "z"}, {"*", "y"}, {"*", "1", "z"}}, {""}},
        {{"мс", "мс-п"}, 7, {"a", "b"}, {{"*", "z"}}, {""}},
        {{"св"},
         17,
         {"a"},
         {{"z"}, {"y"}, {"x"}, {"w"}, {"Ж", "x"}, {"z", "^"}, {"z", "Q"}, {"z", "S"},
          {"y", "А"}, {"z", "Я"}},
         {"", "(+д+)"}},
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
                                const std::string result =
                                    RebuildBaseStem(stem, m, type, stress, marks, remark);
                                // A letter that is missing but still written would show up as a
                                // zero byte in the result.
                                if (result.size() > 40 ||
                                    result.find('\0') != std::string::npos) {
                                    ADD_FAILURE() << "stem " << Utf(stem) << " " << mark << " "
                                                  << type << " " << stress << " " << remark;
                                    // Stops at the first failing combination instead of reporting
                                    // thousands of them.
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
