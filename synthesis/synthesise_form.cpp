/*
 * Builds the word form that a segmented word's dictionary entry and reading produce, so the caller
 * can compare it with the word. SynthesiseForm works through numbered steps on the globals
 * CurrentEntry, Segmentation, Synthesis and Flags. It may first rewrite the entry's mark or take
 * the stem from the delta dictionary. It then builds one SynthesisContext and passes it through
 * the shared synthesis_core steps. Errors collect in Synthesis.formError, which any later check
 * may overwrite. The alternative form is assembled the same way and gets its own error, checked by
 * CheckReflexive like the main form.
 */
#include "synthesis/synthesise_form.h"

#include "alternation/stem_variants.h"
#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "synthesis/endings.h"
#include "synthesis/letters.h"
#include "synthesis/synthesis_core.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

namespace {

using synthesis_core::SynthesisContext;


// The current entry as the shared synthesis steps read it.
SynthesisContext AnalysisContext() {
    SynthesisContext context;
    context.mark = CurrentEntry.mark;
    context.typeNumber = CurrentEntry.typeNumber;
    context.stressScheme = CurrentEntry.stressScheme;
    context.shortScheme = CurrentEntry.shortScheme;
    // Only the analysis side puts the short-form scheme into passiveScheme; the reflexive value
    // comes from Flags.reflexiveMode, not from the entry.
    context.passiveScheme = CurrentEntry.shortScheme;
    // HasMark reads a table built here, so marks changed after this call are not seen by it.
    context.SetMarks(&CurrentEntry.marks);
    context.remark = CurrentEntry.remark;
    context.paradigmClass = CurrentEntry.paradigmClass;
    context.animate = CurrentEntry.animate != 0;
    context.reflexive = Flags.reflexiveMode;
    context.setNounAnimacy = true;
    return context;
}

// An adjective-shaped reading of a verb entry becomes the participle or gerund
// that its suffix shows.
void ConvertToParticiple(AnalysisRecord& reading, std::string_view participleSuffix) {
    // All five features are read before any is written, because the writes below reuse slots 3 and
    // 4, which hold gender and animacy.
    const std::uint8_t form = reading.features[0];
    const std::uint8_t grammaticalCase = reading.features[1];
    const std::uint8_t number = reading.features[2];
    const std::uint8_t gender = reading.features[3];
    const std::uint8_t animacy = reading.features[4];

    reading.wordClass = Participle;
    reading.features[3] = form;
    reading.features[0] = features::kParticipleKind;
    // Number carries over unless form is 2, and gender only when number is also not 1; only form 0
    // keeps case and animacy, in slots 4 and 7.
    if (form != 2) {
        reading.features[5] = number;
        if (number != 1) reading.features[6] = gender;
    }
    if (form == 0) {
        reading.features[4] = grammaticalCase;
        reading.features[7] = animacy;
    }
    // Tense and voice from the suffix's last letter.
    switch (static_cast<char>(LastLetter(participleSuffix))) {
        case Ch("т"):
        case Ch("н"):
            reading.features[1] = features::kPast;
            reading.features[2] = features::kPassive;
            break;
        case Ch("в"):
        case Ch("ш"):
        case Ch("и"):
            reading.features[1] = features::kPast;
            reading.features[2] = features::kActive;
            // Example: suffix вши ends in и, so it is past active, and as one of these three
            // suffixes it becomes a gerund.
            if (participleSuffix == W("в") || participleSuffix == W("вши") ||
                participleSuffix == W("ши"))
                reading.features[0] = features::kGerundKind;
            break;
        case Ch("щ"):
            reading.features[1] = features::kPresentFuture;
            reading.features[2] = features::kActive;
            break;
        case Ch("м"):
            reading.features[1] = features::kPresentFuture;
            reading.features[2] = features::kPassive;
            break;
        // Any other last letter leaves slots 1 and 2 holding the adjective's case and number.
        default:
            break;
    }
}

}  // namespace

