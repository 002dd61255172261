/*
 * Chooses which prepared stem variant a reading is built on, passes it to ending selection, and
 * then applies the entry's marks, which may change the ending or suffix or refuse the form with an
 * error code. PrepareVariants clears and fills the shared stemVariants first. EndingPass then asks
 * ChooseSlot for a slot, copies that variant into the working stem and calls ChooseEnding through
 * EndingStep. AdjustByMarks, ParticipleAdmissibility and CheckPrefixesWith only set error codes or
 * rewrite ending and suffix; none of them clears an error. Slot choice, PastSlot and EndingStep
 * read stemVariants, and the prefix checks read Segmentation's current prefixes, so that state
 * must be set before they run.
 */
#include "synthesis/synthesis_core.h"

#include "alternation/stem_variants.h"
#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "synthesis/endings.h"
#include "synthesis/letters.h"
#include "synthesis/synthesise_form.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova::synthesis_core {

namespace {

using letters::EndsInVowel;


// Compares a byte with the first byte of a one-letter literal, so a W("ю") view can be tested
// against a LetterAt result; an empty literal matches nothing.
bool IsLetter(unsigned char c, std::string_view letter) {
    return !letter.empty() && c == static_cast<unsigned char>(letter.front());
}

// Case and number of a noun; form, case, number and gender of an adjective-like reading.
struct NounBytes {
    std::uint8_t grammaticalCase, number;
};
// For a noun reading, byte 0 is the case (0 Nom … 5 Prep) and byte 1 is the number (0 singular, 1
// plural).
NounBytes NounOf(const AnalysisRecord& r) { return {r.features[0], r.features[1]}; }

struct AdjectiveBytes {
    std::uint8_t form, grammaticalCase, number, gender;
};
// Byte 0 is the form: 0 full, 1 short, 2 comparative, as the slot rules below test it. Bytes 1 to
// 3 are case, number and gender.
AdjectiveBytes AdjectiveOf(const AnalysisRecord& r) {
    return {r.features[0], r.features[1], r.features[2], r.features[3]};
}

// The slot of a fleeting-vowel entry (mark "*") of a declined class.
int FleetingVowelSlot(const SynthesisContext& context, const AnalysisRecord& reading) {
    // Each return value indexes stemVariants: slot 1 keeps the stored stem and slot 2 drops the
    // fleeting vowel. Classes not listed stay on slot 1.
    const std::int32_t cls = context.paradigmClass;
    const NounBytes noun = NounOf(reading);
    const bool nomSg = noun.grammaticalCase == 0 && noun.number == 0;
    const bool accSg = noun.grammaticalCase == 3 && noun.number == 0;
    const bool genPl = noun.grammaticalCase == 1 && noun.number == 1;
    const bool accPl = noun.grammaticalCase == 3 && noun.number == 1;
    switch (cls) {
        case 1: case 2: case 4: case 5: case 6: case 7:
            // The nominative singular keeps the vowel, and so does the accusative singular of an
            // inanimate masculine ("м"), which shares its shape. Example: class 1, mark "м", Gen
            // Sg gives 2; Acc Sg gives 1.
            return (nomSg || (context.mark == W("м") && accSg)) ? 1 : 2;
        case 3: {
            if (nomSg || (context.mark == W("м") && accSg)) return 1;
            // With mark "2", the genitive plural (and the animate "мо" accusative plural) uses
            // slot 3 only when slot 1's stem ends in "ок" with a hissing letter at the checked
            // position; otherwise it uses slot 1.
            if (context.HasMark(W("2")) && (genPl || (context.mark == W("мо") && accPl))) {
                const std::string_view base = stemVariants[1];
                const bool hissingOk = base.ends_with(W("ок")) &&
                                       letters::IsHissing(LetterFromEnd(base, 2));
                return hissingOk ? 3 : 1;
            }
            return 2;
        }
        case 12: case 13: case 14: case 15: case 16: case 17: case 18:
        // These classes insert the vowel the other way round: slot 2 is used only in the genitive
        // plural and in the accusative plural of animate feminine marks.
        case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33: {
            const bool animateFeminine = context.mark == W("жо") || context.mark == W("мо-жо");
            return (genPl || (animateFeminine && accPl)) ? 2 : 1;
        }
        case 20: case 21: case 22: case 23: {
            // Case 4 is the ablative, so Nom, Acc and Abl singular stay on slot 1 and every other
            // cell moves to slot 2.
            const bool kept = noun.number == 0 &&
                              (noun.grammaticalCase == 0 || noun.grammaticalCase == 3 ||
                               noun.grammaticalCase == 4);
            return kept ? 1 : 2;
        }
        case 36: case 37: case 38: case 39: case 40: case 41: case 42: {
            // Adjective classes: the short masculine singular takes slot 2. Class 38's comparative
            // takes slot 3 and everything else slot 1.
            const AdjectiveBytes adj = AdjectiveOf(reading);
            if (adj.form == 1 && adj.number == 0 && adj.gender == 0) return 2;
            return (cls == 38 && adj.form == 2) ? 3 : 1;
        }
        default:
            return 1;
    }
}

// The slot of an entry with mark "^" (nouns in -енок, -ин, neuters in -мя).
int CaretSlot(const SynthesisContext& context, const AnalysisRecord& reading,
              std::string_view workingStem) {
    // workingStem here is the stem before EndingPass replaces it with the chosen slot.
    const NounBytes noun = NounOf(reading);
    switch (context.paradigmClass) {
        case 1:
            return noun.number == 1 ? 2 : 1;
        case 3:
            // In class 3 the plural uses slot 4 when the stem ends in "к" and the cell has the
            // genitive's shape (the genitive, or the accusative of an animate entry); otherwise it
            // uses slot 2.
            if (noun.number == 1) {
                const bool inK = LastLetter(workingStem) == static_cast<unsigned char>(Ch("к"));
                const bool genitiveShape = noun.grammaticalCase == 1 ||
                                           (noun.grammaticalCase == 3 && context.animate);
                return (inK && genitiveShape) ? 4 : 2;
            }
            // Singular: the nominative, and the accusative of an inanimate entry, keep the stored
            // stem. Every other singular case uses slot 3.
            if (noun.grammaticalCase == 0 || (noun.grammaticalCase == 3 && !context.animate))
                return 1;
            return 3;
        // Classes 32 and 33 use slot 2 in every plural cell and in the oblique singular cases, and
        // slot 1 only in Nom and Acc singular.
        case 32: case 33:
            if (noun.number == 1) return 2;
            return (noun.grammaticalCase == 0 || noun.grammaticalCase == 3) ? 1 : 2;
        default:
            return 1;
    }
}

int NominalSlot(const SynthesisContext& context, const AnalysisRecord& reading,
                std::string_view workingStem) {
    // The default slot 1 stands for any reading no rule below claims.
    int v = 1;
    const bool fleeting = context.HasMark(W("*"));
    // Adjectives: short forms of marks 1 and 2, comparatives of velar stems.
    if (context.mark == W("п") && reading.wordClass != Adverb) {
        const AdjectiveBytes adj = AdjectiveOf(reading);
        const bool comparative = adj.form == 2;
        const bool shortForm = adj.form == 1;
        if ((context.paradigmClass == 38 && !fleeting && comparative) ||
            (context.HasMark(W("1")) && shortForm && adj.gender == 0) ||
            (context.HasMark(W("2")) && shortForm))
            return 2;
        // A fleeting class-38 comparative gets slot 3 here. FleetingVowelSlot then gives the same
        // 3 for it.
        v = (context.paradigmClass == 38 && comparative && fleeting) ? 3 : 1;
    }
    // Mark "мс-п" follows the pronoun rule only when it is fleeting. Without "*" it goes through
    // the nominal rules like any other entry.
    const bool pronounRule =
        context.mark == W("мс") || (context.mark == W("мс-п") && fleeting);
    if (!pronounRule) {
        if (fleeting) v = FleetingVowelSlot(context, reading);
        if (context.HasMark(W("^"))) v = CaretSlot(context, reading, workingStem);
        return v;
    }
    // Pronouns: the stored stem in the masculine nominative singular and the
    // accusative that looks like it (animacy byte 1). The entry's animacy is
    // not asked: pronoun entries do not set it, so it would be the animacy
    // of whatever entry was decoded before.
    const AdjectiveBytes pron = AdjectiveOf(reading);
    const bool masculineSingular = pron.number == 0 && pron.gender == 0;
    const bool nominative = pron.grammaticalCase == 0;
    const bool nominativeShapedAccusative = pron.grammaticalCase == 3 && reading.features[4] != 0;
    // Only types 2 and 6 keep slot 1, and only for the masculine singular nominative and its
    // nominative-shaped accusative. Every other pronoun cell, and every cell of other types, uses
    // slot 2.
    if ((context.typeNumber == 2 || context.typeNumber == 6) && masculineSingular &&
        (nominative || nominativeShapedAccusative))
        return 1;
    return 2;
}

int VerbalSlot(const SynthesisContext& context, const AnalysisRecord& reading) {
    // Types 4 and 5 form the soft pair. Mark "w" moves their soft-pair cells from slot 3 to slot
    // 2.
    const std::int32_t t = context.typeNumber;
    const bool w = context.HasMark(W("w"));
    const bool softPair = t == 4 || t == 5;
    int slot = 1;
    switch (reading.wordClass) {
        case Infinitive:
            slot = 1;
            break;
        case Verb: {
            const std::uint8_t mood = reading.features[0];
            const std::uint8_t number = reading.features[1];
            const std::uint8_t tense = reading.features[4];
            const std::uint8_t person = reading.features[5];
            // Mood 1 is the imperative. Feature byte 4 is the tense, with 0 for the past, so
            // non-imperative past forms take VerbSlot.
            if (mood == 1) {
                if (softPair) slot = w ? 2 : 3;
                else if (t == 13) slot = 1;
                else if (t == 11) slot = 3;
                else slot = 2;
            } else if (tense == 0) {
                slot = VerbSlot(context);
            } else if (softPair || t == 8) {
                // Present tense of types 4, 5 and 8: the first person singular, and for type 8
                // also the third person plural, use slot 2; the other persons use slot 3 unless
                // mark "w" is present. Example: type 4, 2nd person singular, no "w" gives 3.
                const bool firstSingular = person == 1 && number == 0;
                const bool thirdPlural8 = t == 8 && person == 3 && number == 1;
                slot = (firstSingular || thirdPlural8 || w) ? 2 : 3;
            } else {
                slot = 2;
            }
            // Mark 5: the past masculine singular on the stored stem.
            if (context.HasMark(W("5")) && mood != 1 && tense == 0 && number == 0 &&
                person == 0)
                slot = 1;
            break;
        }
        case Participle: {
            // Kind 1 is the gerund and kind 0 the participle. Byte 1 is the tense (0 past) and
            // byte 2 the voice (1 passive), as AddVerbCells lays them out.
            const std::uint8_t kind = reading.features[0];
            const std::uint8_t tense = reading.features[1];
            const std::uint8_t voice = reading.features[2];
            if (kind == 1) {
                if (tense != 0) {
                    if (softPair) slot = w ? 2 : 3;
                    else if (t == 13) slot = 1;
                    else slot = 2;
                } else {
                    slot = PastSlot(context);
                }
            } else if (voice == 0) {
                if (tense == 0) slot = PastSlot(context);
                else slot = softPair ? (w ? 2 : 3) : 2;
            } else if (tense != 0) {
                if (t == 13) slot = 1;
                else if (softPair || t == 8) slot = w ? 2 : 3;
                else slot = 2;
            } else {
                // Past passive participles: the slot depends only on the type number and a few
                // marks. The default covers types 1, 2, 3, 6, 10, 13 and an unset type.
                switch (t) {
                    case 4: slot = context.HasMark(W("Ж")) ? 4 : 2; break;
                    case 5:
                        slot = (context.HasMark(W("А")) || context.HasMark(W("Я"))) ? 1 : 2;
                        break;
                    case 7: slot = 2; break;
                    case 8: slot = 3; break;
                    case 9: case 11: case 12: case 14: case 15: case 16:
                        slot = VerbSlot(context);
                        break;
                    default:  // 1, 2, 3, 6, 10, 13; and entries without a type
                        slot = 1;
                        break;
                }
            }
            // Mark 6: past active forms and gerunds on the stored stem;
            // mark О: passive forms of type 2 on the third slot.
            if (context.HasMark(W("6")) && tense == 0 && (voice == 0 || kind == 1)) slot = 1;
            // This line runs after the mark "6" rule, so a passive type-2 entry carrying both
            // marks ends on slot 3.
            if (context.HasMark(W("О")) && voice == 1 && t == 2) slot = 3;
            break;
        }
        default:
            slot = 1;
            break;
    }
    return slot;
}

// Replaces the ending by `text`, cut to the ending's capacity.
void SetEnding(std::string& ending, std::string_view text) {
    // kEndingCapacity bounds every ending written by AdjustByMarks, so a long replacement is cut
    // rather than grown.
    AssignCut(ending, text, kEndingCapacity);
}

}  // namespace

