/*
 * Works out the inflectional ending of one analysis record, and for participles the suffix,
 * sometimes with a second form in altForm. The inputs are the record's word class and feature
 * slots plus an EndingContext holding the paradigm class, type number, stress scheme, stem,
 * prefixes and marks. ChooseEnding sends each word class to its own helper. The helpers look up
 * cells in compile-time tables of code-page-1251 endings, then apply overrides for stress schemes,
 * stem endings and marks. Most helpers clear the ending first, so classes or features out of range
 * give an empty ending; altForm is only ever written, never cleared here.
 */
#include "synthesis/endings.h"

#include "core/engine_state.h"
#include "synthesis/letters.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

namespace {

using letters::EndsInHissing;
using letters::EndsInVowel;

// One table cell: an ending of at most five code-page-1251 letters.
struct Cell {
    // Six bytes hold at most five letters plus a zero byte that is always left in place; size is
    // the real length, so view() never reads past it.
    char text[6] = {};
    unsigned char size = 0;
    constexpr std::string_view view() const { return {text, size}; }
};

// Copies at most five bytes of the compile-time conversion, so a longer ending would be cut to its
// first five letters rather than overflow the cell.
template <std::size_t N>
constexpr Cell CellOf(const Cp1251Text<N>& converted) {
    // Value-initialised, so bytes past the copied letters stay zero and an empty literal gives
    // size 0.
    Cell cell{};
    for (std::size_t i = 0; i < converted.size && i < 5; ++i) cell.text[i] = converted.data[i];
    cell.size = static_cast<unsigned char>(converted.size < 5 ? converted.size : 5);
    return cell;
}

// A table cell from a UTF-8 literal, converted at compile time.
#define E(utf8_literal) CellOf(ToCp1251(utf8_literal))

// Columns of the noun tables and of the seven-column adjective and pronoun tables.
enum Column { kNom = 0, kGen, kDat, kAccInanimate, kAccAnimate, kIns, kPrep };

// ---------------------------------------------------------------- nouns

// Noun classes 0..35, singular: nom, gen, dat, acc inan., acc anim., ins, prep.
constexpr Cell kNounSingular[36][7] = {
    /* 0 */ {E(""), E(""), E(""), E(""), E(""), E(""), E("")},
    /* 1 */ {E(""), E("а"), E("у"), E(""), E("а"), E("ом"), E("е")},
    /* 2 */ {E("ь"), E("я"), E("ю"), E("ь"), E("я"), E("ем"), E("е")},
    /* 3 */ {E(""), E("а"), E("у"), E(""), E("а"), E("ом"), E("е")},
    /* 4 */ {E(""), E("а"), E("у"), E(""), E("а"), E("ем"), E("е")},
    /* 5 */ {E(""), E("а"), E("у"), E(""), E("а"), E("ем"), E("е")},
    /* 6 */ {E("й"), E("я"), E("ю"), E("й"), E("я"), E("ем"), E("е")},
    /* 7 */ {E("й"), E("я"), E("ю"), E("й"), E("я"), E("ем"), E("и")},
    /* 8 */ {E("ь"), E("и"), E("и"), E("ь"), E("и"), E("ем"), E("и")},  // путём
    /* 9 */ {E("ый"), E("ого"), E("ому"), E("ый"), E("ого"), E("ым"), E("ом")},
    /* 10 */ {E("ий"), E("его"), E("ему"), E(""), E("его"), E("им"), E("ем")},
    /* 11 */ {E(""), E("а"), E("у"), E(""), E("а"), E("ым"), E("е")},
    /* 12 */ {E("а"), E("ы"), E("е"), E("у"), E("у"), E("ой"), E("е")},
    /* 13 */ {E("я"), E("и"), E("е"), E("ю"), E("ю"), E("ей"), E("е")},
    /* 14 */ {E("я"), E("и"), E("е"), E("ю"), E("ю"), E("ей"), E("е")},
    /* 15 */ {E("а"), E("и"), E("е"), E("у"), E("у"), E("ой"), E("е")},
    /* 16 */ {E("а"), E("и"), E("е"), E("у"), E("у"), E("ей"), E("е")},
    /* 17 */ {E("а"), E("ы"), E("е"), E("у"), E("у"), E("ей"), E("е")},
    /* 18 */ {E("я"), E("и"), E("и"), E("ю"), E("ю"), E("ей"), E("и")},
    /* 19 */ {E("ая"), E("ой"), E("ой"), E("ую"), E("ую"), E("ой"), E("ой")},
    /* 20 */ {E("ь"), E("и"), E("и"), E("ь"), E("ь"), E("ью"), E("и")},
    /* 21 */ {E("ь"), E("и"), E("и"), E("ь"), E("ь"), E("ью"), E("и")},
    /* 22 */ {E("ь"), E("и"), E("и"), E("ь"), E("ь"), E("ью"), E("и")},
    /* 23 */ {E("ь"), E("и"), E("и"), E("ь"), E("ь"), E("ью"), E("и")},
    /* 24 */ {E("я"), E("ей"), E("ей"), E("ю"), E("ю"), E("ей"), E("ей")},
    /* 25 */ {E("а"), E("ой"), E("ой"), E("у"), E("у"), E("ой"), E("ой")},
    /* 26 */ {E("о"), E("а"), E("у"), E("о"), E("о"), E("ом"), E("е")},
    /* 27 */ {E("е"), E("я"), E("ю"), E("е"), E("е"), E("ем"), E("е")},
    /* 28 */ {E("е"), E("а"), E("у"), E("е"), E("е"), E("ем"), E("е")},
    /* 29 */ {E("е"), E("я"), E("ю"), E("е"), E("е"), E("ем"), E("е")},
    /* 30 */ {E("е"), E("я"), E("ю"), E("е"), E("е"), E("ем"), E("е")},
    /* 31 */ {E("е"), E("я"), E("ю"), E("е"), E("е"), E("ем"), E("и")},
    /* 32 */ {E("я"), E("и"), E("и"), E("я"), E("я"), E("ем"), E("и")},
    /* 33 */ {E("я"), E("и"), E("и"), E("я"), E("я"), E("ем"), E("и")},
    /* 34 */ {E("ое"), E("ого"), E("ому"), E("ое"), E("ое"), E("ым"), E("ом")},
    /* 35 */ {E("е"), E("его"), E("ему"), E("е"), E("е"), E("им"), E("ем")},
};

// Noun classes 0..35, plural: nom, gen, dat, acc inan., acc anim., ins, prep.
constexpr Cell kNounPlural[36][7] = {
    /* 0 */ {E(""), E(""), E(""), E(""), E(""), E(""), E("")},
    /* 1 */ {E("ы"), E("ов"), E("ам"), E("ы"), E("ов"), E("ами"), E("ах")},
    /* 2 */ {E("и"), E("ей"), E("ям"), E("и"), E("ей"), E("ями"), E("ях")},
    /* 3 */ {E("и"), E("ов"), E("ам"), E("и"), E("ов"), E("ами"), E("ах")},
    /* 4 */ {E("и"), E("ей"), E("ам"), E("и"), E("ей"), E("ами"), E("ах")},
    /* 5 */ {E("ы"), E("ев"), E("ам"), E("ы"), E("ев"), E("ами"), E("ах")},
    /* 6 */ {E("и"), E("ев"), E("ям"), E("и"), E("ев"), E("ями"), E("ях")},
    /* 7 */ {E("и"), E("ев"), E("ям"), E("и"), E("ев"), E("ями"), E("ях")},
    /* 8 */ {E("и"), E("ей"), E("ям"), E("и"), E("ей"), E("ями"), E("ях")},
    /* 9 */ {E("ые"), E("ых"), E("ым"), E("ые"), E("ых"), E("ыми"), E("ых")},
    /* 10 */ {E("ие"), E("их"), E("им"), E(""), E("их"), E("ими"), E("их")},
    /* 11 */ {E("ы"), E("ых"), E("ым"), E("ы"), E("ых"), E("ыми"), E("ых")},
    /* 12 */ {E("ы"), E(""), E("ам"), E("ы"), E(""), E("ами"), E("ах")},
    /* 13 */ {E("и"), E("ь"), E("ям"), E("и"), E("ь"), E("ями"), E("ях")},
    /* 14 */ {E("и"), E("й"), E("ям"), E("и"), E("й"), E("ями"), E("ях")},
    /* 15 */ {E("и"), E(""), E("ам"), E("и"), E(""), E("ами"), E("ах")},
    /* 16 */ {E("и"), E(""), E("ам"), E("и"), E(""), E("ами"), E("ах")},
    /* 17 */ {E("ы"), E(""), E("ам"), E("ы"), E(""), E("ами"), E("ах")},
    /* 18 */ {E("и"), E("й"), E("ям"), E("и"), E("й"), E("ями"), E("ях")},
    /* 19 */ {E("ые"), E("ых"), E("ым"), E("ые"), E("ых"), E("ыми"), E("ых")},
    /* 20 */ {E("и"), E("ей"), E("ям"), E("и"), E("ей"), E("ями"), E("ях")},
    /* 21 */ {E("и"), E("ей"), E("ам"), E("и"), E("ей"), E("ами"), E("ах")},
    /* 22 */ {E("и"), E("ей"), E("ям"), E("и"), E("ей"), E("ями"), E("ях")},
    /* 23 */ {E(""), E(""), E(""), E(""), E(""), E(""), E("")},
    /* 24 */ {E("и"), E("их"), E("им"), E("и"), E("их"), E("ими"), E("их")},
    /* 25 */ {E("ы"), E("ых"), E("ым"), E(""), E("ых"), E("ыми"), E("ых")},
    /* 26 */ {E("а"), E(""), E("ам"), E("а"), E(""), E("ами"), E("ах")},
    /* 27 */ {E("я"), E("ь"), E("ям"), E("я"), E("ь"), E("ями"), E("ях")},
    /* 28 */ {E("а"), E(""), E("ам"), E("а"), E(""), E("ами"), E("ах")},
    /* 29 */ {E("я"), E("ей"), E("ям"), E("я"), E("ей"), E("ями"), E("ях")},
    /* 30 */ {E("я"), E(""), E("ям"), E("я"), E(""), E("ями"), E("ях")},
    /* 31 */ {E("я"), E("й"), E("ям"), E("я"), E("й"), E("ями"), E("ях")},
    /* 32 */ {E("а"), E(""), E("ам"), E("а"), E(""), E("ами"), E("ах")},
    /* 33 */ {E("а"), E(""), E("ам"), E("а"), E(""), E("ами"), E("ах")},
    /* 34 */ {E("ые"), E("ых"), E("ым"), E("ые"), E("ых"), E("ыми"), E("ых")},
    /* 35 */ {E("и"), E("их"), E("им"), E("и"), E("их"), E("ими"), E("их")},
};

// The first letter of the stress scheme, when it is one of the given Latin letters.
bool SchemeIs(const EndingContext& context, std::string_view letters) {
    // Only the first letter of the scheme is compared, so a scheme such as "d'" matches the set
    // "bdf"; an empty scheme matches no set at all.
    if (context.stressScheme.empty()) return false;
    return letters.find(context.stressScheme.front()) != std::string_view::npos;
}

bool Has(const EndingContext& context, std::string_view sign) {
    // A context without a mark list counts as having no mark, so every mark-driven exception below
    // is skipped.
    return context.marks != nullptr && HasMarkIn(*context.marks, sign);
}

// The alternative ending that mark Р gives the genitive singular, or "" for none.
std::string_view GenitiveAlternative(std::int32_t cls) {
    // Hard-stem classes get "у" and soft-stem classes get "ю"; any other class returns "", and the
    // caller then leaves altForm untouched.
    switch (cls) {
        case 1: case 3: case 4: case 5: case 11: case 26: case 28:
            return W("у");
        case 2: case 6: case 7: case 27: case 29: case 30: case 31:
            return W("ю");
        default:
            return {};
    }
}

// The alternative ending that mark П gives the prepositional singular, or "".
std::string_view PrepositionalAlternative(std::int32_t cls) {
    // The same split as the genitive, plus "и" for the classes whose singular prepositional is "и"
    // or "е" after a soft stem.
    switch (cls) {
        case 1: case 3: case 4: case 5: case 11: case 26: case 28:
            return W("у");
        case 2: case 6: case 7: case 27: case 29: case 30: case 31:
            return W("ю");
        case 8: case 18: case 20: case 21: case 22: case 23: case 32: case 33:
            return W("и");
        default:
            return {};
    }
}

// Unlike the other helpers, this one may write into the record itself (its animacy slot);
// features[0] is read as case and features[1] as number.
void NounEnding(AnalysisRecord& reading, const EndingContext& context, std::string& ending,
                std::string& altForm) {
    // Animacy first: 0 animate, 1 inanimate.
    if (context.setNounAnimacy) reading.features[3] = context.animate ? 0 : 1;

    // Classes 0..35 index the two noun tables directly, so no offset is applied.
    const std::int32_t cls = context.paradigmClass;
    const std::uint8_t grammaticalCase = reading.features[0];
    const std::uint8_t number = reading.features[1];
    // Cleared before the range check, so each early return below leaves an empty ending; the
    // animacy step above has already run even when no ending follows.
    AssignCut(ending, "", kEndingCapacity);
    if (cls < 0 || cls > 35 || grammaticalCase > 5 || number > 1) return;

    // The accusative column follows context.animate, not the record's animacy slot: class 1 gives
    // "а" for an animate accusative and "" for an inanimate one.
    Column column = kNom;
    switch (grammaticalCase) {
        case 0: column = kNom; break;
        case 1: column = kGen; break;
        case 2: column = kDat; break;
        case 3: column = context.animate ? kAccAnimate : kAccInanimate; break;
        case 4: column = kIns; break;
        default: column = kPrep; break;
    }

    if (number == 0) {
        // The table cell is read first and then overridden by the stress exceptions, so later
        // checks see the cell as it stands after earlier ones.
        std::string_view cell = kNounSingular[cls][column].view();
        // Stress exceptions of the singular.
        if ((cls == 4 || cls == 5) && column == kIns && SchemeIs(context, "b")) cell = W("ом");
        // Scheme b turns the "и" of classes 7 and 31 into "е".
        if ((cls == 7 || cls == 31) && column == kPrep && SchemeIs(context, "b")) cell = W("е");
        // Under schemes b, d or f, class 16 takes "ой" in place of "ей".
        if (cls == 16 && column == kIns && SchemeIs(context, "bdf")) cell = W("ой");
        if (cls == 17 && column == kIns && SchemeIs(context, "b")) cell = W("ой");
        // Class 28 under b, d, e or f swaps "е" for "о" in the nominative and both accusatives,
        // and "ем" for "ом" in the instrumental.
        if (cls == 28 && SchemeIs(context, "bdef")) {
            if (column == kNom || column == kAccInanimate || column == kAccAnimate) cell = W("о");
            // The instrumental under every one of these schemes is "ом".
            if (column == kIns) cell = W("ом");
        }
        // The main ending is written before the alternatives are considered, so a mark adds a
        // second form alongside it and never replaces it.
        AssignCut(ending, cell, kEndingCapacity);
        // Second genitive and second prepositional.
        if (column == kGen && Has(context, W("Р"))) {
            std::string_view alternative = GenitiveAlternative(cls);
            if (!alternative.empty()) AssignCut(altForm, alternative, kAltFormCapacity);
        }
        if (column == kPrep && Has(context, W("П"))) {
            std::string_view alternative = PrepositionalAlternative(cls);
            if (!alternative.empty()) AssignCut(altForm, alternative, kAltFormCapacity);
        }
        return;
    }

    std::string_view cell = kNounPlural[cls][column].view();
    // The animate accusative copies the genitive in the plural, so both columns share every
    // genitive exception below.
    const bool genitiveShape = column == kGen || column == kAccAnimate;
    // Class 5 under scheme b gives "ов" instead of "ев".
    if (cls == 5 && genitiveShape && SchemeIs(context, "b")) cell = W("ов");
    // The scheme wins over the stem for class 13: scheme b or f gives "ей"; otherwise a stem
    // ending in "ен" gets no ending; any other stem keeps the table's "ь".
    if (cls == 13 && genitiveShape) {
        if (SchemeIs(context, "bf")) {
            cell = W("ей");
        } else if (context.stem.ends_with(W("ен"))) {
            cell = W("");
        }
    }
    // Mark * drops class 14's "й", leaving a zero ending.
    if (cls == 14 && genitiveShape && Has(context, W("*"))) cell = W("");
    if (cls == 16 && genitiveShape && SchemeIs(context, "bf")) cell = W("ей");
    // A hissing-final stem in class 20 takes the hard "ам", "ами", "ах" in place of the table's
    // "ям", "ями", "ях".
    if (cls == 20 && EndsInHissing(context.stem)) {
        if (column == kDat) cell = W("ам");
        if (column == kIns) cell = W("ами");
        if (column == kPrep) cell = W("ах");
    }
    // Scheme c gives class 27 "ей" in place of "ь".
    if (cls == 27 && genitiveShape && SchemeIs(context, "c")) cell = W("ей");
    // The fleeting vowel already gives the stem its "ей"/"ий" (ружьё: ружей,
    // копьё: копий); the ending adds nothing to it.
    if (cls == 29 && genitiveShape && context.stem.ends_with(W("й"))) cell = W("");
    // Any plural ending longer than kEndingCapacity is cut by AssignCut.
    AssignCut(ending, cell, kEndingCapacity);
}

// ----------------------------------------------------------- adjectives

// Adjective classes 36..59 (index class - 36).
// Masculine singular: nom, gen, dat, acc (animacy 1), acc (animacy 0), ins, prep.
constexpr Cell kAdjMasculine[24][7] = {
    /* 36 */ {E("ый"), E("ого"), E("ому"), E("ый"), E("ого"), E("ым"), E("ом")},
    /* 37 */ {E("ий"), E("его"), E("ему"), E("ий"), E("его"), E("им"), E("ем")},
    /* 38 */ {E("ий"), E("ого"), E("ому"), E("ий"), E("ого"), E("им"), E("ом")},
    /* 39 */ {E("ий"), E("его"), E("ему"), E("ий"), E("его"), E("им"), E("ем")},
    /* 40 */ {E("ый"), E("его"), E("ему"), E("ый"), E("его"), E("ым"), E("ем")},
    /* 41 */ {E("ой"), E("ого"), E("ому"), E("ой"), E("ого"), E("ым"), E("ом")},
    /* 42 */ {E("ой"), E("ого"), E("ому"), E("ой"), E("ого"), E("им"), E("ом")},
    /* 43 */ {E(""), E("ого"), E("ому"), E(""), E(""), E("ым"), E("ом")},
    /* 44 */ {E(""), E("а"), E("у"), E(""), E("а"), E("ым"), E("ом")},
    /* 45 */ {E(""), E("а"), E("у"), E(""), E("а"), E("ым"), E("е")},
    /* 46 */ {E(""), E("а"), E("у"), E(""), E(""), E("ым"), E("е")},
    /* 47 */ {E("ь"), E("я"), E("ю"), E("ь"), E("я"), E("им"), E("ем")},
    /* 48 */ {E("ий"), E("его"), E("ему"), E("ий"), E("его"), E("им"), E("ем")},
    /* 49 */ {E("ей"), E("его"), E("ему"), E("ей"), E("его"), E("им"), E("ем")},
    /* 50 */ {E(""), E("его"), E("ему"), E(""), E("его"), E("им"), E("ем")},
    /* 51 */ {}, /* 52 */ {}, /* 53 */ {}, /* 54 */ {},
    /* 55 */ {}, /* 56 */ {}, /* 57 */ {}, /* 58 */ {},
    /* 59 */ {E("ий"), E("его"), E("ему"), E("ий"), E("его"), E("им"), E("ем")},
};

// Feminine singular: nom, gen, dat, acc, ins, prep.
constexpr Cell kAdjFeminine[24][6] = {
    /* 36 */ {E("ая"), E("ой"), E("ой"), E("ую"), E("ой"), E("ой")},
    /* 37 */ {E("яя"), E("ей"), E("ей"), E("юю"), E("ей"), E("ей")},
    /* 38 */ {E("ая"), E("ой"), E("ой"), E("ую"), E("ой"), E("ой")},
    /* 39 */ {E("ая"), E("ей"), E("ей"), E("ую"), E("ей"), E("ей")},
    /* 40 */ {E("ая"), E("ей"), E("ей"), E("ую"), E("ей"), E("ей")},
    /* 41 */ {E("ая"), E("ой"), E("ой"), E("ую"), E("ой"), E("ой")},
    /* 42 */ {E("ая"), E("ой"), E("ой"), E("ую"), E("ой"), E("ой")},
    /* 43 */ {E("а"), E("ой"), E("ой"), E("у"), E("ой"), E("ой")},
    /* 44 */ {E("а"), E("ой"), E("ой"), E("у"), E("ой"), E("ой")},
    /* 45 */ {E("а"), E("ой"), E("ой"), E("у"), E("ой"), E("ой")},
    /* 46 */ {},
    /* 47 */ {E("я"), E("ей"), E("ей"), E("ю"), E("ей"), E("ей")},
    /* 48 */ {E("я"), E("ей"), E("ей"), E("ю"), E("ей"), E("ей")},
    /* 49 */ {E("я"), E("ей"), E("ей"), E("ю"), E("ей"), E("ей")},
    /* 50 */ {E("а"), E("ей"), E("ей"), E("у"), E("ей"), E("ей")},
    /* 51 */ {}, /* 52 */ {}, /* 53 */ {}, /* 54 */ {},
    /* 55 */ {}, /* 56 */ {}, /* 57 */ {}, /* 58 */ {},
    /* 59 */ {E("яя"), E("ей"), E("ей"), E("юю"), E("ей"), E("ей")},
};

// Neuter singular: nom, gen, dat, acc, ins, prep.
constexpr Cell kAdjNeuter[24][6] = {
    /* 36 */ {E("ое"), E("ого"), E("ому"), E("ое"), E("ым"), E("ом")},
    /* 37 */ {E("ее"), E("его"), E("ему"), E("ее"), E("им"), E("ем")},
    /* 38 */ {E("ое"), E("ого"), E("ому"), E("ое"), E("им"), E("ом")},
    /* 39 */ {E("ее"), E("его"), E("ему"), E("ее"), E("им"), E("ем")},
    /* 40 */ {E("ее"), E("его"), E("ему"), E("ее"), E("ым"), E("ем")},
    /* 41 */ {E("ое"), E("ого"), E("ому"), E("ое"), E("ым"), E("ом")},
    /* 42 */ {E("ое"), E("ого"), E("ому"), E("ое"), E("им"), E("ом")},
    /* 43 */ {E("о"), E("ого"), E("ому"), E("о"), E("ым"), E("ом")},
    /* 44 */ {E("о"), E("а"), E("у"), E("о"), E("ым"), E("ом")},
    /* 45 */ {},
    /* 46 */ {},
    /* 47 */ {E("е"), E("я"), E("ю"), E("е"), E("им"), E("ем")},
    /* 48 */ {E("е"), E("его"), E("ему"), E("е"), E("им"), E("ем")},
    /* 49 */ {E("е"), E("его"), E("ему"), E("е"), E("им"), E("ем")},
    /* 50 */ {E("е"), E("его"), E("ему"), E("е"), E("им"), E("ем")},
    /* 51 */ {}, /* 52 */ {}, /* 53 */ {}, /* 54 */ {},
    /* 55 */ {}, /* 56 */ {}, /* 57 */ {}, /* 58 */ {},
    /* 59 */ {E("ее"), E("его"), E("ему"), E("ее"), E("им"), E("ем")},
};

// Plural: nom, gen, dat, acc (animacy 1), acc (animacy 0), ins, prep.
constexpr Cell kAdjPlural[24][7] = {
    /* 36 */ {E("ые"), E("ых"), E("ым"), E("ые"), E("ых"), E("ыми"), E("ых")},
    /* 37 */ {E("ие"), E("их"), E("им"), E("ие"), E("их"), E("ими"), E("их")},
    /* 38 */ {E("ие"), E("их"), E("им"), E("ие"), E("их"), E("ими"), E("их")},
    /* 39 */ {E("ие"), E("их"), E("им"), E("ие"), E("их"), E("ими"), E("их")},
    /* 40 */ {E("ые"), E("ых"), E("ым"), E("ые"), E("ых"), E("ыми"), E("ых")},
    /* 41 */ {E("ые"), E("ых"), E("ым"), E("ые"), E("ых"), E("ыми"), E("ых")},
    /* 42 */ {E("ие"), E("их"), E("им"), E("ие"), E("их"), E("ими"), E("их")},
    /* 43 */ {E("ы"), E("ых"), E("ым"), E("ы"), E("ых"), E("ыми"), E("ых")},
    /* 44 */ {E("ы"), E("ых"), E("ым"), E("ы"), E("ых"), E("ыми"), E("ых")},
    /* 45 */ {E("ы"), E("ых"), E("ым"), E("ы"), E("ых"), E("ыми"), E("ых")},
    /* 46 */ {E("ы"), E("ых"), E("ым"), E("ы"), E(""), E("ыми"), E("ых")},
    /* 47 */ {E("и"), E("их"), E("им"), E("и"), E("их"), E("ими"), E("их")},
    /* 48 */ {E("и"), E("их"), E("им"), E("и"), E("их"), E("ими"), E("их")},
    /* 49 */ {E("и"), E("их"), E("им"), E("и"), E("их"), E("ими"), E("их")},
    /* 50 */ {E("и"), E("их"), E("им"), E("и"), E("их"), E("ими"), E("их")},
    /* 51 */ {}, /* 52 */ {}, /* 53 */ {}, /* 54 */ {},
    /* 55 */ {}, /* 56 */ {}, /* 57 */ {}, /* 58 */ {},
    /* 59 */ {E("ие"), E("их"), E("им"), E("ие"), E("их"), E("ими"), E("их")},
};

// Short masculine, feminine, neuter, plural, and the comparative.
constexpr Cell kAdjShort[24][5] = {
    /* 36 */ {E(""), E("а"), E("о"), E("ы"), E("ее")},
    /* 37 */ {E("ь"), E("я"), E("е"), E("и"), E("ее")},
    /* 38 */ {E(""), E("а"), E("о"), E("и"), E("е")},
    /* 39 */ {E(""), E("а"), E("е"), E("и"), E("ее")},
    /* 40 */ {E(""), E("а"), E("е"), E("ы"), E("ее")},
    /* 41 */ {E(""), E("а"), E("о"), E("ы"), E("ее")},
    /* 42 */ {E(""), E("а"), E("о"), E("ы"), E("ее")},
    /* 43 */ {}, /* 44 */ {}, /* 45 */ {}, /* 46 */ {}, /* 47 */ {}, /* 48 */ {},
    /* 49 */ {}, /* 50 */ {}, /* 51 */ {}, /* 52 */ {}, /* 53 */ {}, /* 54 */ {},
    /* 55 */ {}, /* 56 */ {}, /* 57 */ {}, /* 58 */ {},
    /* 59 */ {E("й"), E("я"), E("е"), E("и"), E("ее")},
};

// Class 39 under the schemes b..f: "о" in place of "е" after the hissing letter.
constexpr Cell kAdj39OMasculine[7] = {E("ой"), E("ого"), E("ому"), E("ой"), E("ого"), E("им"), E("ом")};
// Used instead of the class-39 rows whenever the scheme is b..f; the column indexing matches the
// regular feminine table.
constexpr Cell kAdj39OFeminine[6] = {E("ая"), E("ой"), E("ой"), E("ую"), E("ой"), E("ой")};
constexpr Cell kAdj39ONeuter[6] = {E("ое"), E("ого"), E("ому"), E("ое"), E("им"), E("ом")};

// Index of a case in the six-column tables.
int SixColumn(std::uint8_t grammaticalCase) { return grammaticalCase; }

// Index of a case in the seven-column tables; `genitiveShape` picks the
// accusative that looks like the genitive.
int SevenColumn(std::uint8_t grammaticalCase, bool genitiveShape) {
    // Any case above 4 falls to the prepositional, so callers must reject cases above 5 before
    // calling.
    switch (grammaticalCase) {
        case 0: return kNom;
        case 1: return kGen;
        case 2: return kDat;
        case 3: return genitiveShape ? kAccAnimate : kAccInanimate;
        case 4: return kIns;
        default: return kPrep;
    }
}

// An adjective-like reading's accusative has the genitive shape for animacy 0.
bool GenitiveShapedAccusative(const AnalysisRecord& reading) { return reading.features[4] == 0; }

// Reads features[0] as form (0 full, 1 short, 2 the comparative column), [1] case, [2] number and
// [3] gender; the animacy slot is read through GenitiveShapedAccusative.
void AdjectiveEnding(const AnalysisRecord& reading, const EndingContext& context,
                     std::string& ending) {
    AssignCut(ending, "", kEndingCapacity);
    const std::int32_t cls = context.paradigmClass;
    // Only classes 36..59 have rows; classes 51..58 have empty rows, so they produce an empty
    // ending without an error.
    if (cls < 36 || cls > 59) return;
    // Row 0 is class 36, so class 59 is row 23.
    const int row = cls - 36;
    const std::uint8_t form = reading.features[0];
    const std::uint8_t grammaticalCase = reading.features[1];
    const std::uint8_t number = reading.features[2];
    const std::uint8_t gender = reading.features[3];
    // Class 39: scheme "a" keeps the "е" endings, b..f take "о".
    const bool hissingO = cls == 39 && SchemeIs(context, "bcdef");

    std::string_view cell;
    if (form == 0) {
        // A full form with a case above 5 stays empty, which keeps the column lookup inside the
        // tables.
        if (grammaticalCase > 5) return;
        // Animacy 0 selects the genitive-shaped accusative; for class 36 that is "ого", and any
        // other animacy value gives "ый".
        const bool genitiveShape = GenitiveShapedAccusative(reading);
        if (number == 1) {
            // The plural ignores gender, so every gender reads the same row.
            cell = kAdjPlural[row][SevenColumn(grammaticalCase, genitiveShape)].view();
        } else if (number == 0 && gender == 0) {
            // Only the masculine uses the seven-column layout; feminine and neuter use six columns
            // with a single accusative.
            const int column = SevenColumn(grammaticalCase, genitiveShape);
            cell = (hissingO ? kAdj39OMasculine[column] : kAdjMasculine[row][column]).view();
            // Classes 36 and 38 under scheme b take the stressed "ой" in the nominative and
            // inanimate accusative, so class 36 gives "ой" where the table has "ый".
            if ((cls == 36 || cls == 38) && (column == kNom || column == kAccInanimate) &&
                SchemeIs(context, "b"))
                cell = W("ой");
        } else if (number == 0 && gender == 1) {
            // The case number indexes the six-column tables directly: case 3 is the accusative and
            // case 5 the prepositional.
            const int column = SixColumn(grammaticalCase);
            cell = (hissingO ? kAdj39OFeminine[column] : kAdjFeminine[row][column]).view();
        } else if (number == 0 && gender == 2) {
            const int column = SixColumn(grammaticalCase);
            cell = (hissingO ? kAdj39ONeuter[column] : kAdjNeuter[row][column]).view();
        }
    } else if (form == 1) {
        // Short forms use column 3 for the plural and columns 0..2 for the singular genders; a
        // singular gender above 2 leaves the ending empty.
        if (number == 1) {
            cell = kAdjShort[row][3].view();
        } else if (number == 0 && gender <= 2) {
            cell = kAdjShort[row][gender].view();
            // For these three class-39 stems the short neuter is "о" and not the table's "е".
            if (cls == 39 && gender == 2 &&
                (context.stem == W("горяч") || context.stem == W("хорош") ||
                 context.stem == W("свеж")))
                cell = W("о");
        }
    } else if (form == 2) {
        // The comparative column ignores number and gender.
        cell = kAdjShort[row][4].view();
    }
    // Any form value other than 0, 1 or 2 leaves the cell empty, so the ending stays cleared.
    AssignCut(ending, cell, kEndingCapacity);
}

// ------------------------------------------------------------- pronouns

// Rows: 0 the other types, 1 type 1, 2 type 2, 3 type 4, 4 type 6.
// Masculine singular: nom, gen, dat, acc (animacy 1), acc (animacy 0), ins, prep.
constexpr Cell kPronMasculine[4][7] = {
    /* others */ {E(""), E("его"), E("ему"), E(""), E("его"), E("им"), E("ем")},
    /* 1 */ {E(""), E("а"), E("у"), E(""), E("а"), E("ым"), E("е")},
    /* 2 */ {E("ь"), E("я"), E("ю"), E("ь"), E("я"), E("им"), E("ем")},
    /* 6 */ {E("й"), E("его"), E("ему"), E("й"), E("его"), E("им"), E("ем")},
};
// Feminine singular: nom, gen, dat, acc (animacy 1), acc (animacy 0), ins, prep.
constexpr Cell kPronFeminine[3][7] = {
    /* others */ {E("я"), E("ей"), E("ей"), E("ю"), E("ю"), E("ей"), E("ей")},
    /* 1 */ {E("а"), E("ой"), E("ой"), E("у"), E("у"), E("ой"), E("ой")},
    /* 4 */ {E("а"), E("ей"), E("ей"), E("у"), E("у"), E("ей"), E("ей")},
};
// Neuter singular: as the masculine.
constexpr Cell kPronNeuter[3][7] = {
    /* others */ {E("е"), E("его"), E("ему"), E("е"), E("е"), E("им"), E("ем")},
    /* 1 */ {E("о"), E("а"), E("у"), E("о"), E("о"), E("ым"), E("е")},
    /* 2 */ {E("е"), E("я"), E("ю"), E("е"), E("е"), E("им"), E("ем")},
};
// Plural.
constexpr Cell kPronPlural[2][7] = {
    /* others */ {E("и"), E("их"), E("им"), E("и"), E("их"), E("ими"), E("их")},
    /* 1 */ {E("ы"), E("ых"), E("ым"), E("ы"), E("ых"), E("ыми"), E("ых")},
};

// Rows are chosen by context.typeNumber rather than the paradigm class; features[1] is read as
// case, [2] as number and [3] as gender.
void PronounEnding(const AnalysisRecord& reading, const EndingContext& context,
                   std::string& ending, std::string& altForm) {
    AssignCut(ending, "", kEndingCapacity);
    const std::int32_t type = context.typeNumber;
    const std::uint8_t grammaticalCase = reading.features[1];
    const std::uint8_t number = reading.features[2];
    const std::uint8_t gender = reading.features[3];
    if (grammaticalCase > 5) return;
    // Animacy 0 again picks the genitive-shaped accusative column.
    const int column = SevenColumn(grammaticalCase, GenitiveShapedAccusative(reading));

    std::string_view cell;
    if (number == 1) {
        // Only type 1 has its own plural row; every other type uses the soft "и"/"их" row.
        cell = kPronPlural[type == 1 ? 1 : 0][column].view();
    } else if (number == 0 && gender == 0) {
        // Type 1 maps to row 1, type 2 to row 2 and type 6 to row 3; any other type uses row 0.
        const int row = type == 1 ? 1 : type == 2 ? 2 : type == 6 ? 3 : 0;
        cell = kPronMasculine[row][column].view();
    } else if (number == 0 && gender == 1) {
        const int row = type == 1 ? 1 : type == 4 ? 2 : 0;
        cell = kPronFeminine[row][column].view();
    } else if (number == 0 && gender == 2) {
        const int row = type == 1 ? 1 : type == 2 ? 2 : 0;
        cell = kPronNeuter[row][column].view();
    } else {
        // A singular gender above 2, or a number above 1, leaves the ending empty and skips the
        // mark exception below.
        return;
    }

    // Type 1 with mark Ф and scheme "a": the adjectival endings beside the short ones.
    if (type == 1 && number == 0 && (gender == 0 || gender == 2) && Has(context, W("Ф")) &&
        SchemeIs(context, "a")) {
        // The long-form swaps for genitive and dative apply only to a stem whose last letter is
        // "н".
        const bool stemInN = LastLetter(context.stem) == static_cast<unsigned char>(Ch("н"));
        // Genitive, or a masculine animate accusative, of an "н" stem: the ending becomes "ого"
        // and altForm receives the short "а".
        if (stemInN && (column == kGen || (gender == 0 && column == kAccAnimate))) {
            cell = W("ого");
            AssignCut(altForm, W("а"), kAltFormCapacity);
        } else if (stemInN && column == kDat) {
            cell = W("ому");
            AssignCut(altForm, W("у"), kAltFormCapacity);
        } else if (column == kPrep) {
            // The prepositional becomes "ом" for any stem and has no alternative form.
            cell = W("ом");
        }
    }
    AssignCut(ending, cell, kEndingCapacity);
}

// ---------------------------------------------------------------- verbs

enum class Conjugation { None, E, I };

// Read only by the first-person-plural imperative: classes 90 and 91 conjugate with "и", classes
// 87..89 and 92..103 with "е", and any other class adds nothing.
Conjugation ConjugationOf(std::int32_t cls) {
    if (cls == 90 || cls == 91) return Conjugation::I;
    if ((cls >= 87 && cls <= 89) || (cls >= 92 && cls <= 103)) return Conjugation::E;
    return Conjugation::None;
}

// Personal endings: 1 sg, 2 sg, 3 sg, 1 pl, 2 pl, 3 pl. For classes 90..92
// the first and last cells are the forms after a non-hissing letter.
constexpr Cell kPersonalE1[6] = {E("ю"), E("ешь"), E("ет"), E("ем"), E("ете"), E("ют")};
// Differs from the first table only in 1 sg "у" and 3 pl "ут".
constexpr Cell kPersonalE2[6] = {E("у"), E("ешь"), E("ет"), E("ем"), E("ете"), E("ут")};
constexpr Cell kPersonalI[6] = {E("ю"), E("ишь"), E("ит"), E("им"), E("ите"), E("ят")};
constexpr Cell kPersonal92[6] = {E("ю"), E("ешь"), E("ет"), E("ем"), E("ете"), E("ют")};

// The cell index is 3 for the plural plus person minus 1, so the second person plural is cell 4
// ("ете" or "ите"); a person outside 1..3, a number above 1 or an unlisted class gives "".
std::string_view PersonalEnding(std::int32_t cls, std::string_view stem, std::uint8_t person,
                                std::uint8_t number) {
    if (person < 1 || person > 3 || number > 1) return {};
    const bool hissing = EndsInHissing(stem);
    const int cell = (number == 1 ? 3 : 0) + (person - 1);
    if (cls == 87 || cls == 88 || (cls >= 96 && cls <= 99)) return kPersonalE1[cell].view();
    if (cls == 89 || (cls >= 93 && cls <= 95) || (cls >= 100 && cls <= 103))
        return kPersonalE2[cell].view();
    if (cls == 90 || cls == 91) {
        // After a hissing stem, classes 90 and 91 take "у" and "ат" in place of "ю" and "ят".
        if (hissing && cell == 0) return W("у");
        if (hissing && cell == 5) return W("ат");
        return kPersonalI[cell].view();
    }
    if (cls == 92) {
        // Class 92 after a hissing stem takes "у" and "ут"; every other cell comes from its own
        // table.
        if (hissing && cell == 0) return W("у");
        if (hissing && cell == 5) return W("ут");
        return kPersonal92[cell].view();
    }
    return {};
}

// Whether the imperative takes the stressed "и" because of the prefix "вы".
bool ImperativeAfterVy(const EndingContext& context) {
    // Either prefix slot may hold "вы"; the stem is checked for "вы" only when there is no first
    // prefix.
    if (context.prefix == W("вы") || context.prefix2 == W("вы")) return true;
    return context.prefix.empty() && context.stem.starts_with(W("вы"));
}

// Reads features[0] as mood, [1] as number, [4] as tense and [5] as person; the other slots are
// not consulted.
void VerbEnding(const AnalysisRecord& reading, const EndingContext& context,
                std::string& ending) {
    AssignCut(ending, "", kEndingCapacity);
    const std::int32_t cls = context.paradigmClass;
    const std::uint8_t mood = reading.features[0];
    const std::uint8_t number = reading.features[1];
    const std::uint8_t tense = reading.features[4];
    const std::uint8_t person = reading.features[5];

    if (mood == 0) {
        // Any nonzero tense in mood 0 takes a personal ending, so an unlisted class gets an empty
        // one.
        if (tense != 0) {
            AssignCut(ending, PersonalEnding(cls, context.stem, person, number), kEndingCapacity);
            return;
        }
        // Past: the same for every class.
        if (number == 1) {
            AssignCut(ending, W("ли"), kEndingCapacity);
        } else if (person == 1) {
            AssignCut(ending, W("ла"), kEndingCapacity);
        } else if (person == 2) {
            AssignCut(ending, W("ло"), kEndingCapacity);
        } else if (EndsInVowel(context.stem)) {
            AssignCut(ending, W("л"), kEndingCapacity);
        }
        return;
    }
    // Moods other than 0 and 1 leave the ending empty.
    if (mood != 1) return;

    // The ending is built in a local string so that "те" can be appended for the plural before the
    // cut to capacity.
    std::string text;
    if (person == 1) {
        // First person plural forms: "ем"/"им", "емте"/"имте".
        switch (ConjugationOf(cls)) {
            // The first person plural adds "ем" or "им" by conjugation, and then "емте"/"имте"
            // through the plural step below; a class with no conjugation gives only "те" in the
            // plural.
            case Conjugation::E: text = W("ем"); break;
            case Conjugation::I: text = W("им"); break;
            case Conjugation::None: break;
        }
    } else if (EndsInVowel(context.stem)) {
        // A vowel-final stem normally takes "й"; type 4 switches to "и" under scheme b or c, or
        // under scheme a when ImperativeAfterVy holds.
        text = W("й");
        if (context.typeNumber == 4 &&
            (SchemeIs(context, "bc") || (SchemeIs(context, "a") && ImperativeAfterVy(context))))
            text = W("и");
    } else if (SchemeIs(context, "bc")) {
        // A consonant stem under scheme b or c takes "и".
        text = W("и");
    } else if (SchemeIs(context, "a")) {
        const std::string_view stem = context.stem;
        // Scheme a takes "и" after a "вы" prefix, after two final consonants or after "щ"; with
        // stem "помн" both last letters are consonants, so the result is "и", and "ите" in the
        // plural.
        const bool clusterEnd = stem.size() >= 2 && !letters::IsVowel(LetterFromEnd(stem, 0)) &&
                                !letters::IsVowel(LetterFromEnd(stem, 1));
        const bool shchEnd = LastLetter(stem) == static_cast<unsigned char>(Ch("щ"));
        text = (ImperativeAfterVy(context) || clusterEnd || shchEnd) ? W("и") : W("ь");
    } else {
        // Any other scheme, including an empty one, gives "ь".
        text = W("ь");
    }
    // The plural appends "те" to whichever ending was chosen, so "ь" becomes "ьте".
    if (number == 1) text += W("те");
    AssignCut(ending, text, kEndingCapacity);
}

// ---------------------------------------------------- participles, gerunds

void ParticipleEnding(const AnalysisRecord& reading, const EndingContext& context,
                      std::string& ending, std::string& suffix, std::string& altForm) {
    // Reads features[0] as kind (1 is the gerund), [1] as tense and [2] as voice; the branch
    // chosen here depends on the type number, not the paradigm class.
    const std::uint8_t kind = reading.features[0];
    const std::uint8_t tense = reading.features[1];
    const std::uint8_t voice = reading.features[2];
    const std::int32_t t = context.typeNumber;
    const bool vowelEnd = EndsInVowel(context.stem);
    const bool hissingEnd = EndsInHissing(context.stem);

    if (kind == 1) {
        // Gerunds: the ending (and its alternative).
        if (tense != 0) {
            // A non-past gerund is "а" after a hissing stem and "я" otherwise.
            AssignCut(ending, hissingEnd ? W("а") : W("я"), kEndingCapacity);
            return;
        }
        // Mark 9 together with the mark "св" or "св-нсв" gives the past gerund the present-looking
        // "а"/"я" ending, plus "вши" or "ши" as the alternative.
        if (Has(context, W("9")) && (context.mark == W("св") || context.mark == W("св-нсв"))) {
            AssignCut(ending, hissingEnd ? W("а") : W("я"), kEndingCapacity);
            AssignCut(altForm, vowelEnd ? W("вши") : W("ши"), kAltFormCapacity);
            return;
        }
        if (vowelEnd) {
            // A vowel stem takes "вши", plus the short "в" as an alternative only when
            // reflexiveMode is 0.
            AssignCut(ending, W("вши"), kEndingCapacity);
            if (context.reflexiveMode == 0) AssignCut(altForm, W("в"), kAltFormCapacity);
        } else {
            // A consonant stem takes "ши"; type 9 also gets "ев" as an alternative.
            AssignCut(ending, W("ши"), kEndingCapacity);
            if (t == 9) AssignCut(altForm, W("ев"), kAltFormCapacity);
        }
        return;
    }

    // Participles: the suffix only.
    std::string_view chosen;
    // For participles the ending is left untouched and only the suffix is set; types not named in
    // a branch leave the suffix empty.
    if (tense != 0 && voice == 0) {
        // Active present: types 1, 2 and 10..13 take "ющ"; types 4 and 5 take "ащ"/"ящ" after
        // hissing or other stems; type 6 takes "ущ"/"ющ"; types 3, 7..9 and 14..16 take "ущ".
        if (t == 1 || t == 2 || (t >= 10 && t <= 13)) chosen = W("ющ");
        else if (t == 4 || t == 5) chosen = hissingEnd ? W("ащ") : W("ящ");
        else if (t == 6) chosen = hissingEnd ? W("ущ") : W("ющ");
        else if (t == 3 || (t >= 7 && t <= 9) || (t >= 14 && t <= 16)) chosen = W("ущ");
    } else if (tense != 0) {
        if (t == 4 || t == 5) {
            // Passive present: types 4 and 5 take "им", and the other listed types take "ем", or
            // "ом" when the short scheme starts with b and the stem ends in a consonant.
            chosen = W("им");
        } else if ((t >= 1 && t <= 3) || (t >= 6 && t <= 16)) {
            const bool shortB = !context.shortScheme.empty() && context.shortScheme.front() == 'b';
            chosen = (shortB && !vowelEnd) ? W("ом") : W("ем");
        }
    } else if (voice == 0) {
        // Active past: "вш" after a vowel stem, "ш" otherwise.
        chosen = vowelEnd ? W("вш") : W("ш");
    } else {
        // Passive past: type 5 takes "енн" only when its stem differs from baseStem, and "нн"
        // otherwise.
        if (t == 4 || t == 7 || t == 8) chosen = W("енн");
        else if (t == 5) chosen = context.stem != context.baseStem ? W("енн") : W("нн");
        else if (t == 1 || t == 2 || t == 6 || t == 13) chosen = W("нн");
        else if (t == 3 || (t >= 9 && t <= 12) || (t >= 14 && t <= 16)) chosen = W("т");
    }
    // The suffix is always assigned on the participle path, even when empty, which clears any
    // earlier value.
    AssignCut(suffix, chosen, kSuffixCapacity);
}

void InfinitiveEnding(const EndingContext& context, std::string& ending) {
    // Type 8 always takes "чь"; otherwise mark И selects "ти" over "ть".
    if (context.typeNumber == 8) AssignCut(ending, W("чь"), kEndingCapacity);
    else AssignCut(ending, Has(context, W("И")) ? W("ти") : W("ть"), kEndingCapacity);
}

void AdverbEnding(const EndingContext& context, std::string& ending) {
    // An adverb takes "и" only for type 3 with no * mark, scheme a and a stem ending in "ск" or
    // "цк"; every other adverb gets an empty ending.
    const bool skEnd = context.stem.ends_with(W("ск")) || context.stem.ends_with(W("цк"));
    const bool soft = context.typeNumber == 3 && !Has(context, W("*")) &&
                      SchemeIs(context, "a") && skEnd;
    AssignCut(ending, soft ? W("и") : W(""), kEndingCapacity);
}

}  // namespace

#undef E

// A word class without a helper gets an empty ending; suffix and altForm are changed only by the
// helpers that take them.
void ChooseEnding(AnalysisRecord& reading, const EndingContext& context, std::string& ending,
                  std::string& suffix, std::string& altForm) {
    switch (reading.wordClass) {
        case Noun: NounEnding(reading, context, ending, altForm); break;
        case Verb: VerbEnding(reading, context, ending); break;
        case Adjective: AdjectiveEnding(reading, context, ending); break;
        case Participle: ParticipleEnding(reading, context, ending, suffix, altForm); break;
        case Pronoun: PronounEnding(reading, context, ending, altForm); break;
        case Infinitive: InfinitiveEnding(context, ending); break;
        case Adverb: AdverbEnding(context, ending); break;
        default: AssignCut(ending, "", kEndingCapacity); break;
    }
}

}  // namespace lexova
