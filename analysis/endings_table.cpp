/*
 * Turns the ending split off a word into candidate readings. Three tables map an ending (code page
 * 1251) and the entry's paradigm class, and for some rows its animacy or type number, to a list of
 * class-and-feature readings. BuildFromRows scans one table in order and takes the first row whose
 * ending, class range and condition all hold. It then fills Segmentation.candidates from slot 1
 * with new records and sets candidateCount. The nominal table passes the ending on to the
 * adjective table only when none of its rows carries that ending at all. ConfirmCandidates then
 * checks each slot that was filled.
 */
#include "analysis/endings_table.h"

#include <array>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/entry.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

// U marks a feature byte that a reading leaves unset.
constexpr std::uint8_t U = kUnsetFeature;

// One candidate reading: its class and the feature bytes it sets (U: not set).
struct Reading {
    std::uint8_t wordClass;
    // The nine bytes are copied whole into the record, and what each byte means depends on the
    // class. Nouns keep case in byte 0, whereas adjectives and pronouns keep their form (0 full, 1
    // short, 2 comparative) in byte 0 and case in byte 1.
    std::array<std::uint8_t, 9> features;
};

// Readings of the nominal table.
constexpr Reading Nn(std::uint8_t cs, std::uint8_t num, std::uint8_t gend, std::uint8_t an = U) {
    // Noun layout: byte 0 holds the case, byte 1 the number, byte 2 the gender and byte 3 the
    // animacy; the other five bytes are unset.
    return {Noun, {cs, num, gend, an, U, U, U, U, U}};
}
constexpr Reading AdjFull(std::uint8_t cs, std::uint8_t num, std::uint8_t gend = U, std::uint8_t an = U) {
    // Full adjective: byte 0 is 0, and case, number, gender and animacy follow, each one byte
    // further along than in a noun.
    return {Adjective, {0, cs, num, gend, an, U, U, U, U}};
}
constexpr Reading AdjShort(std::uint8_t num, std::uint8_t gend = U) {
    // Short adjective: byte 0 is 1 and the case byte stays unset; the number goes in byte 2 and
    // the gender, if given, in byte 3.
    return {Adjective, {1, U, num, gend, U, U, U, U, U}};
}
// Comparative: byte 0 is 2 and nothing else is set, so one reading covers every case, number and
// gender.
constexpr Reading AdjComp() { return {Adjective, {2, U, U, U, U, U, U, U, U}}; }
constexpr Reading Pron(std::uint8_t cs, std::uint8_t num, std::uint8_t gend = U, std::uint8_t an = U) {
    // Pronouns use the full adjective layout but the Pronoun class.
    return {Pronoun, {0, cs, num, gend, an, U, U, U, U}};
}
// An adverb reading sets only the class.
constexpr Reading AdverbReading() { return {Adverb, {U, U, U, U, U, U, U, U, U}}; }
// Gerunds are Participle records with byte 0 set to 1. Byte 1 separates the non-past (1) from the
// past (0), and bytes 2, 3 and 5 are 0.
constexpr Reading GerundNonPast() { return {Participle, {1, 1, 0, 0, U, 0, U, U, U}}; }
constexpr Reading GerundPast() { return {Participle, {1, 0, 0, 0, U, 0, U, U, U}}; }

// Readings of the verb table.
constexpr Reading IndPast(std::uint8_t num, std::uint8_t gend = U) {
    // Indicative past: byte 0 is 0, byte 1 holds the number, byte 4 is 0, and byte 5 holds the
    // gender where a non-past keeps its person.
    return {Verb, {0, num, U, U, 0, gend, U, U, U}};
}
constexpr Reading IndNonPast(std::uint8_t num, std::uint8_t person) {
    // Non-past: byte 4 is 1 and byte 5 holds the person, 1 to 3.
    return {Verb, {0, num, U, U, 1, person, U, U, U}};
}
// First person plural of "ем"/"им": byte 2 is set to 1 as well.
constexpr Reading IndNonPastPl1() { return {Verb, {0, 1, 1, U, 1, 1, U, U, U}}; }
// Imperative: byte 0 is 1 and the tense byte is unset. The person is optional, and the "л" row
// leaves it unset.
constexpr Reading Imp(std::uint8_t num, std::uint8_t person = U) {
    return {Verb, {1, num, U, U, U, person, U, U, U}};
}
// Only the class is set; every feature byte stays U.
constexpr Reading Inf() { return {Infinitive, {U, U, U, U, U, U, U, U, U}}; }