// The parts are joined in the order prefix, second prefix, stem, suffix, ending, and each part is
// appended under its own capacity constant.
std::string AssembleForm(std::string_view prefix, std::string_view prefix2, std::string_view stem,
                         std::string_view suffix, std::string_view ending) {
    std::string form;
    AppendCut(form, prefix, kPrefixesCapacity);
    AppendCut(form, prefix2, kPrefixesCapacity);
    AppendCut(form, stem, kWithStemCapacity);
    AppendCut(form, suffix, kWithSuffixCapacity);
    AppendCut(form, ending, kWholeCapacity);
    return form;
}

void PrepareVariants(const SynthesisContext& context, std::string_view stem, bool rebuildBase) {
    // Clearing first means a slot the marks leave unfilled reads as empty rather than keeping the
    // previous entry's variant.
    for (auto& slot : stemVariants) slot.clear();
    const bool z = context.HasMark(W("z"));
    const bool y = context.HasMark(W("y"));
    const bool x = context.HasMark(W("x"));
    const bool w = context.HasMark(W("w"));
    static const std::array<std::string, 6> kNoMarks{};
    // A context without marks is treated as an entry with none.
    const auto& marks = context.marks != nullptr ? *context.marks : kNoMarks;
    // Only the first letter of the stress scheme is passed, so "b'" is passed on as "b".
    const std::string_view stress = context.stressScheme.substr(0, 1);
    // An entry with no alternate-stem mark has every slot computed from its stored stem.
    if (!z && !y && !x && !w) {
        ComputeStemVariants(stem, context.mark, context.typeNumber, stress, marks, context.remark);
        return;
    }
    // An entry stored with an alternate stem: that stem goes into its slots.
    if (z || w) AssignCut(stemVariants[2], stem, kStemCapacity);
    // Mark "w" fills both slot 2 and slot 3 with the stored stem.
    if (y || w) AssignCut(stemVariants[3], stem, kStemCapacity);
    if (x) AssignCut(stemVariants[4], stem, kStemCapacity);
    // Without rebuildBase, slot 1 stays empty for an alternate-stem entry.
    if (rebuildBase) {
        AssignCut(stemVariants[1],
                  RebuildBaseStem(stem, context.mark, context.typeNumber, stress, marks,
                                  context.remark),
                  kStemCapacity);
    }
}

