#include "synthesis/paradigm.h"

#include "alternation/stem_variants.h"
#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "synthesis/letters.h"
#include "synthesis/synthesise_form.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"
#include "text/text_codec.h"

namespace lexova {

namespace {

constexpr std::size_t kPendingCapacity = 255;

enum class Family { WholeWord, Noun, Adjective, Pronoun, Verb };

Family FamilyOf(std::string_view mark, std::int32_t paradigmClass) {
    if (paradigmClass <= 0) return Family::WholeWord;
    if (mark == W("м") || mark == W("мо") || mark == W("ж") || mark == W("жо") ||
        mark == W("мо-жо") || mark == W("с") || mark == W("со"))
        return Family::Noun;
    if (mark == W("п") || mark == W("числ-п") || mark == W("числ.-п")) return Family::Adjective;
    if (mark == W("мс") || mark == W("мс-п")) return Family::Pronoun;
    if (IsVerbMark(mark)) return Family::Verb;
    return Family::WholeWord;
}

// How a cell is synthesised.
enum class Route {
    Plain,       // the reading as it stands
    Participle,  // an adjective-shaped reading with a participle suffix, as segmentation finds it
};

struct Cell {
    std::string label;
    AnalysisRecord reading;
    Route route = Route::Plain;
    bool passive = false;  // participles: the class and suffix letter of segmentation
    bool present = false;
};

AnalysisRecord Reading(std::uint8_t wordClass, std::initializer_list<std::uint8_t> bytes) {
    AnalysisRecord reading;
    reading.wordClass = wordClass;
    std::size_t i = 0;
    for (std::uint8_t byte : bytes) reading.features[i++] = byte;
    return reading;
}

// The names of the values as the English wording of readings gives them.
constexpr const char* kCaseNames[6] = {"Nom", "Gen", "Dat", "Acc", "Abl", "Prep"};
constexpr const char* kGenderNames[3] = {"Masc", "Fem", "Neutr"};
constexpr std::uint8_t kUnset = kUnsetFeature;

// Full adjective-like forms: the singular by gender and the plural, with both
// accusatives where they differ by animacy. `make` builds the reading from
// form 0, case, number, gender and animacy.
template <typename Make>
void AddFullForms(std::vector<Cell>& cells, const std::string& prefix, Make make) {
    auto add = [&](std::uint8_t grammaticalCase, std::uint8_t number, std::uint8_t gender,
                   std::uint8_t animacy, const std::string& tail) {
        std::string label = prefix + kCaseNames[grammaticalCase] + (number == 0 ? " Sg" : " Pl");
        if (number == 0) label += std::string(" ") + kGenderNames[gender];
        label += tail;
        cells.push_back(make(label, grammaticalCase, number, gender, animacy));
    };
    for (std::uint8_t gender = 0; gender < 3; ++gender) {
        for (std::uint8_t c = 0; c < 6; ++c) {
            if (c == 3 && gender == 0) {
                add(c, 0, gender, 0, " Anim");
                add(c, 0, gender, 1, " Unanim");
            } else {
                add(c, 0, gender, 1, "");
            }
        }
    }
    for (std::uint8_t c = 0; c < 6; ++c) {
        if (c == 3) {
            add(c, 1, kUnset, 0, " Anim");
            add(c, 1, kUnset, 1, " Unanim");
        } else {
            add(c, 1, kUnset, 1, "");
        }
    }
}

void AddNounCells(std::vector<Cell>& cells) {
    for (std::uint8_t number = 0; number < 2; ++number)
        for (std::uint8_t c = 0; c < 6; ++c)
            cells.push_back({std::string(kCaseNames[c]) + (number == 0 ? " Sg" : " Pl"),
                             Reading(Noun, {c, number})});
}

void AddAdjectiveCells(std::vector<Cell>& cells, std::uint8_t wordClass, bool shortAndComparative) {
    AddFullForms(cells, "", [&](const std::string& label, std::uint8_t c, std::uint8_t number,
                                std::uint8_t gender, std::uint8_t animacy) {
        return Cell{label, Reading(wordClass, {0, c, number, gender, animacy})};
    });
    if (!shortAndComparative) return;
    for (std::uint8_t gender = 0; gender < 3; ++gender)
        cells.push_back({std::string("Brief Sg ") + kGenderNames[gender],
                         Reading(wordClass, {1, kUnset, 0, gender})});
    cells.push_back({"Brief Pl", Reading(wordClass, {1, kUnset, 1})});
    cells.push_back({"Compar", Reading(wordClass, {2})});
}

void AddVerbCells(std::vector<Cell>& cells) {
    cells.push_back({"inf", Reading(Infinitive, {})});
    for (std::uint8_t number = 0; number < 2; ++number)
        for (std::uint8_t person = 1; person <= 3; ++person)
            cells.push_back({"Pres/Fut " + std::to_string(person) + " p" + (number == 0 ? " Sg" : " Pl"),
                             Reading(Verb, {0, number, kUnset, kUnset, 1, person})});
    for (std::uint8_t gender = 0; gender < 3; ++gender)
        cells.push_back({std::string("Past Sg ") + kGenderNames[gender],
                         Reading(Verb, {0, 0, kUnset, kUnset, 0, gender})});
    cells.push_back({"Past Pl", Reading(Verb, {0, 1, kUnset, kUnset, 0})});
    cells.push_back({"Imper 2 p Sg", Reading(Verb, {1, 0, kUnset, kUnset, kUnset, 2})});
    cells.push_back({"Imper 2 p Pl", Reading(Verb, {1, 1, kUnset, kUnset, kUnset, 2})});
    cells.push_back({"Imper 1 p Sg", Reading(Verb, {1, 0, kUnset, kUnset, kUnset, 1})});
    cells.push_back({"Imper 1 p Pl", Reading(Verb, {1, 1, kUnset, kUnset, kUnset, 1})});

    struct Kind {
        const char* name;
        bool present;
        bool passive;
    };
    constexpr Kind kKinds[] = {{"Part Active Pres/Fut ", true, false},
                               {"Part Passive Pres/Fut ", true, true},
                               {"Part Active Past ", false, false},
                               {"Part Passive Past ", false, true}};
    for (const Kind& kind : kKinds) {
        auto make = [&](const std::string& label, std::uint8_t c, std::uint8_t number,
                        std::uint8_t gender, std::uint8_t animacy) {
            return Cell{label, Reading(Adjective, {0, c, number, gender, animacy}),
                        Route::Participle, kind.passive, kind.present};
        };
        AddFullForms(cells, kind.name, make);
        for (std::uint8_t gender = 0; gender < 3; ++gender)
            cells.push_back({std::string(kind.name) + "Brief Sg " + kGenderNames[gender],
                             Reading(Adjective, {1, kUnset, 0, gender}), Route::Participle,
                             kind.passive, kind.present});
        cells.push_back({std::string(kind.name) + "Brief Pl", Reading(Adjective, {1, kUnset, 1}),
                         Route::Participle, kind.passive, kind.present});
    }
    cells.push_back({"Gerund Pres/Fut", Reading(Participle, {1, 1, 0})});
    cells.push_back({"Gerund Past", Reading(Participle, {1, 0, 0})});
}

// The cells of a family, built once.
const std::vector<Cell>& CellsOf(Family family) {
    auto build = [](auto add) {
        std::vector<Cell> cells;
        add(cells);
        return cells;
    };
    static const std::vector<Cell> kNoun = build([](auto& c) { AddNounCells(c); });
    static const std::vector<Cell> kAdjective =
        build([](auto& c) { AddAdjectiveCells(c, Adjective, true); });
    static const std::vector<Cell> kPronoun =
        build([](auto& c) { AddAdjectiveCells(c, Pronoun, false); });
    static const std::vector<Cell> kVerb = build([](auto& c) { AddVerbCells(c); });
    switch (family) {
        case Family::Noun: return kNoun;
        case Family::Adjective: return kAdjective;
        case Family::Pronoun: return kPronoun;
        default: return kVerb;
    }
}

// A suffix whose last letter gives the participle's tense and voice, as the
// suffix that segmentation splits off would.
std::string_view SuffixStandIn(bool present, bool passive) {
    if (present) return passive ? W("м") : W("щ");
    return passive ? W("н") : W("ш");
}

struct Outcome {
    AnalysisRecord reading;
    std::string form;
    std::string altForm;
    std::int32_t error = 0;
    std::int32_t altError = 0;
    std::string suffix;  // the participle suffix synthesis inserted
};

// One confirmation-style synthesis of `reading` on the decoded entry.
class CellSynthesiser {
public:
    CellSynthesiser(const CurrentEntryRecord& decoded, std::string_view key)
        : decoded_(decoded), key_(Cut(key, kStemCapacity)) {
        const auto& marks = decoded.marks;
        usesDelta_ = HasMarkIn(marks, W("@")) || HasMarkIn(marks, W("["));
        hardSignAdjective_ = decoded.mark == W("п") && HasMarkIn(marks, W("Ъ"));
    }