// Case, number, gender and animacy codes.
constexpr std::uint8_t nom = 0, gen = 1, dat = 2, acc = 3, ins = 4, prep = 5;
constexpr std::uint8_t sg = 0, pl = 1;
constexpr std::uint8_t m = 0, f = 1, n = 2;
constexpr std::uint8_t anim = 0, inan = 1;

// An inclusive range of paradigm classes. A row applies when the entry's class falls inside any
// one of its ranges.
struct ClassRange {
    int lo;
    int hi;
};
// Lets a row skip the class check, as the shared adjective endings do.
constexpr ClassRange kAnyClass{INT_MIN, INT_MAX};
// The verb table accepts any class from 87 up, whereas the verb rows of the nominal table stop at
// 103.
constexpr ClassRange kVerbClasses{87, INT_MAX};

// Extra condition of a row on the entry's animacy and type number.
enum class EntryCondition { None, Inanimate, Animate, InanimateOrType8, AnimateNotType8 };

// Rows with the same ending are tried in table order, and the first one whose classes and
// condition fit supplies all the readings.
struct Row {
    std::string_view ending;  // code page 1251
    // An empty list matches no class, because InClasses then finds no range.
    std::vector<ClassRange> classes;
    std::vector<Reading> readings;
    // None always holds, so most rows depend on the class alone.
    EntryCondition condition = EntryCondition::None;
};

// A linear scan that returns at the first range containing the class; overlapping ranges do no
// harm.
bool InClasses(const Row& row, int paradigmClass) {
    for (const auto& range : row.classes) {
        if (paradigmClass >= range.lo && paradigmClass <= range.hi) return true;
    }
    return false;
}

bool ConditionHolds(EntryCondition condition) {
    // Any nonzero value counts as animate.
    const bool animate = CurrentEntry.animate != 0;
    const bool type8 = CurrentEntry.typeNumber == 8;
    switch (condition) {
        case EntryCondition::None: return true;
        case EntryCondition::Inanimate: return !animate;
        case EntryCondition::Animate: return animate;
        // An animate type-8 noun passes this condition and fails AnimateNotType8. With the ending
        // "ь" it therefore takes the first row and also gets the inanimate accusative reading.
        case EntryCondition::InanimateOrType8: return !animate || type8;
        case EntryCondition::AnimateNotType8: return animate && !type8;
    }
    // Reached only for a value outside the five enumerators, which then matches nothing.
    return false;
}

// A single blank stands for the empty ending.
std::string_view NormalisedEnding() {
    // Segmentation keeps the empty ending as a single blank. Turning it back into an empty view
    // lets it match the W("") rows: " " is compared as "".
    std::string_view ending = Segmentation.currentEnding;
    if (ending == " ") return {};
    return ending;
}