int ChooseSlot(const SynthesisContext& context, const AnalysisRecord& reading,
               std::string_view workingStem) {
    // The entry's mark, not the reading's word class, picks the rule set. A verb entry's
    // adjective-shaped participle reading therefore still goes through VerbalSlot.
    if (IsVerbMark(context.mark)) return VerbalSlot(context, reading);
    return NominalSlot(context, reading, workingStem);
}

int VerbSlot(const SynthesisContext& context) {
    const std::int32_t t = context.typeNumber;
    // RemarkLetter reads shared state set outside this function. A space, "т" or "д" counts as
    // plain.
    const unsigned char x = static_cast<unsigned char>(RemarkLetter());
    const bool plainLetter = x == ' ' || x == static_cast<unsigned char>(Ch("т")) ||
                             x == static_cast<unsigned char>(Ch("д"));
    // Example: type 7 with remark letter "с" gives 2, while type 7 with "д" gives 3. Type 8 always
    // gives 2, and types not named here give 1.
    if ((t == 7 && !plainLetter) || t == 8) return 2;
    if ((t == 7 && plainLetter) || t == 9 || (t == 3 && context.HasMark(W("^")))) return 3;
    return 1;
}

int PastSlot(const SynthesisContext& context) {
    // This reads slot 2, so it relies on PrepareVariants having filled the variants for the
    // current entry.
    if (context.typeNumber == 7 && context.HasMark(W("И"))) {
        const unsigned char last = LastLetter(stemVariants[2]);
        if (last == static_cast<unsigned char>(Ch("т")) ||
            last == static_cast<unsigned char>(Ch("д")))
            return 2;
    }
    return VerbSlot(context);
}

