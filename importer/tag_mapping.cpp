/*
 * Turns OpenCorpora tags into checks on an analyser reading's class and feature bytes. ValuesOf
 * splits a tag with ForEachGrammeme and collects the case, number, gender, mood, tense, person and
 * voice it names into TagValues. ReadingMatchesTag then picks a check by the tag's first grammeme,
 * and each check compares the bytes of that class's layout through Agrees and GenderAgrees.
 * TagGroup, TagHas, IsPerfectiveGerund and LemmaMatches are separate checks that keep no state, so
 * they may be called in any order.
 */
#include "importer/tag_mapping.h"

#include "importer/lexeme_show.h"

namespace lexova::importer {

namespace {

using namespace lexova::features;

// Agrees treats this value as no constraint, so a slot the tag leaves empty accepts any reading
// byte.
constexpr std::uint8_t kNone = 0xFE;  // "the tag names no value here"

// Calls `visit` with every grammeme of a tag (separated by "," or " ").
template <typename Visit>
void ForEachGrammeme(std::string_view tag, Visit visit) {
    // The loop runs one step past the end so that the last grammeme is handed over too; empty
    // pieces between two separators are skipped, so "masc  sing" gives "masc" and "sing".
    std::size_t start = 0;
    for (std::size_t i = 0; i <= tag.size(); ++i) {
        if (i == tag.size() || tag[i] == ',' || tag[i] == ' ') {
            if (i > start) visit(tag.substr(start, i - start));
            start = i + 1;
        }
    }
}

std::string_view FirstGrammeme(std::string_view tag) {
    // The part of speech is everything before the first comma or space; a tag with neither is
    // taken whole.
    const std::size_t end = tag.find_first_of(", ");
    return end == std::string_view::npos ? tag : tag.substr(0, end);
}

// The values a tag names, as feature codes (kNone when it names none).
struct TagValues {
    std::uint8_t caseCode = kNone;
    std::uint8_t number = kNone;
    std::uint8_t gender = kNone;
    bool commonGender = false;  // Ms-f
    std::uint8_t mood = kNone;
    std::uint8_t tense = kNone;  // kPast or kPresentFuture
    std::uint8_t person = kNone;
    std::uint8_t voice = kNone;
};

TagValues ValuesOf(std::string_view tag) {
    TagValues v;
    // A later grammeme of the same slot overwrites an earlier one. Grammemes not listed here, such
    // as animacy or aspect, set nothing and so are never compared.
    ForEachGrammeme(tag, [&v](std::string_view g) {
        if (g == "nomn" || g == "voct") v.caseCode = kNominative;
        else if (g == "gent" || g == "gen1" || g == "gen2") v.caseCode = kGenitive;
        else if (g == "datv") v.caseCode = kDative;
        else if (g == "accs" || g == "acc2") v.caseCode = kAccusative;
        else if (g == "ablt") v.caseCode = kInstrumental;
        else if (g == "loct" || g == "loc1" || g == "loc2") v.caseCode = kPrepositional;
        else if (g == "sing") v.number = kSingular;
        else if (g == "plur") v.number = kPlural;
        else if (g == "masc") v.gender = kMasculine;
        else if (g == "femn") v.gender = kFeminine;
        else if (g == "neut") v.gender = kNeuter;
        else if (g == "Ms-f" || g == "ms-f") v.commonGender = true;
        else if (g == "indc") v.mood = kIndicative;
        else if (g == "impr") v.mood = kImperative;
        else if (g == "past") v.tense = kPast;
        else if (g == "pres" || g == "futr") v.tense = kPresentFuture;
        else if (g == "1per") v.person = 1;
        else if (g == "2per") v.person = 2;
        else if (g == "3per") v.person = 3;
        else if (g == "actv") v.voice = kActive;
        else if (g == "pssv") v.voice = kPassive;
    });
    return v;
}

// A reading's byte against a value the tag names: no value, the same value,
// or "unchanging" on the reading.
bool Agrees(std::uint8_t readingByte, std::uint8_t tagValue) {
    // With tagValue kNone this is true whatever the reading holds.
    return tagValue == kNone || readingByte == tagValue || readingByte == kUnchanging;
}

bool GenderAgrees(std::uint8_t readingByte, const TagValues& v) {
    // The order matters: a named gender is checked before Ms-f, and a tag naming neither accepts
    // any gender byte.
    if (readingByte == kUnchanging) return true;
    if (v.gender != kNone) return readingByte == v.gender;
    if (v.commonGender) return readingByte == kMasculine || readingByte == kFeminine;
    return true;
}

bool IsAdjectiveLike(std::uint8_t wordClass) {
    return wordClass == Adjective || wordClass == Pronoun || wordClass == AdjectivalNumeral ||
           wordClass == Numeral;
}

// Adjective-like bytes: 0 form, 1 case, 2 number, 3 gender. A whole-word
// reading that is unchanging (the form and case bytes hold "unchanging", the
// rest nothing) stands for every cell of an unchanging word.
bool AdjectiveAgrees(const AnalysisRecord& r, const TagValues& v, std::uint8_t form) {
    const auto& f = r.features;
    // Such a whole-word reading matches before the form is looked at, so it also passes ADJS and
    // COMP cells.
    if (f[0] == kUnchanging && f[1] == kUnchanging) return true;
    if (!Agrees(f[0], form)) return false;
    // A comparative cell compares only the form byte, not case, number or gender.
    if (form == kComparativeForm) return true;
    // Only the full form compares case; a short-form cell asks no case.
    if (form == kFull && !Agrees(f[1], v.caseCode)) return false;
    if (!Agrees(f[2], v.number)) return false;
    // Gender counts only in the singular: if either the tag or the reading is plural, byte 3 is
    // not read. For example, "ADJF plur,nomn" never checks gender.
    if (v.number != kPlural && f[2] != kPlural && !GenderAgrees(f[3], v)) return false;
    return true;
}

// Participle bytes: 0 kind, 1 tense, 2 voice, 3 form, 4 case, 5 number, 6 gender.
bool ParticipleAgrees(const AnalysisRecord& r, const TagValues& v, std::uint8_t kind,
                      std::uint8_t form) {
    const auto& f = r.features;
    if (r.wordClass != Participle || f[0] != kind) return false;
    if (!Agrees(f[1], v.tense)) return false;
    // A gerund is compared by kind and tense only.
    if (kind == kGerundKind) return true;
    if (!Agrees(f[2], v.voice) || !Agrees(f[3], form)) return false;
    if (form == kFull && !Agrees(f[4], v.caseCode)) return false;
    if (!Agrees(f[5], v.number)) return false;
    if (v.number != kPlural && f[5] != kPlural && !GenderAgrees(f[6], v)) return false;
    return true;
}

// Verb bytes: 0 mood, 1 number, 4 tense, 5 person (gender in the past singular).
bool VerbAgrees(const AnalysisRecord& r, const TagValues& v) {
    const auto& f = r.features;
    if (r.wordClass != Verb) return false;
    if (!Agrees(f[0], v.mood) || !Agrees(f[1], v.number)) return false;
    // An imperative compares mood and number but neither tense nor person.
    if (v.mood == kImperative) return true;
    if (v.tense == kPast) {
        if (f[4] != kPast) return false;
        return v.number == kPlural || GenderAgrees(f[5], v);
    }
    if (v.tense == kPresentFuture) {
        // A tag with "pres" or "futr" accepts both the non-past code and the future code in byte
        // 4.
        if (f[4] != kPresentFuture && f[4] != kFuture) return false;
        return Agrees(f[5], v.person);
    }
    // A VERB tag that names no tense passes once mood and number agree.
    return true;
}

}  // namespace

PosGroup TagGroup(std::string_view tag) {
    const std::string_view pos = FirstGrammeme(tag);
    if (pos == "NOUN") return PosGroup::Noun;
    if (pos == "ADJF" || pos == "ADJS" || pos == "COMP") return PosGroup::Adjective;
    if (pos == "VERB" || pos == "INFN") return PosGroup::Verb;
    if (pos == "PRTF" || pos == "PRTS" || pos == "GRND") return PosGroup::Participle;
    if (pos == "ADVB") return PosGroup::Adverb;
    if (pos == "NPRO") return PosGroup::Pronoun;
    if (pos == "NUMR") return PosGroup::Numeral;
    return PosGroup::Other;
}

bool TagHas(std::string_view tag, std::string_view grammeme) {
    bool found = false;
    // The scan covers the whole tag and compares each grammeme exactly, so "perf" does not match
    // "impf".
    ForEachGrammeme(tag, [&](std::string_view g) { found = found || g == grammeme; });
    return found;
}

bool ReadingMatchesTag(const AnalysisRecord& reading, std::string_view tag) {
    const std::string_view pos = FirstGrammeme(tag);
    const TagValues v = ValuesOf(tag);
    const std::uint8_t wc = reading.wordClass;
    const auto& f = reading.features;

    if (pos == "NOUN" || pos == "NPRO") {
        if (wc == Noun) {
            if (!Agrees(f[0], v.caseCode) || !Agrees(f[1], v.number)) return false;
            // A noun reading whose gender byte was never set is accepted whatever gender the tag
            // names.
            return f[2] == kUnsetFeature || GenderAgrees(f[2], v);
        }
        // An NPRO tag can match either a Noun reading or a Pronoun reading; any other class fails.
        if (pos == "NPRO" && wc == Pronoun) {
            // Pronoun readings use the adjective layout; the form byte is not asked.
            if (!Agrees(f[1], v.caseCode)) return false;
            if (f[2] != kUnsetFeature && !Agrees(f[2], v.number)) return false;
            // The pronoun's gender byte is compared only for a singular tag and only when the
            // reading sets it.
            if (v.number == kSingular && f[3] != kUnsetFeature && !GenderAgrees(f[3], v))
                return false;
            return true;
        }
        return false;
    }
    // ADJF is the one adjective tag that refuses a plain Numeral.
    if (pos == "ADJF") return IsAdjectiveLike(wc) && wc != Numeral && AdjectiveAgrees(reading, v, kFull);
    if (pos == "ADJS") return IsAdjectiveLike(wc) && AdjectiveAgrees(reading, v, kShort);
    if (pos == "COMP") {
        // Comparative and Adverb readings match a COMP tag without any feature check.
        if (wc == Comparative || wc == Adverb) return true;
        return IsAdjectiveLike(wc) && AdjectiveAgrees(reading, v, kComparativeForm);
    }
    if (pos == "VERB") return VerbAgrees(reading, v);
    if (pos == "INFN") return wc == Infinitive;
    if (pos == "PRTF") return ParticipleAgrees(reading, v, kParticipleKind, kFull);
    if (pos == "PRTS") return ParticipleAgrees(reading, v, kParticipleKind, kShort);
    if (pos == "GRND") return ParticipleAgrees(reading, v, kGerundKind, kFull);
    if (pos == "NUMR") {
        if (wc != Numeral && wc != AdjectivalNumeral) return false;
        if (!Agrees(f[1], v.caseCode)) return false;
        // For numerals, gender is compared only when the tag names one and the reading's byte is
        // set; number is not compared.
        if (v.gender != kNone && f[3] != kUnsetFeature && !GenderAgrees(f[3], v)) return false;
        return true;
    }
    if (pos == "ADVB") return wc == Adverb;
    if (pos == "PREP") return wc == Preposition;
    // A parenthetical reading passes as CONJ only when the tag also carries "Prnt".
    if (pos == "CONJ") return wc == Conjunction || (wc == Parenthetical && TagHas(tag, "Prnt"));
    if (pos == "PRCL") return wc == Particle;
    if (pos == "INTJ") return wc == Interjection;
    if (pos == "PRED") return wc == Predicative;
    // An unknown or missing part of speech matches no reading.
    return false;
}

bool IsPerfectiveGerund(const AnalysisRecord& reading, std::string_view tag) {
    // All three conditions must hold: a gerund, a non-past tense byte, and "perf" anywhere in the
    // tag.
    return reading.wordClass == Participle && reading.features[0] == kGerundKind &&
           reading.features[1] == kPresentFuture && TagHas(tag, "perf");
}

bool LemmaMatches(std::string_view builtLemma, std::string_view sourceLemma) {
    // The size test runs first and short-circuits. Code page 1251 stores "ё" and "е" as one byte
    // each, so equal lemmas always have equal sizes.
    return builtLemma.size() == sourceLemma.size() &&
           LemmaMatchKey(builtLemma) == LemmaMatchKey(sourceLemma);
}

}  // namespace lexova::importer