// Creates the readings of the first row that matches the current ending and
// class. True when a row's ending matched (whether or not a class did).
bool BuildFromRows(const std::vector<Row>& rows) {
    const std::string_view ending = NormalisedEnding();
    const int paradigmClass = CurrentEntry.paradigmClass;
    // This is set as soon as any row carries the ending. A class mismatch still reports the ending
    // as known, so NominalCandidates does not fall through to the adjective table.
    bool endingKnown = false;
    for (const auto& row : rows) {
        if (row.ending != ending) continue;
        endingKnown = true;
        // Later rows with the same ending are still tried. For example, an animate class-3 noun
        // with the empty ending fails the first row (Inanimate) and takes the second, which has
        // three readings.
        if (!InClasses(row, paradigmClass) || !ConditionHolds(row.condition)) continue;
        // Fill the slots in order, from slot 1.
        Segmentation.candidateCount = static_cast<std::uint8_t>(row.readings.size());
        std::size_t slot = 1;
        for (const auto& reading : row.readings) {
            // Each record gets only the class and the features here. ConfirmCandidates adds the
            // ending, the stem and the entry snapshot later.
            AnalysisRecord* record = NewAnalysisRecord();
            record->wordClass = reading.wordClass;
            record->features = reading.features;
            Segmentation.candidates[slot++] = record;
            NoteCreated(*record);
        }
        // Returning at the first fitting row keeps rows with the same ending from adding to one
        // another; the two "ь" rows for classes 1 to 8 are kept apart by their conditions.
        return true;
    }
    // False only when no row carries the ending, whatever the class.
    return endingKnown;
}