void EndingStep(const SynthesisContext& context, AnalysisRecord& reading, std::string_view stem,
                std::string& ending, std::string& suffix, std::string& altForm) {
    // EndingContext bundles everything ChooseEnding needs. baseStem is always slot 1, whichever
    // slot the working stem came from.
    EndingContext endingContext;
    endingContext.paradigmClass = context.paradigmClass;
    endingContext.typeNumber = context.typeNumber;
    endingContext.stressScheme = context.stressScheme;
    endingContext.shortScheme = context.shortScheme;
    endingContext.marks = context.marks;
    endingContext.mark = context.mark;
    endingContext.animate = context.animate;
    endingContext.stem = stem;
    endingContext.baseStem = stemVariants[1];
    endingContext.prefix = Segmentation.currentPrefix;
    endingContext.prefix2 = Segmentation.currentPrefix2;
    endingContext.reflexiveMode = context.reflexive;
    endingContext.setNounAnimacy = context.setNounAnimacy;
    ChooseEnding(reading, endingContext, ending, suffix, altForm);
}

void EndingPass(const SynthesisContext& context, AnalysisRecord& reading, std::string& stem,
                std::string& ending, std::string& suffix, std::string& altForm) {
    // Every slot rule returns a value from 1 to 4, so slot 0 is never chosen here.
    const int slot = ChooseSlot(context, reading, stem);
    // Copy first: the slot's text is the new working stem.
    std::string chosen = stemVariants[static_cast<std::size_t>(slot)];
    // The new working stem is cut to kStemCapacity, the same bound the variants were filled under.
    AssignCut(stem, chosen, kStemCapacity);
    EndingStep(context, reading, stem, ending, suffix, altForm);
}