// Only ever sets errorCode to kReflexive; an accepted form leaves the caller's error as it was.
void CheckReflexive(std::string_view form, const AnalysisRecord& reading,
                    std::int32_t& errorCode) {
    const bool vowelEnd = letters::EndsInVowel(form);
    const bool verbMark = IsVerbMark(CurrentEntry.mark);
    const bool isParticiple = reading.wordClass == Participle;
    const bool passiveParticiple = isParticiple && reading.features[2] == features::kPassive;
    bool accepted = true;
    // kNoReflexive rejects an entry marked С unless the reading is a passive participle.
    // kReflexiveSya accepts a verb form ending in a non-vowel that is not a participle, or a
    // non-passive participle, and for a non-verb only a п entry marked С. Any other mode needs a
    // verb form ending in a vowel that is not a passive participle.
    switch (Flags.reflexiveMode) {
        case kNoReflexive:
            accepted = !(HasMark(W("С")) && !passiveParticiple);
            break;
        case kReflexiveSya:
            if (verbMark)
                accepted = (!vowelEnd && !isParticiple) || (isParticiple && !passiveParticiple);
            else
                accepted = CurrentEntry.mark == W("п") && HasMark(W("С"));
            break;
        default:
            accepted = verbMark && vowelEnd && !passiveParticiple;
            break;
    }
    if (!accepted) errorCode = form_error::kReflexive;
}

bool IsAlternatingPrefix(std::string_view prefix) {
    static const std::string_view kPrefixes[] = {
        W("в"),   W("во"),  W("над"), W("надо"), W("об"),  W("обо"),  W("от"),  W("ото"),
        W("под"), W("подо"), W("пред"), W("предо"), W("с"), W("со"),  W("вз"),  W("вс"),
        W("взо"), W("воз"), W("вос"), W("возо"), W("из"),  W("ис"),   W("изо"), W("низ"),
        W("нис"), W("низо"), W("раз"), W("рас"),  W("разо"),
    };
    // Exact match against the list; an empty prefix gives false.
    for (std::string_view known : kPrefixes)
        if (prefix == known) return true;
    return false;
}