// Nouns, and the endings shared by nouns with adjectives, pronouns and verbs.
const std::vector<Row>& NominalRows() {
    // Built on the first call and shared by every later call. The class ranges follow the readings
    // they give: 1 to 8 masculine nouns, 12 to 23 feminine, 26 to 33 neuter, 36 to 42 and 59
    // adjectives, 43 to 50 pronouns, and 87 to 103 the gerund and first person singular. For
    // example, the ending "и" with class 8 fails the row for classes 1 to 7 and takes the class-8
    // row with its five readings.
    static const std::vector<Row> rows = {
        // The empty ending.
        {W(""), {{1, 8}}, {Nn(nom, sg, m), Nn(gen, pl, m), Nn(acc, pl, m), Nn(acc, pl, m, inan),
                           Nn(acc, sg, m, inan)}, EntryCondition::Inanimate},
        {W(""), {{1, 8}}, {Nn(nom, sg, m), Nn(gen, pl, m), Nn(acc, pl, m)}, EntryCondition::Animate},
        {W(""), {{12, 18}}, {Nn(gen, pl, f), Nn(acc, pl, f, anim)}},
        {W(""), {{26, 26}, {28, 30}, {32, 33}}, {Nn(gen, pl, n), Nn(acc, pl, n, anim)}},
        {W(""), {{36, 36}, {38, 42}, {59, 59}}, {AdjShort(sg, m)}},
        {W(""), {{43, 50}}, {Pron(nom, sg, m), Pron(acc, sg, m, inan)}},
        // "а"
        {W("а"), {{1, 7}}, {Nn(gen, sg, m), Nn(acc, sg, m, anim), Nn(nom, pl, m), Nn(acc, pl, m, anim)}},
        {W("а"), {{12, 18}}, {Nn(nom, sg, f)}},
        {W("а"), {{26, 26}, {28, 33}}, {Nn(nom, pl, n), Nn(gen, sg, n), Nn(acc, sg, n, inan),
                                       Nn(acc, pl, n, inan), Nn(nom, sg, n)}},
        {W("а"), {{36, 42}, {59, 59}}, {AdjShort(sg, f)}},
        {W("а"), {{43, 50}}, {Pron(nom, sg, f), Pron(gen, sg, m), Pron(gen, sg, n), Pron(acc, sg, m, anim)}},
        {W("а"), {{87, 103}}, {GerundNonPast(), GerundPast()}},
        // "ам", "ами", "ах"
        {W("ам"), {{1, 8}}, {Nn(dat, pl, m)}},
        {W("ам"), {{12, 18}, {20, 23}}, {Nn(dat, pl, f)}},
        {W("ам"), {{26, 33}}, {Nn(dat, pl, n)}},
        {W("ами"), {{1, 8}}, {Nn(ins, pl, m)}},
        {W("ами"), {{12, 18}, {20, 22}}, {Nn(ins, pl, f)}},
        {W("ами"), {{26, 33}}, {Nn(ins, pl, n)}},
        {W("ах"), {{1, 8}}, {Nn(prep, pl, m)}},
        {W("ах"), {{12, 18}, {20, 22}}, {Nn(prep, pl, f)}},
        {W("ах"), {{26, 33}}, {Nn(prep, pl, n)}},
        // "е"
        {W("е"), {{1, 7}}, {Nn(prep, sg, m), Nn(nom, pl, m)}},
        {W("е"), {{12, 18}}, {Nn(dat, sg, f), Nn(prep, sg, f)}},
        {W("е"), {{26, 31}}, {Nn(nom, sg, n), Nn(prep, sg, n), Nn(acc, sg, n)}},
        {W("е"), {{36, 42}, {59, 59}}, {AdjShort(sg, n), AdjComp()}},
        {W("е"), {{43, 50}}, {Pron(acc, sg, n), Pron(nom, sg, n), Pron(prep, sg, m)}},
        // "ев"
        {W("ев"), {{1, 7}, {26, 33}}, {Nn(gen, pl, m), Nn(acc, pl, m, anim)}},
        // "ей"
        {W("ей"), {{1, 7}}, {Nn(gen, pl, m), Nn(acc, pl, m, anim)}},
        {W("ей"), {{8, 8}}, {Nn(gen, pl, m)}},
        {W("ей"), {{12, 18}}, {Nn(ins, sg, f), Nn(gen, pl, f), Nn(acc, pl, f, anim)}},
        {W("ей"), {{20, 23}}, {Nn(gen, pl, f), Nn(acc, pl, f, anim)}},
        {W("ей"), {{27, 27}}, {Nn(gen, pl, n)}},
        {W("ей"), {{36, 42}, {59, 59}}, {AdjFull(gen, sg, f, inan), AdjFull(dat, sg, f, inan),
                                        AdjFull(ins, sg, f, inan), AdjFull(prep, sg, f, inan), AdjComp()}},
        {W("ей"), {{43, 43}, {47, 50}}, {Pron(nom, sg, m, inan), Pron(acc, sg, m, inan), Pron(gen, sg, f, inan),
                                        Pron(dat, sg, f, inan), Pron(ins, sg, f, inan), Pron(prep, sg, f, inan)}},
        // "ем"
        {W("ем"), {{1, 8}}, {Nn(ins, sg, m)}},
        {W("ем"), {{26, 33}}, {Nn(ins, sg, n)}},
        {W("ем"), {{36, 42}, {59, 59}}, {AdjFull(prep, sg, m, inan), AdjFull(prep, sg, n, inan)}},
        {W("ем"), {{43, 50}}, {Pron(prep, sg, m), Pron(prep, sg, n)}},  // моём, нашем
        // "ею"
        {W("ею"), {{12, 18}}, {Nn(ins, sg, f)}},
        {W("ею"), {{36, 42}, {59, 59}}, {AdjFull(ins, sg, f)}},
        {W("ею"), {{43, 50}}, {Pron(ins, sg, f)}},
        // "и"
        {W("и"), {{1, 7}}, {Nn(nom, pl, m), Nn(acc, pl, m, inan), Nn(prep, sg, m)}},
        // Masculine type 8 (путь) declines like the soft feminines in "и";
        // without this row пути would not be read at all.
        {W("и"), {{8, 8}}, {Nn(gen, sg, m), Nn(dat, sg, m), Nn(prep, sg, m), Nn(nom, pl, m),
                           Nn(acc, pl, m, inan)}},
        {W("и"), {{12, 18}, {20, 23}}, {Nn(nom, pl, f), Nn(gen, sg, f), Nn(acc, pl, f, inan), Nn(dat, sg, f),
                                       Nn(prep, sg, f)}},
        {W("и"), {{26, 33}}, {Nn(gen, sg, n), Nn(dat, sg, n), Nn(prep, sg, n), Nn(nom, pl, n),
                             Nn(acc, pl, n, inan)}},
        {W("и"), {{36, 37}, {39, 42}, {59, 59}}, {AdjShort(pl)}},
        {W("и"), {{38, 38}}, {AdjShort(pl), AdverbReading()}},
        {W("и"), {{43, 50}}, {Pron(nom, pl), Pron(acc, pl, U, inan)}},
        // "й"
        {W("й"), {{1, 1}, {6, 7}}, {Nn(nom, sg, m), Nn(acc, sg, m, anim)}},
        {W("й"), {{12, 12}, {14, 14}, {18, 18}}, {Nn(gen, pl, f), Nn(acc, pl, f, anim)}},
        {W("й"), {{26, 26}, {31, 31}}, {Nn(gen, pl, n)}},
        {W("й"), {{36, 36}, {59, 59}}, {AdjShort(sg, m)}},
        {W("й"), {{48, 48}}, {Pron(nom, sg, m), Pron(acc, sg, m, inan)}},
        // "о"
        {W("о"), {{1, 7}}, {Nn(prep, sg, m), Nn(nom, pl, m)}},
        {W("о"), {{12, 18}}, {Nn(dat, sg, f), Nn(prep, sg, f)}},
        {W("о"), {{26, 31}}, {Nn(nom, sg, n), Nn(prep, sg, n), Nn(acc, sg, n)}},
        {W("о"), {{36, 42}, {59, 59}}, {AdjShort(sg, n), AdjComp()}},
        {W("о"), {{43, 50}}, {Pron(acc, sg, n), Pron(nom, sg, n), Pron(prep, sg, m)}},
        // "ов"
        {W("ов"), {{1, 7}, {26, 33}}, {Nn(gen, pl, m), Nn(acc, pl, m, anim)}},
        // "ой"
        {W("ой"), {{12, 18}}, {Nn(ins, sg, f)}},
        {W("ой"), {{36, 42}, {59, 59}}, {AdjFull(gen, sg, f, inan), AdjFull(dat, sg, f, inan),
                                        AdjFull(ins, sg, f, inan), AdjFull(prep, sg, f, inan),
                                        AdjFull(nom, sg, m, inan), AdjFull(acc, sg, m, inan)}},
        {W("ой"), {{43, 45}}, {Pron(gen, sg, f), Pron(dat, sg, f), Pron(ins, sg, f), Pron(prep, sg, f)}},
        // "ом"
        {W("ом"), {{1, 8}}, {Nn(ins, sg, m)}},
        {W("ом"), {{26, 33}}, {Nn(ins, sg, n)}},
        {W("ом"), {{36, 42}, {59, 59}}, {AdjFull(prep, sg, m, inan), AdjFull(prep, sg, n, inan)}},
        {W("ом"), {{43, 50}}, {Pron(prep, sg, m), Pron(prep, sg, n)}},  // моём, нашем
        // "ою"
        {W("ою"), {{12, 18}}, {Nn(ins, sg, f)}},
        {W("ою"), {{36, 42}, {59, 59}}, {AdjFull(ins, sg, f)}},
        {W("ою"), {{43, 50}}, {Pron(ins, sg, f)}},
        // "у"
        {W("у"), {{1, 7}}, {Nn(dat, sg, m), Nn(prep, sg, m)}},
        {W("у"), {{12, 18}}, {Nn(acc, sg, f)}},
        {W("у"), {{26, 31}}, {Nn(dat, sg, n)}},
        {W("у"), {{43, 50}}, {Pron(dat, sg, n), Pron(dat, sg, m), Pron(acc, sg, f)}},
        {W("у"), {{87, 103}}, {IndNonPast(sg, 1)}},
        // "ы"
        {W("ы"), {{1, 7}}, {Nn(nom, pl, m), Nn(acc, pl, m, inan), Nn(prep, sg, m)}},
        {W("ы"), {{12, 18}, {20, 23}}, {Nn(nom, pl, f), Nn(gen, sg, f), Nn(acc, pl, f, inan), Nn(dat, sg, f),
                                       Nn(prep, sg, f)}},
        {W("ы"), {{26, 33}}, {Nn(gen, sg, n), Nn(dat, sg, n), Nn(prep, sg, n), Nn(nom, pl, n),
                             Nn(acc, pl, n, inan)}},
        {W("ы"), {{36, 37}, {39, 42}, {59, 59}}, {AdjShort(pl)}},
        {W("ы"), {{38, 38}}, {AdjShort(pl), AdverbReading()}},
        {W("ы"), {{43, 50}}, {Pron(nom, pl), Pron(acc, pl, U, inan)}},
        // "ь"
        {W("ь"), {{1, 8}}, {Nn(nom, sg, m), Nn(acc, sg, m, inan)}, EntryCondition::InanimateOrType8},
        {W("ь"), {{1, 8}}, {Nn(nom, sg, m)}, EntryCondition::AnimateNotType8},
        {W("ь"), {{12, 18}, {20, 23}}, {Nn(gen, pl, f), Nn(acc, pl, f, anim), Nn(nom, sg, f), Nn(acc, sg, f)}},
        {W("ь"), {{36, 37}}, {AdjShort(sg, m)}},
        {W("ь"), {{43, 43}, {47, 47}}, {Pron(nom, sg, m), Pron(acc, sg, m, inan)}},
        // "ью"
        {W("ью"), {{20, 23}}, {Nn(ins, sg, f)}},
        // "ю"
        {W("ю"), {{1, 7}}, {Nn(dat, sg, m), Nn(prep, sg, m)}},
        {W("ю"), {{12, 18}}, {Nn(acc, sg, f)}},
        {W("ю"), {{26, 31}}, {Nn(dat, sg, n)}},
        {W("ю"), {{43, 50}}, {Pron(dat, sg, n), Pron(dat, sg, m), Pron(acc, sg, f)}},
        {W("ю"), {{87, 103}}, {IndNonPast(sg, 1)}},
        // "я"
        {W("я"), {{1, 7}}, {Nn(gen, sg, m), Nn(acc, sg, m, anim), Nn(nom, pl, m), Nn(acc, pl, m, anim)}},
        {W("я"), {{12, 18}}, {Nn(nom, sg, f)}},
        // Neuter type 2 (поле, море) takes "я" like the soft types after it:
        // without class 27 here поля and моря would not be read at all.
        {W("я"), {{26, 33}}, {Nn(nom, pl, n), Nn(gen, sg, n), Nn(acc, sg, n, inan),
                                       Nn(acc, pl, n, inan), Nn(nom, sg, n)}},
        {W("я"), {{36, 42}, {59, 59}}, {AdjShort(sg, f)}},
        {W("я"), {{43, 50}}, {Pron(nom, sg, f), Pron(gen, sg, m), Pron(gen, sg, n), Pron(acc, sg, m, anim)}},
        {W("я"), {{87, 103}}, {GerundNonPast(), GerundPast()}},
        // "ям", "ями", "ях"
        {W("ям"), {{1, 8}}, {Nn(dat, pl, m)}},
        {W("ям"), {{12, 18}, {20, 23}}, {Nn(dat, pl, f)}},
        {W("ям"), {{26, 33}}, {Nn(dat, pl, n)}},
        {W("ями"), {{1, 8}}, {Nn(ins, pl, m)}},
        {W("ями"), {{12, 18}, {20, 22}}, {Nn(ins, pl, f)}},
        {W("ями"), {{26, 33}}, {Nn(ins, pl, n)}},
        {W("ях"), {{1, 8}}, {Nn(prep, pl, m)}},
        {W("ях"), {{12, 18}, {20, 22}}, {Nn(prep, pl, f)}},
        {W("ях"), {{26, 33}}, {Nn(prep, pl, n)}},
    };
    // An ending that no row carries, such as "ого", makes BuildFromRows return false, and
    // NominalCandidates then turns to the adjective table.
    return rows;
}