void ParticipleAdmissibility(const SynthesisContext& context, const AnalysisRecord& reading,
                             std::string& suffix, std::int32_t& error) {
    // Only readings of class Participle (participles and gerunds) are checked. Any other reading
    // leaves suffix and error untouched.
    if (reading.wordClass != Participle) return;
    // The participle layout is kind, tense, voice and form in bytes 0 to 3, then number in byte 5
    // and gender in byte 6.
    const std::uint8_t kind = reading.features[0];
    const std::uint8_t tense = reading.features[1];
    const std::uint8_t voice = reading.features[2];
    const std::uint8_t form = reading.features[3];
    const std::uint8_t number = reading.features[5];
    const std::uint8_t gender = reading.features[6];
    const std::int32_t t = context.typeNumber;

    // Short participles: "енн" -> "ен", "нн" -> "н".
    if (form == 1 && LastLetter(suffix) == static_cast<unsigned char>(Ch("н"))) suffix.pop_back();

    // The suffix is shortened for short forms before the refusal checks run, so a refused short
    // form still has its suffix trimmed.
    const bool participle = kind == 0;
    const bool presentPassive = participle && tense != 0 && voice == 1;
    bool refused = false;
    // Short active participles are refused outright.
    if (participle && form == 1 && voice == 0) refused = true;
    // No participle has a comparative: a word read so (образованнее) is the
    // comparative of an adjective, which the dictionary holds on its own.
    if (participle && form == features::kComparativeForm) refused = true;
    // A short present passive is refused only in the masculine singular. Its other short cells
    // pass this check.
    if (presentPassive && form == 1 && number == 0 && gender == 0) refused = true;
    // Present gerunds are refused for types 3, 8, 9, 11, 14 and 15.
    if (kind == 1 && tense != 0 &&
        (t == 3 || t == 8 || t == 9 || t == 11 || t == 14 || t == 15))
        refused = true;
    // Present passive participles are admitted only for types 1, 2, 4, 5, 6, 7, 12 and 13.
    if (presentPassive && !(t == 1 || t == 2 || t == 4 || t == 5 || t == 6 || t == 7 ||
                            t == 12 || t == 13))
        refused = true;
    // The past passive participle of an "нсв" entry is refused unless a prefix was split off.
    if (participle && tense == 0 && voice == 1 && context.mark == W("нсв") &&
        Segmentation.currentPrefix.empty())
        refused = true;
    // Types 1, 2 and 12 need passive scheme "a" before they give a present passive participle.
    if (presentPassive && (t == 1 || t == 2 || t == 12) && context.passiveScheme != "a")
        refused = true;
    // The error is only ever set here, never reset, so a code set earlier survives an admissible
    // reading.
    if (refused) error = form_error::kNoParticiple;
}

