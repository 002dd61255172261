// The steps that form synthesis for analysis and form synthesis for lemma
// building share. Each step reads the entry through a SynthesisContext, so
// one implementation serves both drivers: the analysis driver fills it from
// CurrentEntry and the segmentation state, the lemma driver from a reading's
// snapshot and its arguments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "core/record.h"

namespace lexova::synthesis_core {

// Where the entry being synthesised comes from.
struct SynthesisContext {
    std::string_view mark;          // part-of-speech and gender mark
    std::int32_t typeNumber = 0;    // stem type
    std::string_view stressScheme;  // stress letter (first letter used)
    std::string_view shortScheme;   // tag 253
    // The letter tested for the present passive participle of types 1, 2 and
    // 12: the short-form scheme (analysis) or the stress letter (lemma side).
    std::string_view passiveScheme;
    const std::array<std::string, 6>* marks = nullptr;  // the six mark slots (SetMarks)
    std::string_view remark;        // remark text (alternation letters)
    std::int32_t paradigmClass = 0; // ending-table class
    bool animate = false;           // the entry's animacy
    std::uint8_t reflexive = 0;     // reflexiveMode, or the lemma's reflexive argument
    bool setNounAnimacy = true;     // the ending step sets a Noun's animacy byte

    // Points the context at `slots` and notes which marks count (those before
    // the first "(" slot), so that HasMark is one look-up.
    void SetMarks(const std::array<std::string, 6>* slots) {
        marks = slots;
        present.fill(false);
        if (slots == nullptr) return;
        for (const std::string& slot : *slots) {
            if (slot == "(") break;
            if (slot.size() == 1) present[static_cast<unsigned char>(slot[0])] = true;
        }
    }
    // The rule of HasMark over the six slots, for a one-letter sign.
    bool HasMark(std::string_view sign) const {
        return sign.size() == 1 && present[static_cast<unsigned char>(sign[0])];
    }

private:
    std::array<bool, 256> present{};
};

// Capacities of the pieces of a synthesised form: the prefixes, then with the
// stem, then with the suffix, then with the ending.
inline constexpr std::size_t kPrefixesCapacity = 12;
inline constexpr std::size_t kWithStemCapacity = 52;
inline constexpr std::size_t kWithSuffixCapacity = 58;
inline constexpr std::size_t kWholeCapacity = 63;

// prefix + prefix2 + stem + suffix + ending, each step cut to its capacity.
std::string AssembleForm(std::string_view prefix, std::string_view prefix2, std::string_view stem,
                         std::string_view suffix, std::string_view ending);

// Clears the four stem slots and fills them for the entry: ComputeStemVariants,
// or, for an entry stored with an alternate stem (marks z, y, x, w), the
// stored stem copied into its slots; `rebuildBase` then also puts the
// dictionary stem into slot 1.
void PrepareVariants(const SynthesisContext& context, std::string_view stem, bool rebuildBase);

// The stem slot (1..4) of the reading's form; `workingStem` is the stem the
// driver holds at this moment.
int ChooseSlot(const SynthesisContext& context, const AnalysisRecord& reading,
               std::string_view workingStem);
int VerbSlot(const SynthesisContext& context);
int PastSlot(const SynthesisContext& context);

// The ending pass: chooses the slot, replaces `stem` by that slot's stem and
// chooses the ending (and suffix, and alternative ending).
void EndingPass(const SynthesisContext& context, AnalysisRecord& reading, std::string& stem,
                std::string& ending, std::string& suffix, std::string& altForm);

// The ending step alone, on the stem the driver holds.
void EndingStep(const SynthesisContext& context, AnalysisRecord& reading, std::string_view stem,
                std::string& ending, std::string& suffix, std::string& altForm);

// Participle admissibility: shortens the suffix of a short participle and
// sets `error` to -7 for a participle or gerund the verb does not form.
void ParticipleAdmissibility(const SynthesisContext& context, const AnalysisRecord& reading,
                             std::string& suffix, std::int32_t& error);

// The entry's marks applied to the ending and suffix; restriction marks and
// the reflexive marks set `error`.
void AdjustByMarks(const SynthesisContext& context, AnalysisRecord& reading,
                   std::string_view workingStem, std::string& ending, std::string& suffix,
                   std::int32_t& error);

// The prefix checks of analysis; `error` becomes -20 when the prefix split off
// (currentPrefix, currentPrefix2) is not admissible.
void CheckPrefixesWith(const SynthesisContext& context, const AnalysisRecord& reading,
                       std::string_view workingStem, std::int32_t prefixSetRow,
                       std::int32_t& error);

// The case byte of a reading of a declined class, or 0xFF for other classes.
std::uint8_t CaseOf(const AnalysisRecord& reading);

}  // namespace lexova::synthesis_core