    // `participleClass` (kPassiveParticipleClass or kActiveParticipleClass; 0 for none) and the stress letter "a" are
    // what segmentation gives a verb entry found under a participle suffix.
    Outcome Run(const AnalysisRecord& reading, std::string_view participleSuffix,
                std::uint8_t mode, std::string_view ending, std::int32_t participleClass = 0) {
        // The entry as decoded: synthesis may have changed it (delta entries,
        // the participle class).
        if (usesDelta_) {
            CurrentEntry = decoded_;
        } else if (dirty_) {
            CurrentEntry.paradigmClass = decoded_.paradigmClass;
            CurrentEntry.stressScheme = decoded_.stressScheme;
        }
        dirty_ = participleClass != 0;
        if (participleClass != 0) {
            CurrentEntry.paradigmClass = participleClass;
            AssignCut(CurrentEntry.stressScheme, "a", 10);
        }
        Segmentation.currentPrefix.clear();
        Segmentation.currentPrefix2.clear();
        AssignCut(Segmentation.participleSuffix, participleSuffix, 6);
        Segmentation.candidateStem = key_;
        Flags.reflexiveMode = mode;
        Flags.compoundState = kNoCompound;
        Synthesis.Reset();

        Outcome outcome;
        outcome.reading = reading;
        outcome.reading.stem = key_;
        AssignCut(outcome.reading.ending, ending, 4);
        EntrySnapshot snapshot;
        if (usesDelta_) {
            SnapshotCurrentEntry(snapshot);
            outcome.reading.entry = &snapshot;
        }
        AnalysisRecord* slot = &outcome.reading;
        SynthesiseForm(slot, Segmentation.candidateStem, outcome.form);
        outcome.reading.entry = nullptr;
        outcome.altForm = Synthesis.altForm;
        outcome.error = Synthesis.formError;
        outcome.altError = Synthesis.altFormError;
        outcome.suffix = CurrentEntry.suffix;
        return outcome;
    }