void AdjustByMarks(const SynthesisContext& context, AnalysisRecord& reading,
                   std::string_view workingStem, std::string& ending, std::string& suffix,
                   std::int32_t& error) {
    // The steps run in order. A later step may overwrite an ending or error set by an earlier one,
    // so the last matching rule wins.
    const std::int32_t cls = context.paradigmClass;
    const bool isNoun = reading.wordClass == Noun;
    const NounBytes noun = NounOf(reading);
    const bool plural = noun.number == 1;
    const bool nominative = noun.grammaticalCase == 0;
    const bool genitive = noun.grammaticalCase == 1;
    const bool accusative = noun.grammaticalCase == 3;
    // The vowel test uses the stem as it was on entry. The imperative endings below depend on it:
    // "й…" after a vowel, "ь…" after a consonant.
    const bool vowelStem = EndsInVowel(workingStem);

    // 1. Mark "^".
    if (context.HasMark(W("^"))) {
        // Mark "^" on masculine nouns rewrites the plural endings only. The singular cells keep
        // the endings ChooseEnding gave.
        if ((context.mark == W("м") || context.mark == W("мо")) && isNoun && plural) {
            // Type 1 plural: nominative "е", and empty endings in the genitive and the accusative.
            if (context.typeNumber == 1) {
                if (nominative) SetEnding(ending, W("е"));
                if (genitive || accusative) SetEnding(ending, "");
            } else {
                // Other types take nominative "и" after a final "к" and "а" otherwise. The
                // accusative is empty when the entry is animate and copies the nominative ending
                // when it is not.
                const bool inK = LastLetter(workingStem) == static_cast<unsigned char>(Ch("к"));
                const std::string_view nominativeEnding = inK ? W("и") : W("а");
                if (nominative) SetEnding(ending, nominativeEnding);
                if (genitive) SetEnding(ending, "");
                if (accusative) SetEnding(ending, context.animate ? std::string_view() : nominativeEnding);
            }
        }
        // LetterAt counts from 1, so this tests the ending's first letter and ending[0] replaces
        // that same letter.
        if (reading.wordClass == Verb && IsLetter(LetterAt(ending, 1), W("ю")))
            ending[0] = Ch("у");
        // Present active participles of a "^" entry get the suffix "ущ" in place of what
        // ChooseEnding gave.
        if (reading.wordClass == Participle && reading.features[0] == 0 &&
            reading.features[1] == 1 && reading.features[2] == 0)
            AssignCut(suffix, W("ущ"), kSuffixCapacity);
    }

    // 2. Mark "1": the nominative plural in а/я (masculine), ы/и (neuter).
    if (context.HasMark(W("1")) && isNoun && plural) {
        // Classes 2, 6 and 7 get "я" and the other four classes get "а". The accusative follows
        // only for inanimate "м" entries, whose accusative is shaped like the nominative.
        if (cls == 1 || cls == 3 || cls == 4 || cls == 5 || cls == 2 || cls == 6 || cls == 7) {
            if (nominative || (context.mark == W("м") && accusative))
                SetEnding(ending, (cls == 2 || cls == 6 || cls == 7) ? W("я") : W("а"));
        } else if (cls >= 26 && cls <= 33) {
            if (nominative || (context.mark == W("с") && accusative)) {
                // Types 1 and 5 get "ы" and all other types get "и".
                const bool yEnding = context.typeNumber == 1 || context.typeNumber == 5;
                SetEnding(ending, yEnding ? W("ы") : W("и"));
            }
        }
    }

    // 3. Mark "2": the genitive plural, and the imperative in и.
    if (context.HasMark(W("2"))) {
        // In classes 1 to 7, mark "2" gives the genitive plural (and the animate "мо" accusative
        // plural) an empty ending.
        if (isNoun && plural && cls >= 1 && cls <= 7 &&
            (genitive || (context.mark == W("мо") && accusative)))
            SetEnding(ending, "");
        if (isNoun && plural && cls >= 12 && cls <= 18 &&
            (genitive || ((context.mark == W("жо") || context.mark == W("мо-жо")) && accusative)))
            SetEnding(ending, W("ей"));
        if (isNoun && plural && cls >= 26 && cls <= 33 &&
            (genitive || (context.mark == W("со") && accusative))) {
            const std::string_view scheme = context.stressScheme.substr(0, 1);
            // Example: type 5 with scheme "b" gives "ев", while type 5 with scheme "a" or "d"
            // gives "ов". Types 6 and 7 always give "ев".
            const bool ev = (context.typeNumber == 5 && scheme != "a" && scheme != "d") ||
                            context.typeNumber == 6 || context.typeNumber == 7;
            SetEnding(ending, ev ? W("ев") : W("ов"));
        }
        // Mark "2" swaps the two imperative shapes. An ending already in "и"/"ите" becomes "й"/"ь"
        // plus "те"; any other ending becomes "и"/"ите". Example: singular "и" on a vowel stem
        // becomes "й".
        if (cls >= 87 && cls <= 103 && reading.wordClass == Verb && reading.features[0] == 1) {
            if (reading.features[1] == 1) {
                if (ending == W("ите")) SetEnding(ending, vowelStem ? W("йте") : W("ьте"));
                else SetEnding(ending, W("ите"));
            } else {
                if (ending == W("и")) SetEnding(ending, vowelStem ? W("й") : W("ь"));
                else SetEnding(ending, W("и"));
            }
        }
    }

    // 4. Mark "3": the imperative.
    if (context.HasMark(W("3")) && cls >= 87 && cls <= 103 && reading.wordClass == Verb &&
        reading.features[0] == 1) {
        // Mark "3" sets the imperative whatever ChooseEnding gave, and runs after mark "2", so an
        // entry with both marks ends with this result.
        if (reading.features[1] == 1) SetEnding(ending, vowelStem ? W("йте") : W("ьте"));
        else SetEnding(ending, W("и"));
    }

    // 5. Restriction marks.
    const bool isAdjective = reading.wordClass == Adjective;
    const AdjectiveBytes adj = AdjectiveOf(reading);
    const bool shortAdjective = isAdjective && adj.form == 1;
    // Each restriction mark below refuses a set of cells; several marks together refuse the union
    // of their sets.
    bool restricted = false;
    if (context.HasMark(W("?")) &&
        ((reading.wordClass == Participle && reading.features[0] == 0 &&
          reading.features[1] == 0 && reading.features[2] == 1) ||
         shortAdjective))
        restricted = true;
    if ((context.HasMark(W("!")) || context.HasMark(W("-"))) && shortAdjective) restricted = true;
    if (context.HasMark(W("&")) && isAdjective && adj.form == 2) restricted = true;
    // Pronoun entries have no short or comparative forms: feature byte 0 at 1 or 2 refuses the
    // cell.
    if ((context.mark == W("мс") || context.mark == W("мс-п")) &&
        (reading.features[0] == 1 || reading.features[0] == 2))
        restricted = true;
    // "Ц" refuses every singular noun or adjective cell and "Ч" every plural one. Marks "8", "9"
    // and "7" keep only the full feminine, neuter or masculine cells.
    if (context.HasMark(W("Ц")) &&
        ((isNoun && noun.number == 0) || (isAdjective && adj.number == 0)))
        restricted = true;
    if (context.HasMark(W("Ч")) &&
        ((isNoun && noun.number == 1) || (isAdjective && adj.number == 1)))
        restricted = true;
    if (context.HasMark(W("Ы")) && isAdjective && adj.form != 1) restricted = true;
    if (context.HasMark(W("8")) && isAdjective && !(adj.form == 0 && adj.gender == 1))
        restricted = true;
    if (context.HasMark(W("9")) && isAdjective && !(adj.form == 0 && adj.gender == 2))
        restricted = true;
    if (context.HasMark(W("7")) && isAdjective && !(adj.form == 0 && adj.gender == 0))
        restricted = true;
    // kRestricted can still be replaced by the two reflexive checks that follow.
    if (restricted) error = form_error::kRestricted;

    // 6, 7. Reflexive-only entries (mark "C" or "С") and passive participles.
    const bool reflexiveOnly = context.HasMark("C") || context.HasMark(W("С"));
    const bool passiveParticiple = reading.wordClass == Participle &&
                                   reading.features[0] == 0 && reading.features[2] == 1;
    // A passive participle is refused in reflexive mode and on any reflexive-only entry.
    if ((context.reflexive != 0 || reflexiveOnly) && passiveParticiple)
        error = form_error::kPassiveReflexive;
    // A reflexive-only entry refuses every non-reflexive cell. This check comes last, so its code
    // wins over both earlier ones.
    if (context.reflexive == 0 && reflexiveOnly) error = form_error::kReflexiveOnly;
}