// Endings that only adjectives and pronouns take (plus the few that every class takes).
const std::vector<Row>& AdjectiveRows() {
    // Eight endings ("ая", "ее", "ие", "ое", "ую", "ые", "юю", "яя") use kAnyClass and give
    // full-adjective readings whatever the entry's class. The other endings need an adjective
    // class (36 to 42, 59) or a pronoun class (43 to 50). Endings that the nominal table carries,
    // such as "ем" or "ей", are not repeated here, because the fallback never reaches this table
    // for them.
    static const std::vector<Row> rows = {
        // The feminine nominative of the full form; the table of endings in its
        // classic layout lacks it, although its twin "яя" is there.
        {W("ая"), {kAnyClass}, {AdjFull(nom, sg, f, inan)}},
        {W("его"), {{36, 42}, {59, 59}}, {AdjFull(gen, sg, m, inan), AdjFull(gen, sg, n, inan),
                                         AdjFull(acc, sg, m, anim)}},
        {W("его"), {{43, 50}}, {Pron(gen, sg, m), Pron(gen, sg, n), Pron(acc, sg, m, anim)}},
        {W("ее"), {kAnyClass}, {AdjFull(nom, sg, n, inan), AdjFull(acc, sg, n, inan), AdjComp()}},
        {W("ему"), {{36, 42}, {59, 59}}, {AdjFull(dat, sg, m, inan), AdjFull(dat, sg, n, inan)}},
        {W("ему"), {{43, 50}}, {Pron(dat, sg, m), Pron(dat, sg, n)}},
        {W("ие"), {kAnyClass}, {AdjFull(nom, pl, U, inan), AdjFull(acc, pl, U, inan)}},
        {W("ий"), {{36, 42}, {59, 59}}, {AdjFull(nom, sg, m, inan), AdjFull(acc, sg, m, inan)}},
        {W("им"), {{36, 42}, {59, 59}}, {AdjFull(dat, pl, U, inan), AdjFull(ins, sg, m, inan),
                                        AdjFull(ins, sg, n, inan)}},
        {W("им"), {{43, 50}}, {Pron(dat, pl), Pron(ins, sg, m), Pron(ins, sg, n)}},
        {W("ими"), {{36, 42}, {59, 59}}, {AdjFull(ins, pl, U, inan)}},
        {W("ими"), {{43, 50}}, {Pron(ins, pl)}},
        {W("их"), {{36, 42}, {59, 59}}, {AdjFull(gen, pl, U, inan), AdjFull(prep, pl, U, inan),
                                        AdjFull(acc, pl, U, anim)}},
        {W("их"), {{43, 50}}, {Pron(gen, pl), Pron(prep, pl), Pron(acc, pl, U, anim)}},
        {W("ого"), {{36, 42}, {59, 59}}, {AdjFull(gen, sg, m, inan), AdjFull(gen, sg, n, inan),
                                         AdjFull(acc, sg, m, anim)}},
        {W("ого"), {{43, 50}}, {Pron(gen, sg, m), Pron(gen, sg, n), Pron(acc, sg, m, anim)}},
        {W("ое"), {kAnyClass}, {AdjFull(nom, sg, n, inan), AdjFull(acc, sg, n, inan)}},
        {W("ому"), {{36, 42}, {59, 59}}, {AdjFull(dat, sg, m, inan), AdjFull(dat, sg, n, inan)}},
        {W("ому"), {{43, 50}}, {Pron(dat, sg, m), Pron(dat, sg, n)}},
        {W("ую"), {kAnyClass}, {AdjFull(acc, sg, f, inan)}},
        {W("ые"), {kAnyClass}, {AdjFull(nom, pl, U, inan), AdjFull(acc, pl, U, inan)}},
        {W("ый"), {{36, 42}, {59, 59}}, {AdjFull(nom, sg, m, inan), AdjFull(acc, sg, m, inan)}},
        {W("ым"), {{36, 42}, {59, 59}}, {AdjFull(dat, pl, U, inan), AdjFull(ins, sg, m, inan),
                                        AdjFull(ins, sg, n, inan)}},
        {W("ым"), {{43, 50}}, {Pron(dat, pl), Pron(ins, sg, m), Pron(ins, sg, n)}},
        {W("ыми"), {{36, 42}, {59, 59}}, {AdjFull(ins, pl, U, inan)}},
        {W("ыми"), {{43, 50}}, {Pron(ins, pl)}},
        {W("ых"), {{36, 42}, {59, 59}}, {AdjFull(gen, pl, U, inan), AdjFull(prep, pl, U, inan),
                                        AdjFull(acc, pl, U, anim)}},
        {W("ых"), {{43, 50}}, {Pron(gen, pl), Pron(prep, pl), Pron(acc, pl, U, anim)}},
        {W("юю"), {kAnyClass}, {AdjFull(acc, sg, f, inan)}},
        {W("яя"), {kAnyClass}, {AdjFull(nom, sg, f, inan)}},
    };
    // When no row here matches, no candidates are created and candidateCount is left as it was.
    return rows;
}