    // A participle cell: the adjective-shaped reading tried as segmentation
    // tries it, with the suffix that the word carries.
    Outcome RunParticiple(const AnalysisRecord& reading, bool present, bool passive,
                          std::uint8_t mode) {
        const std::int32_t participleClass = passive ? kPassiveParticipleClass : kActiveParticipleClass;
        // The suffix depends on tense, voice and the short form only: the one
        // found for an earlier cell of the same kind serves again.
        std::string& known = suffixes_[(present ? 4 : 0) + (passive ? 2 : 0) +
                                       (reading.features[0] == features::kShort ? 1 : 0)];
        Outcome outcome = Run(reading, known.empty() ? SuffixStandIn(present, passive) : known,
                              mode, "", participleClass);
        // The stand-in named only tense and voice: try the suffix synthesis inserted.
        if (outcome.error == form_error::kSuffixMismatch && !outcome.suffix.empty())
            outcome = Run(reading, outcome.suffix, mode, "", participleClass);
        known = outcome.suffix;
        return outcome;
    }

    // The ending that segmentation splits off the form when it looks this key up.
    std::string EndingAfterKey(std::string_view form) const {
        if (form.size() > key_.size() && form.substr(0, key_.size()) == key_ &&
            form.size() - key_.size() <= 4)
            return std::string(form.substr(key_.size()));
        return {};
    }

