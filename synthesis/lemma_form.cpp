#include "synthesis/lemma_form.h"

#include "alternation/stem_variants.h"
#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "synthesis/endings.h"
#include "synthesis/letters.h"
#include "synthesis/synthesis_core.h"
#include "synthesis/synthesise_form.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

namespace {

using synthesis_core::SynthesisContext;

constexpr std::size_t kSuffixSnapshotCapacity = 4;

// Mark code of a mark text, or -1 for a text that names none.
int MarkCode(std::string_view mark) {
    static const std::string_view kMarks[] = {
        W("ж"),      W("жо"),     W("м"),      W("мо"),    W("межд."), W("мо-жо"), W("мс"),
        W("мс-п"),   W("н"),      W("нсв"),    W("п"),     W("с"),     W("св"),    W("св-нсв"),
        W("со"),     W("част."),  W("числ."),  W("числ.-п"), W("предик."), W("предл."), W("союз"),
        W("вводн."), W("мн одуш"), W("мн неод"), W("сравн."),
    };
    // "числ-п" (the stem dictionary's spelling) is the same mark as "числ.-п".
    if (mark == W("числ-п")) return 17;
    for (int code = 0; code < static_cast<int>(std::size(kMarks)); ++code)
        if (mark == kMarks[code]) return code;
    return -1;
}

// The paradigm class and animacy of the mark and type number. `paradigmClass`
// and `animate` keep their values where no rule sets them.
void LemmaClassFromMark(std::string_view mark, std::int32_t typeNumber,
                        std::string_view stressScheme, std::string_view workingStem,
                        std::int32_t& paradigmClass, std::uint8_t& animate) {
    const int code = MarkCode(mark);
    // Animacy.
    if (mark == W("ж") || mark == W("м") || mark == W("с") || mark == W("мн неод")) animate = 0;
    if (mark == W("жо") || mark == W("мо") || mark == W("мо-жо") || mark == W("со") ||
        mark == W("мн одуш"))
        animate = 1;
    const std::int32_t t = typeNumber;
    switch (code) {
        case 0: case 1: case 5: {  // feminine
            static constexpr std::int32_t kFeminine[] = {0, 12, 13, 15, 16, 17, 14, 18};
            if (t >= 1 && t <= 7) paradigmClass = kFeminine[t];
            if (t == 8)
                paradigmClass = letters::EndsInHissing(workingStem) ? 21 : 20;
            break;
        }
        case 2: case 3:  // masculine
            paradigmClass = t;
            break;
        case 6: case 7:  // pronouns
            paradigmClass = 48;
            break;
        case 9: case 12: case 13:  // verbs
            paradigmClass = t + 86;
            break;
        case 10: case 17:  // adjectives
            paradigmClass = t + 35;
            break;
        case 11: case 14:  // neuter
            switch (t) {
                case 1: case 3: paradigmClass = 26; break;
                case 2: paradigmClass = 27; break;
                case 4: case 5: paradigmClass = 28; break;
                case 6: paradigmClass = stressScheme.substr(0, 1) == "b" ? 29 : 30; break;
                case 7: paradigmClass = 31; break;
                case 8: paradigmClass = 33; break;
                default: break;
            }
            break;
        default:
            break;
    }
}

// Re-fits an alternating prefix to the lemma's stem (со/с, во/в, изо/из/ис ...).
void FitPrefixToLemma(const SynthesisContext& context, std::string_view workingStem,
                      std::int32_t& status) {
    std::string& prefix = Segmentation.currentPrefix;
    // a. Entries that occur only with a prefix.
    if (prefix.empty() && context.HasMark(W("Ь")) && !workingStem.starts_with(W("произо")))
        status = form_error::kPrefix;
    // b. Fleeting vowel of an alternating prefix.
    if (!context.HasMark(W("*")) || prefix.empty() || !IsAlternatingPrefix(prefix) ||
        !IsVerbMark(context.mark))
        return;
    const bool secondVowel = letters::IsVowel(LetterAt(workingStem, 2));
    const unsigned char last = LastLetter(prefix);
    if (last == static_cast<unsigned char>(Ch("о")) && prefix.size() > 1) {
        if (secondVowel) prefix.pop_back();
        if (LastLetter(prefix) == static_cast<unsigned char>(Ch("з")) &&
            letters::IsVoiceless(LetterAt(workingStem, 1)))
            prefix.back() = Ch("с");
    } else if (last != static_cast<unsigned char>(Ch("о")) && !secondVowel) {
        AppendCut(prefix, W("о"), kPrefixCapacity);
        if (prefix.size() >= 2 &&
            static_cast<unsigned char>(prefix[prefix.size() - 2]) ==
                static_cast<unsigned char>(Ch("с")) &&
            prefix != W("со"))
            prefix[prefix.size() - 2] = Ch("з");
    }
}

// Appends the reflexive postfix: "ся" for an active participle (kind 3),
// otherwise "сь" after a vowel and "ся" after anything else.
void AppendReflexive(std::string& form, std::uint8_t kind, std::size_t capacity) {
    const bool soft = kind != 3 && letters::EndsInVowel(form);
    AppendCut(form, soft ? W("сь") : W("ся"), capacity);
}

// For an entry marked "@" or "[": the stem the delta dictionary gives the
// reading's form, put into `stem`; for one marked "Ъ" as well that has none
// (not an adjective with an ending), an empty stem. True in both cases: the
// lemma is then not synthesised.
bool LemmaStemFromDelta(AnalysisRecord& reading, const std::array<std::string, 6>& marks,
                        std::string_view mark, std::string& stem) {
    if (!HasMarkIn(marks, W("@")) && !HasMarkIn(marks, W("["))) return false;
    const std::string replacement =
        reading.entry != nullptr ? FindDeltaEntry(stem, reading) : std::string();
    if (!replacement.empty()) {
        AssignCut(stem, replacement, kStemCapacity);
        return true;
    }
    if (HasMarkIn(marks, W("Ъ")) && !(mark == W("п") && !reading.ending.empty())) {
        stem.clear();
        return true;
    }
    return false;
}

// A participle reading rewritten as the adjective reading of its form:
// form, number, gender (singular) and case (full form) move to the
// adjective's bytes.
void ParticipleAsAdjective(AnalysisRecord& reading) {
    const std::uint8_t form = reading.features[3];
    const std::uint8_t grammaticalCase = reading.features[4];
    const std::uint8_t number = reading.features[5];
    const std::uint8_t gender = reading.features[6];
    reading.wordClass = Adjective;
    reading.features[0] = form;
    if (form != features::kComparativeForm) reading.features[2] = number;
    if (form != features::kComparativeForm && number != features::kPlural)
        reading.features[3] = gender;
    if (form == features::kFull) reading.features[1] = grammaticalCase;
}

}  // namespace