const std::vector<Row>& VerbRows() {
    // Every row accepts any class from 87 up. Some endings give more than one reading: the empty
    // ending gives a masculine past and a second-person imperative, "ите" a plural present and a
    // plural imperative, and "л" a masculine past and an imperative without a person.
    static const std::vector<Row> rows = {
        {W(""), {kVerbClasses}, {IndPast(sg, m), Imp(sg, 2)}},
        {W("ем"), {kVerbClasses}, {IndNonPastPl1()}},
        {W("и"), {kVerbClasses}, {Imp(sg, 2)}},
        {W("им"), {kVerbClasses}, {IndNonPastPl1()}},
        {W("й"), {kVerbClasses}, {Imp(sg, 2)}},
        {W("ь"), {kVerbClasses}, {Imp(sg, 2)}},
        {W("ат"), {kVerbClasses}, {IndNonPast(pl, 3)}},
        {W("емте"), {kVerbClasses}, {Imp(pl, 1)}},
        {W("ет"), {kVerbClasses}, {IndNonPast(sg, 3)}},
        {W("ете"), {kVerbClasses}, {IndNonPast(pl, 2)}},
        {W("ешь"), {kVerbClasses}, {IndNonPast(sg, 2)}},
        {W("имте"), {kVerbClasses}, {Imp(pl, 1)}},
        {W("ит"), {kVerbClasses}, {IndNonPast(sg, 3)}},
        {W("ите"), {kVerbClasses}, {IndNonPast(pl, 2), Imp(pl, 2)}},
        {W("ишь"), {kVerbClasses}, {IndNonPast(sg, 2)}},
        {W("йте"), {kVerbClasses}, {Imp(pl, 2)}},
        {W("л"), {kVerbClasses}, {IndPast(sg, m), Imp(sg)}},
        {W("ла"), {kVerbClasses}, {IndPast(sg, f)}},
        {W("ли"), {kVerbClasses}, {IndPast(pl)}},
        {W("ло"), {kVerbClasses}, {IndPast(sg, n)}},
        {W("ти"), {kVerbClasses}, {Inf()}},
        {W("ть"), {kVerbClasses}, {Inf()}},
        {W("ут"), {kVerbClasses}, {IndNonPast(pl, 3)}},
        {W("чь"), {kVerbClasses}, {Inf()}},
        {W("ьте"), {kVerbClasses}, {Imp(pl, 2)}},
        {W("ют"), {kVerbClasses}, {IndNonPast(pl, 3)}},
        {W("ят"), {kVerbClasses}, {IndNonPast(pl, 3)}},
    };
    // Endings such as "", "и", "ем" and "ь" also appear in the nominal table. Keeping them in a
    // separate table means the verb path builds only verb readings for them.
    return rows;
}

}  // namespace

// A known ending whose class or condition fails yields no candidates here, rather than falling
// back to an adjective reading.
void NominalCandidates() {
    // The nominal endings proper; every other ending is the adjective part's.
    if (!BuildFromRows(NominalRows())) AdjectiveCandidates();
}

// Whether the ending was known is dropped; the caller sees only the slots that were filled.
void AdjectiveCandidates() { BuildFromRows(AdjectiveRows()); }

// Only verb readings come from here, and the result of BuildFromRows is dropped, as in
// AdjectiveCandidates.
void VerbCandidates() { BuildFromRows(VerbRows()); }

}  // namespace lexova