    bool HardSignAdjective() const { return hardSignAdjective_; }

private:
    const CurrentEntryRecord& decoded_;
    std::string key_;
    bool usesDelta_ = false;
    bool hardSignAdjective_ = false;
    bool dirty_ = false;
    std::array<std::string, 8> suffixes_;  // by present, passive, short
};

// Index text of an entry: type, "*", stress letters and the other marks.
std::string IndexText(const RawEntry& entry) {
    static constexpr const char* kStress[] = {"",   "a",  "b",  "c",   "d",  "e",  "f",
                                              "b'", "d'", "f'", "a'",  "c'", "c''", "f''"};
    if (entry.stressCode == 0) return "0";
    std::string text = std::to_string(entry.typeNumber);
    std::string others;
    bool fleeting = false;
    for (const auto& mark : entry.marks) {
        if (mark == "*" && !fleeting) fleeting = true;
        else others += mark;
    }
    if (fleeting) text += "*";
    if (entry.stressCode < std::size(kStress)) text += kStress[entry.stressCode];
    for (const auto& tag : entry.tags) {
        if (tag.tag == 252) {
            const int code = tag.value.empty() ? 1 : static_cast<unsigned char>(tag.value[0]);
            if (code >= 1 && code < static_cast<int>(std::size(kStress)))
                text += std::string("/") + kStress[code];
        }
    }
    if (!others.empty()) text += " " + others;
    return text;
}

bool EndsInVowel(std::string_view form) { return letters::EndsInVowel(form); }

}  // namespace

Paradigm BuildParadigm(const RawEntry& entry, std::string_view key,
                       const ParadigmOptions& options) {
    SavedWordState keeper;

    // Decode the entry as the stem lookup would.
    CurrentEntry = CurrentEntryRecord{};
    CurrentEntry.stressScheme2 = "a";
    CurrentEntry.stressScheme2Code = "a";
    AssignCut(CurrentEntry.pendingEntries, EncodeEntry(entry), kPendingCapacity);
    Segmentation = SegmentationState{};
    AssignCut(Segmentation.workWord, key, kStemCapacity);
    ParseStemEntry();
    CurrentEntry.pendingEntries.clear();
    const CurrentEntryRecord decoded = CurrentEntry;

    Paradigm paradigm;
    paradigm.key = Cut(key, kStemCapacity);
    paradigm.mark = decoded.mark;
    paradigm.index = IndexText(entry);
    paradigm.typeNumber = decoded.typeNumber;
    paradigm.paradigmClass = decoded.paradigmClass;
    paradigm.nameKind = decoded.nameKind;
    paradigm.nameInCapitals = decoded.nameInCapitals;

    const Family family = FamilyOf(decoded.mark, decoded.paradigmClass);
    if (family == Family::WholeWord) {
        ParadigmForm whole;
        whole.label = "Whole";
        whole.form = paradigm.key;
        if (decoded.paradigmClass == 0) {
            // The one cell of an entry without inflection: the class its mark
            // gives, a noun when it names none, as analysis reads it.
            whole.wordClass = Noun;
            WordClassOfMark(decoded.mark, whole.wordClass);
        }
        paradigm.lemma = whole.form;
        paradigm.forms.push_back(std::move(whole));
        return paradigm;
    }

    const std::vector<Cell>& cells = CellsOf(family);

    const bool reflexiveOnly = HasMarkIn(decoded.marks, W("С")) || HasMarkIn(decoded.marks, "C");
    const bool reflexiveFamily = family == Family::Verb ||
                                 (family == Family::Adjective && reflexiveOnly);
    const bool plainBlock = !(reflexiveFamily && reflexiveOnly);
    const bool reflexiveBlock = reflexiveFamily && (reflexiveOnly || options.reflexive);

    CellSynthesiser synthesiser(decoded, key);
    auto runCell = [&](const Cell& cell, std::uint8_t mode) {
        if (cell.route == Route::Participle)
            return synthesiser.RunParticiple(cell.reading, cell.present, cell.passive, mode);
        if (!synthesiser.HardSignAdjective()) return synthesiser.Run(cell.reading, "", mode, "");
        // An adjective marked "Ъ": the split's ending decides whether the delta
        // entry's absence refuses the form.
        Outcome outcome = synthesiser.Run(cell.reading, "", mode, "?");
        return synthesiser.Run(cell.reading, "", mode, synthesiser.EndingAfterKey(outcome.form));
    };
    auto store = [&](const Cell& cell, const Outcome& outcome, bool reflexive,
                     std::string_view postfix) {
        ParadigmForm form;
        form.label = (reflexive ? "reflex " : "") + cell.label;
        form.wordClass = outcome.reading.wordClass;
        form.features = outcome.reading.features;
        form.reflexive = reflexive;
        form.form = outcome.form + std::string(postfix);
        if (!outcome.altForm.empty()) {
            form.altForm = outcome.altForm + std::string(postfix);
            form.altError = outcome.altError;
        }
        form.error = outcome.error;
        paradigm.forms.push_back(std::move(form));
    };

    if (plainBlock) {
        for (const Cell& cell : cells) store(cell, runCell(cell, 0), false, "");
    }
    if (reflexiveBlock) {
        for (const Cell& cell : cells) {
            // "ся" after a consonant and on every participle and adjective,
            // "сь" after a vowel.
            Outcome outcome = runCell(cell, 1);
            const bool alwaysSya = cell.route == Route::Participle || family != Family::Verb;
            if (!alwaysSya && EndsInVowel(outcome.form)) {
                outcome = runCell(cell, 2);
                store(cell, outcome, true, W("сь"));
            } else {
                store(cell, outcome, true, W("ся"));
            }
        }
    }

    // The adverb that analysis reads on the adjectives of class 38 (ending
    // "и": русский, по-русски), when synthesis gives it that ending.
    if (family == Family::Adjective && decoded.paradigmClass == 38 && plainBlock) {
        const Cell adverb{"Adverb", Reading(Adverb, {})};
        const Outcome outcome = runCell(adverb, 0);
        if (outcome.form.size() > key.size() && outcome.form.back() == Ch("и"))
            store(adverb, outcome, false, "");
    }

    // The lemma: the first cell of the entry's own block (nominative singular,
    // masculine nominative singular, infinitive), or the nominative plural of
    // a plural-only noun.
    std::size_t lemmaCell = 0;
    if (family == Family::Noun && HasMarkIn(decoded.marks, W("Ц"))) lemmaCell = 6;
    if (lemmaCell < paradigm.forms.size()) paradigm.lemma = paradigm.forms[lemmaCell].form;
    return paradigm;
}

std::string FormatParadigm(const Paradigm& paradigm) {
    std::string text = "# " + Cp1251ToUtf8(paradigm.key) + " " + Cp1251ToUtf8(paradigm.mark) +
                       " " + Cp1251ToUtf8(paradigm.index) + "\n";
    for (const ParadigmForm& form : paradigm.forms) {
        text += form.label;
        text += "\t";
        text += Cp1251ToUtf8(form.form);
        if (form.error != 0) text += "\terror=" + std::to_string(form.error);
        if (!form.altForm.empty()) {
            text += "\talt=" + Cp1251ToUtf8(form.altForm);
            if (form.altError != 0) text += "\talt-error=" + std::to_string(form.altError);
        }
        text += "\n";
    }
    return text;
}

}  // namespace lexova
