// The paradigm of one dictionary entry: every form that form synthesis builds
// for it, cell by cell, as the analyser would confirm them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "dictionary/entry_codec.h"

namespace lexova {

struct ParadigmOptions {
    // Also give the reflexive forms of a verb (an entry that is reflexive only,
    // mark "С", gets only those).
    bool reflexive = false;
};

// One cell of a paradigm.
struct ParadigmForm {
    // The features in words, with the names of the English wording of
    // readings (ASCII): "Gen Pl", "Abl Sg", "Past Sg Fem", "reflex inf" ...
    std::string label;
    // The reading as synthesis left it; the one cell of an entry without
    // inflection has the class analysis gives it (from the entry's mark).
    std::uint8_t wordClass = kUnsetFeature;
    std::array<std::uint8_t, 9> features = {kUnsetFeature, kUnsetFeature, kUnsetFeature,
                                            kUnsetFeature, kUnsetFeature, kUnsetFeature,
                                            kUnsetFeature, kUnsetFeature, kUnsetFeature};
    bool reflexive = false;  // the form carries "ся"/"сь"
    std::string form;        // code page 1251; with the reflexive postfix
    std::string altForm;     // the alternative form, or empty
    std::int32_t error = 0;     // 0, or the code with which synthesis refuses the form
    std::int32_t altError = 0;  // the same for the alternative form
};

struct Paradigm {
    std::string key;   // the stem the entry is stored under (code page 1251)
    std::string mark;  // the entry's part-of-speech and gender mark
    std::string index;  // the index as a lexicon writes it ("1b", "3*a", "4a/b"), with the other marks
    std::int32_t typeNumber = 0;
    std::int32_t paradigmClass = 0;  // 0: no inflection; the single cell is the key
    std::string lemma;  // the dictionary form: the form of the entry's lemma cell
    NameKind nameKind = NameKind::None;  // the entry's kind of proper name; None for a common word
    bool nameInCapitals = false;  // the entry is a name written all in capitals (tag 249)
    std::vector<ParadigmForm> forms;
};

// Builds the paradigm of `entry` stored under `key` (code page 1251, at most
// 40 letters used). Runs form synthesis on this thread's engine state and
// puts that state back before it returns; a loaded dictionary is consulted
// for delta forms (entries marked "@" or "["). No input or output.
Paradigm BuildParadigm(const RawEntry& entry, std::string_view key,
                       const ParadigmOptions& options = {});

// The paradigm as UTF-8 text: a "# " heading line with the key and the index,
// then one line per cell: label, tab, form; then, each after a tab, "error=N"
// when the form is refused, "alt=FORM" and "alt-error=N" for an alternative.
std::string FormatParadigm(const Paradigm& paradigm);

}  // namespace lexova