// stem arrives as the working stem and leaves holding the synthesised form cut to kStemCapacity,
// while output gets the uncut form.
void SynthesiseForm(AnalysisRecord*& slot, std::string& stem, std::string& output) {
    AnalysisRecord& reading = *slot;
    SegmentationState& segmentation = Segmentation;
    SynthesisOutputs& outputs = Synthesis;

    // 1. Start.
    CurrentEntry.suffix.clear();
    std::string ending;

    // 2. A prefixed imperfective is treated as perfective.
    if (!segmentation.currentPrefix.empty() && CurrentEntry.mark == W("нсв") && !HasMark(W("Ь")))
        AssignCut(CurrentEntry.mark, W("св"), kMarkCapacity);

    // 3. Forms that the delta dictionary gives instead.
    bool fromDelta = false;
    // The delta text is only tested for being empty; on success the stem comes from
    // CurrentEntry.baseText. A Ъ entry without a delta form gets an empty stem, unless it is a п
    // entry whose reading has an ending.
    if (HasMark(W("@")) || HasMark(W("["))) {
        // A reading without a snapshot has nothing to take a delta entry into.
        const std::string replacement =
            reading.entry != nullptr ? FindDeltaEntry(stem, reading) : std::string();
        if (!replacement.empty()) {
            AssignCut(stem, CurrentEntry.baseText, kStemCapacity);
            outputs.formError = form_error::kDeltaForm;
            fromDelta = true;
        } else if (HasMark(W("Ъ")) && !(CurrentEntry.mark == W("п") && !reading.ending.empty())) {
            stem.clear();
            outputs.formError = form_error::kDeltaForm;
            fromDelta = true;
        }
    }

    // The entry no longer changes: one view of it serves every step.
    const SynthesisContext context = AnalysisContext();

    // A delta form skips variants, endings and participle checks, so only the later steps can
    // still change its ending or suffix.
    if (!fromDelta) {
        // 4, 5. Stem variants and the ending pass.
        synthesis_core::PrepareVariants(context, std::string(stem), false);
        // EndingPass swaps stem for the chosen slot's stem, so every later step and the assembly
        // use that variant.
        synthesis_core::EndingPass(context, reading, stem, ending, CurrentEntry.suffix,
                                   outputs.altForm);

        // 6. An adjective-shaped reading of a verb entry: a participle or gerund.
        if (reading.wordClass == Adjective && !segmentation.participleSuffix.empty() &&
            CurrentEntry.suffix.empty() && IsVerbMark(CurrentEntry.mark)) {
            // Only after the conversion does the second EndingPass see a participle reading.
            ConvertToParticiple(reading, segmentation.participleSuffix);
            std::string secondEnding;
            synthesis_core::EndingPass(context, reading, stem, secondEnding,
                                       CurrentEntry.suffix, outputs.altForm);
            // If the second pass finds no ending, the first pass's ending is kept.
            if (!secondEnding.empty()) ending = secondEnding;
        }

        // 7. Participle admissibility.
        synthesis_core::ParticipleAdmissibility(context, reading, CurrentEntry.suffix,
                                                outputs.formError);
    }

    // 8. Marks; a rejected short neuter adjective may open a compound.
    synthesis_core::AdjustByMarks(context, reading, stem, ending, CurrentEntry.suffix,
                                  outputs.formError);
    // A short neuter singular adjective rejected by its marks is kept as a possible first part of
    // a compound, but only when no compound is already under way.
    if (outputs.formError == form_error::kRestricted && reading.wordClass == Adjective &&
        reading.features[0] == features::kShort && reading.features[2] == features::kSingular &&
        reading.features[3] == features::kNeuter && Flags.compoundState == kNoCompound)
        Flags.compoundState = kMaybeCompoundHead;

    // 9. Prefixes.
    if (!segmentation.currentPrefix.empty()) {
        synthesis_core::CheckPrefixesWith(context, reading, stem,
                                          CurrentEntry.prefixSetRow, outputs.formError);
    } else if (HasMark(W("Щ")) || HasMark(W("Ь"))) {
        // An entry marked Щ or Ь is rejected when no prefix was split off.
        outputs.formError = form_error::kPrefix;
    }

    // 10. Alternatives that follow from the ending itself.
    if (ending == W("ее") && reading.wordClass == Adjective &&
        reading.features[0] == features::kComparativeForm)
        AssignCut(outputs.altForm, W("ей"), kAltFormCapacity);
    if ((ending == W("ей") || ending == W("ой")) &&
        synthesis_core::CaseOf(reading) == features::kInstrumental &&
        (reading.wordClass == Noun || reading.wordClass == Adjective ||
         reading.wordClass == Pronoun || reading.wordClass == Participle)) {
        std::string alternative = ending;
        // CP1251 letters are one byte each, so replacing the last byte turns ой into ою and ей
        // into ею. The result is appended to any alternative already held.
        alternative.back() = Ch("ю");
        AppendCut(outputs.altForm, alternative, kAltFormCapacity);
    }

    // 11. The alternative form, built like the main one.
    if (!outputs.altForm.empty()) {
        // Until here altForm holds only an ending; it becomes a whole form with the same prefixes,
        // stem and suffix as the main form.
        outputs.altForm = synthesis_core::AssembleForm(segmentation.currentPrefix,
                                               segmentation.currentPrefix2, stem,
                                               CurrentEntry.suffix, outputs.altForm);
        // Copied before step 12, so a suffix mismatch does not reach the alternative's error.
        outputs.altFormError = outputs.formError;
        CheckReflexive(outputs.altForm, reading, outputs.altFormError);
    }

    // 12. The suffix found in the word must be the suffix inserted.
    const std::string& found = segmentation.participleSuffix;
    // An empty inserted suffix never mismatches. A found вши or в is accepted whatever was
    // inserted; any other found suffix, even an empty one, must equal the inserted suffix.
    if (found != CurrentEntry.suffix && found != W("вши") && found != W("в") &&
        !CurrentEntry.suffix.empty())
        outputs.formError = form_error::kSuffixMismatch;

    // 13. The form. It is compared whole, so it is not cut to the stem's capacity.
    output = synthesis_core::AssembleForm(segmentation.currentPrefix, segmentation.currentPrefix2,
                                          stem, CurrentEntry.suffix, ending);
    AssignCut(stem, output, kStemCapacity);
    CheckReflexive(output, reading, outputs.formError);

    // 14. Reflexive feature.
    if (reading.wordClass == Verb || reading.wordClass == Infinitive) {
        // Slot 3 of a verb or infinitive records whether any reflexive mode is set; a participle
        // in non-reflexive mode has slot 8 cleared.
        reading.features[3] = Flags.reflexiveMode != kNoReflexive ? 1 : 0;
    } else if (reading.wordClass == Participle && Flags.reflexiveMode == kNoReflexive) {
        reading.features[8] = 0;
    }
}

}  // namespace lexova