void SynthesiseLemmaForm(AnalysisRecord& reading, std::string& stemBuffer,
                         std::size_t stemCapacity, std::int32_t& spareStatus,
                         std::int32_t& status, std::string& remark, std::uint8_t& animate,
                         std::uint8_t reflexive, std::string_view shortScheme,
                         std::string_view /*stressScheme2*/,
                         const std::array<std::string, 6>& marks, std::string_view stressScheme,
                         std::int32_t typeNumber, std::string& mark, std::size_t markCapacity,
                         std::string& alternative, std::size_t alternativeCapacity) {
    SegmentationState& segmentation = Segmentation;
    EntrySnapshot* snapshot = reading.entry;

    // 1. Start. The marks and the stress letter are working copies.
    spareStatus = 0;
    CurrentEntry.suffix.clear();
    std::string ending;
    alternative.clear();
    AssignCut(segmentation.currentPrefix, snapshot != nullptr ? snapshot->prefix : std::string(),
              kPrefixCapacity);
    std::array<std::string, 6> workingMarks = marks;
    std::string stress(stressScheme);
    const std::string shortSchemeCopy(shortScheme);
    if (!segmentation.currentPrefix.empty() && mark == W("нсв") &&
        !HasMarkIn(workingMarks, W("Ь")))
        AssignCut(mark, W("св"), markCapacity);
    const std::string savedStress = stress;
    const std::string savedMark = mark;
    std::int32_t paradigmClass = CurrentEntry.paradigmClass;
    const std::int32_t savedClass = paradigmClass;

    std::string stem = Cut(stemBuffer, kStemCapacity);
    const std::string remarkText = Cut(remark, kRemarkCapacity);

    auto context = [&]() {
        SynthesisContext c;
        c.mark = mark;
        c.typeNumber = typeNumber;
        c.stressScheme = stress;
        c.shortScheme = shortSchemeCopy;
        c.passiveScheme = stress;
        c.SetMarks(&workingMarks);
        c.remark = remarkText;
        c.paradigmClass = paradigmClass;
        c.animate = animate != 0;
        c.reflexive = reflexive;
        c.setNounAnimacy = false;
        return c;
    };

    // 2. Forms that the delta dictionary gives: the replacement is the lemma.
    const bool fromDelta = LemmaStemFromDelta(reading, workingMarks, mark, stem);

    if (!fromDelta) {
        // 3. Class and animacy from the mark.
        LemmaClassFromMark(mark, typeNumber, stress, stem, paradigmClass, animate);
        // 4. Stem variants, with the dictionary stem for an alternate-stem entry.
        {
            const std::string stored = stem;
            synthesis_core::PrepareVariants(context(), stored, true);
        }
        // 5. Stem variant and ending.
        synthesis_core::EndingPass(context(), reading, stem, ending, CurrentEntry.suffix,
                                   alternative);
        // 7. Participle admissibility.
        synthesis_core::ParticipleAdmissibility(context(), reading, CurrentEntry.suffix, status);
        // 8. Marks.
        synthesis_core::AdjustByMarks(context(), reading, stem, ending, CurrentEntry.suffix,
                                      status);
    }
    // 9. The prefix fitted to the lemma.
    FitPrefixToLemma(context(), stem, status);

    // 10. Reflexive kind: passive participles take none, active ones "ся".
    std::uint8_t r = reflexive;
    const bool participle = reading.wordClass == Participle &&
                            reading.features[0] == features::kParticipleKind;
    if (participle && r != 0) r = reading.features[2] == features::kPassive ? 0 : 3;

    // 11. A participle takes its full adjectival ending.
    if (participle && status == 0) {
        const bool passive = reading.features[2] == features::kPassive;
        ParticipleAsAdjective(reading);
        paradigmClass = passive ? kPassiveParticipleClass : kActiveParticipleClass;
        stress = "a";
        AssignCut(mark, W("п"), markCapacity);
        for (std::size_t i = 2; i < workingMarks.size(); ++i) workingMarks[i].clear();
        synthesis_core::EndingStep(context(), reading, stem, ending, CurrentEntry.suffix,
                                   alternative);
        synthesis_core::AdjustByMarks(context(), reading, stem, ending, CurrentEntry.suffix,
                                      status);
        FitPrefixToLemma(context(), stem, status);
    }

    // 12. The alternative form.
    if (!alternative.empty()) {
        std::string built = synthesis_core::AssembleForm(
            segmentation.currentPrefix, segmentation.currentPrefix2, stem, CurrentEntry.suffix,
            alternative);
        CutInPlace(built, alternativeCapacity);
        if (r != 0 && IsVerbMark(mark)) AppendReflexive(built, r, alternativeCapacity);
        alternative = built;
    }

    // 13. Put back what the method changed for itself.
    stress = savedStress;
    AssignCut(mark, savedMark, markCapacity);
    paradigmClass = savedClass;

    // 14. The main form.
    if (stem.empty()) {
        stemBuffer.clear();
        return;
    }
    AssignCut(reading.stem, stem, kStemCapacity);
    std::string form = synthesis_core::AssembleForm(
        segmentation.currentPrefix, segmentation.currentPrefix2, stem, CurrentEntry.suffix, ending);
    CutInPlace(form, stemCapacity);
    if (snapshot != nullptr) {
        AssignCut(snapshot->suffix, CurrentEntry.suffix, kSuffixSnapshotCapacity);
        AssignCut(snapshot->prefix, segmentation.currentPrefix, kPrefixCapacity);
    }
    if (r != 0 && IsVerbMark(mark)) AppendReflexive(form, r, stemCapacity);
    stemBuffer = form;
}

}  // namespace lexova