void CheckPrefixesWith(const SynthesisContext& context, const AnalysisRecord& reading,
                       std::string_view workingStem, std::int32_t prefixSetRow,
                       std::int32_t& error) {
    // Copies, so that dropping or shifting foreign prefixes leaves Segmentation unchanged.
    std::string p = Segmentation.currentPrefix;
    std::string q = Segmentation.currentPrefix2;
    auto foreign = [](std::string_view prefix) {
        return prefix == W("анти") || prefix == W("квази") || prefix == W("лже") ||
               prefix == W("псевдо");
    };
    // 1. Foreign intensifying prefixes are set aside for the checks.
    if (foreign(q)) q.clear();
    // A lone foreign prefix returns without setting an error. When the second prefix is present, p
    // takes its value and q keeps it too.
    if (foreign(p)) {
        if (q.empty()) return;
        p = q;
    }
    const auto refuse = [&error] { error = form_error::kPrefix; };

    // 2. Adjectives.
    if (context.mark == W("п")) {
        // Only a single prefix passes: "пре", "не" or "полу", or "по" on a comparative.
        const bool comparative = reading.wordClass == Adjective && reading.features[0] == 2;
        const bool accepted = q.empty() && (p == W("пре") || p == W("не") || p == W("полу") ||
                                            (p == W("по") && comparative));
        // Mark "[" lets any adjective prefix through.
        if (!accepted && !context.HasMark(W("["))) refuse();
        return;
    }
    // 3. Pronouns.
    if (context.mark == W("мс") || context.mark == W("мс-п")) {
        // "ни" passes only when it is alone, while "кое-" and "кой-" pass even with a second
        // prefix.
        const bool accepted =
            p == W("кое-") || p == W("кой-") || (p == W("ни") && q.empty());
        if (!accepted) refuse();
        return;
    }
    // The first two letters of the working stem, or 0 where the stem is shorter.
    const unsigned char c1 = LetterAt(workingStem, 1);
    const unsigned char c2 = LetterAt(workingStem, 2);
    // 4. Nouns: only "пол"/"пол-" with the genitive singular.
    if (context.paradigmClass >= 1 && context.paradigmClass <= 34) {
        if (!q.empty()) {
            refuse();
            return;
        }
        // Example: with "пол" before a stem starting in "л", the cell is refused because that
        // position needs "пол-". Before "д", "пол" passes and "пол-" is refused.
        const bool beforeL = c1 == static_cast<unsigned char>(Ch("л"));
        bool accepted = false;
        if (p == W("пол-")) accepted = letters::IsVowel(c1) || beforeL;
        else if (p == W("пол")) accepted = letters::IsConsonant(c1) && !beforeL;
        const bool genitiveSingular = reading.wordClass == Noun && reading.features[0] == 1 &&
                                      reading.features[1] == 0;
        // Even an accepted "пол" form is refused outside the genitive singular.
        if (!accepted || !genitiveSingular) refuse();
        return;
    }
    // 5. Verbs.
    if (IsVerbMark(context.mark)) {
        using letters::IsIotated;
        using letters::IsVoiceless;
        using letters::IsVowel;
        // The fleeting-vowel and з/с rules apply only to prefixes that IsAlternatingPrefix
        // accepts.
        const bool alternating = IsAlternatingPrefix(p);
        const unsigned char pLast = LastLetter(p);
        const unsigned char qFirst = LetterAt(q, 1);
        const bool pEndsO = pLast == static_cast<unsigned char>(Ch("о"));
        const bool pEndsHard = pLast == static_cast<unsigned char>(Ch("ъ"));
        // Returns true on the first rule the prefixes break, and otherwise on whether the entry
        // admits no prefix at all.
        auto fails = [&]() {
            // a. Fleeting vowel: "о" before two consonants, none before a vowel.
            if (context.HasMark(W("*")) && alternating) {
                // Two consonants at the stem's start demand the "о" form of the prefix, and a
                // vowel in either position forbids it.
                if (!IsVowel(c1) && !IsVowel(c2) && !pEndsO) return true;
                if ((IsVowel(c1) || IsVowel(c2)) && pEndsO) return true;
            }
            // b. з/с by the voicing of the next letter.
            if (alternating && p != W("с")) {
                // A prefix ending in "з" is refused before a voiceless letter, whether that letter
                // begins the stem or the second prefix.
                if (pLast == static_cast<unsigned char>(Ch("з")) &&
                    (IsVoiceless(c1) || (!q.empty() && IsVoiceless(qFirst))))
                    return true;
                // A prefix ending in "с" is refused only when the second prefix is present and
                // neither that prefix's first letter nor the stem's first letter is voiceless.
                if (pLast == static_cast<unsigned char>(Ch("с")) && !IsVoiceless(c1) &&
                    !q.empty() && !IsVoiceless(qFirst))
                    return true;
            }
            // c. "не" is no prefix of a finite verb.
            if ((p == W("не") || q == W("не")) && reading.wordClass == Verb) return true;
            // d, e. "пол" and hyphenated prefixes.
            if (p == W("пол") || pLast == '-') return true;
            if (!q.empty() && (q == W("пол") || LastLetter(q) == '-')) return true;
            // f. The "ы" forms of prefixes.
            if (LetterAt(p, 1) == static_cast<unsigned char>(Ch("ы")) &&
                (q.empty() || IsVowel(LastLetter(q))))
                return true;
            // g, h. The hard sign before iotated letters only.
            if (pEndsHard && !IsIotated(c1)) return true;
            if (LastLetter(q) == static_cast<unsigned char>(Ch("ъ")) && !IsIotated(LetterAt(p, 1)))
                return true;
            if (!IsVowel(pLast) && !pEndsHard && IsIotated(c1)) return true;
            // i. An entry that admits no prefix.
            return prefixSetRow == 0;
        };
        // Entries that are not adjectives, pronouns, nouns of classes 1 to 34 or verbs fall
        // through to the final refusal, so any prefix on them is refused.
        if (fails()) refuse();
        return;
    }
    // 6. Any other entry.
    refuse();
}

// The case sits in a different feature byte for each class: 0 for nouns, 1 for adjectives and
// pronouns, 4 for participles. Other classes give kUnsetFeature.
std::uint8_t CaseOf(const AnalysisRecord& reading) {
    switch (reading.wordClass) {
        case Noun: return reading.features[0];
        case Adjective:
        case Pronoun: return reading.features[1];
        case Participle: return reading.features[4];
        default: return kUnsetFeature;
    }
}

}  // namespace lexova::synthesis_core
