#include "importer/participles.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/record.h"
#include "dictionary/entry.h"
#include "dictionary/entry_codec.h"
#include "importer/importer.h"
#include "importer/lexeme_show.h"
#include "importer/tag_mapping.h"
#include "lexicon/lexicon.h"
#include "synthesis/paradigm.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"
#include "text/text_codec.h"

namespace lexova::importer {

namespace {

constexpr std::size_t kMaxKey = 40;
constexpr std::size_t kMaxMarks = 6;
constexpr std::size_t kMaxDeltaCodes = 39;  // a delta code list with ";" (the reader appends one)

// Whether a key can be stored: Russian letters and hyphens, at most 40.
bool StorableKey(std::string_view key) {
    if (key.size() < 2 || key.size() > kMaxKey) return false;
    for (char c : key) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0xC0 && c != '-') return false;
    }
    return true;
}

// ---- The kinds of participles and the entry designs that give them.

enum class Kind { PastPassive, PastActive, PresentActive, PresentPassive, None };

Kind KindOf(std::string_view tag) {
    const bool past = TagHas(tag, "past");
    const bool passive = TagHas(tag, "pssv");
    if (!TagHas(tag, "PRTF") && !TagHas(tag, "PRTS")) return Kind::None;
    if (past) return passive ? Kind::PastPassive : Kind::PastActive;
    return passive ? Kind::PresentPassive : Kind::PresentActive;
}

// One extra entry design: the index of an "св" entry and the marks that put
// the stored stem on the slot the participle is built on.
struct Design {
    int type;
    const char* stress;  // "a" or "b"
    std::string marks;   // alternate-stem letter first (1251); "@" is added
};

// The suffix that a design's participle carries before the adjectival
// ending (full form) or the short ending, and the designs tried for it, the
// likeliest first.
struct SuffixDesigns {
    Kind kind;
    bool shortForm;
    std::string_view suffix;  // 1251
    std::vector<Design> designs;
};

const std::vector<SuffixDesigns>& SuffixTable() {
    static const std::vector<SuffixDesigns> kTable = [] {
        const Design passiveNn{2, "b", std::string(W("yО"))};
        const Design passiveEnn{4, "a", std::string(W("xЖ"))};
        const std::vector<Design> passiveT{{9, "a", std::string(W("y56"))},
                                           {9, "a", std::string(W("y6"))},
                                           {9, "a", std::string(W("y5"))},
                                           {9, "a", std::string(W("y"))}};
        const std::vector<Design> pastActive{{3, "a", std::string(W("y^5"))},
                                             {3, "a", std::string(W("y^"))},
                                             {9, "a", std::string(W("y5"))},
                                             {9, "a", std::string(W("y"))}};
        const std::vector<Design> presentU{
            {3, "a", "z"}, {3, "b", "z"}, {6, "a", "z"}, {6, "b", "z"}};
        const std::vector<Design> presentJu{
            {1, "a", "z"}, {1, "b", "z"}, {6, "a", "z"}, {6, "b", "z"}};
        const std::vector<Design> presentA{
            {4, "a", "w"}, {4, "b", "w"}, {5, "a", "w"}, {5, "b", "w"}};
        std::vector<SuffixDesigns> t;
        t.push_back({Kind::PastPassive, false, W("енн"), {passiveEnn}});
        t.push_back({Kind::PastPassive, false, W("нн"), {passiveNn}});
        t.push_back({Kind::PastPassive, false, W("т"), passiveT});
        t.push_back({Kind::PastPassive, true, W("ен"), {passiveEnn}});
        t.push_back({Kind::PastPassive, true, W("н"), {passiveNn}});
        t.push_back({Kind::PastPassive, true, W("т"), passiveT});
        t.push_back({Kind::PastActive, false, W("вш"), pastActive});
        t.push_back({Kind::PastActive, false, W("ш"), pastActive});
        t.push_back({Kind::PresentActive, false, W("ущ"), presentU});
        t.push_back({Kind::PresentActive, false, W("ющ"), presentJu});
        t.push_back({Kind::PresentActive, false, W("ащ"), presentA});
        t.push_back({Kind::PresentActive, false, W("ящ"), presentA});
        // "ом" after a consonant with the short scheme b, which types 1, 2
        // and 12 refuse for the present passive.
        t.push_back({Kind::PresentPassive, false, W("ем"), {{1, "a", "z"}}});
        t.push_back({Kind::PresentPassive, false, W("им"), {{4, "a", "w"}}});
        t.push_back({Kind::PresentPassive, false, W("ом"), {{6, "b", "z"}, {7, "b", "z"}}});
        t.push_back({Kind::PresentPassive, true, W("ем"), {{1, "a", "z"}}});
        t.push_back({Kind::PresentPassive, true, W("им"), {{4, "a", "w"}}});
        t.push_back({Kind::PresentPassive, true, W("ом"), {{6, "b", "z"}, {7, "b", "z"}}});
        return t;
    }();
    return kTable;
}

// The adjectival endings of full participles and the endings of short ones.
const std::vector<std::string>& FullEndings() {
    static const std::vector<std::string> kEndings = [] {
        std::vector<std::string> endings;
        for (std::string_view e :
             {W("ый"), W("ий"), W("ой"), W("ого"), W("его"), W("ому"), W("ему"), W("ым"), W("им"),
              W("ом"), W("ем"), W("ая"), W("яя"),  W("ую"),  W("юю"),  W("ою"),  W("ею"), W("ое"),
              W("ее"), W("ые"), W("ие"), W("ых"),  W("их"),  W("ыми"), W("ими"), W("ей")})
            endings.emplace_back(e);
        return endings;
    }();
    return kEndings;
}

const std::vector<std::string>& ShortEndings() {
    static const std::vector<std::string> kEndings = {"", std::string(W("а")), std::string(W("о")),
                                                      std::string(W("ы"))};
    return kEndings;
}

// ---- Trying a design.

struct Trial {
    const Design* design = nullptr;
    std::string key;
    bool clean = false;
    std::vector<std::size_t> covered;  // missing forms it gives back
    std::size_t participlesCovered = 0;
    std::vector<std::string> refused;  // codes of the finite forms it makes wrongly
};

class LexemeForms {
  public:
    explicit LexemeForms(const std::vector<VerbFormView>& forms) : forms_(forms) {
        for (std::size_t i = 0; i < forms.size(); ++i)
            byText_[std::string(forms[i].text)].push_back(i);
    }

    const std::vector<std::size_t>* WithText(const std::string& text) const {
        const auto found = byText_.find(text);
        return found == byText_.end() ? nullptr : &found->second;
    }

    const std::vector<VerbFormView>& forms() const { return forms_; }

  private:
    const std::vector<VerbFormView>& forms_;
    std::unordered_map<std::string, std::vector<std::size_t>> byText_;
};

RawEntry DesignEntry(const Design& design, bool reflexive) {
    RawEntry e;
    e.markCode = static_cast<std::uint8_t>(LexiconMarkCode(W("св"), false));
    e.typeNumber = static_cast<std::uint8_t>(design.type);
    e.stressCode = static_cast<std::uint8_t>(StressCodeOf(design.stress));
    for (char m : design.marks) e.marks.emplace_back(1, m);
    e.marks.push_back("@");
    if (reflexive) e.marks.push_back(std::string(W("С")));
    return e;
}

// Builds the design's paradigm on `key` and sees which forms it gives back
// and whether every form it makes is right.
Trial Try(const Design& design, const std::string& key, bool reflexive, const LexemeForms& lexeme,
          const std::vector<char>& reproduced) {
    Trial trial;
    trial.design = &design;
    trial.key = key;
    const RawEntry entry = DesignEntry(design, reflexive);
    if (entry.marks.size() > kMaxMarks) return trial;
    ParadigmOptions options;
    options.reflexive = reflexive;
    const Paradigm paradigm = BuildParadigm(entry, key, options);

    std::set<std::size_t> covered;
    std::set<std::string> refused;
    bool clean = true;
    const auto judge = [&](const ParadigmForm& cell, const std::string& form, std::int32_t error) {
        if (error != 0 || form.size() <= key.size() || form.compare(0, key.size(), key) != 0)
            return;
        AnalysisRecord reading;
        reading.wordClass = cell.wordClass;
        reading.features = cell.features;
        const std::vector<std::size_t>* same = lexeme.WithText(form);
        bool right = false;
        if (same != nullptr) {
            for (std::size_t i : *same) {
                if (!ReadingMatchesTag(reading, lexeme.forms()[i].tag)) continue;
                right = true;
                // Only participles count as given back: the finite forms are
                // left to the verb's own entries, since analysis may refuse
                // them here (a refused reading leaves the delta entry's
                // fields in the current entry for the next reading of the split).
                if (!reproduced[i] && KindOf(lexeme.forms()[i].tag) != Kind::None)
                    covered.insert(i);
            }
        }
        if (right) return;
        // The first-person imperatives are left aside: every verb entry
        // makes them, and the source lists them only for some verbs.
        const bool firstPersonImperative =
            cell.wordClass == Verb && cell.features[0] == 1 && cell.features[5] == 1;
        if (firstPersonImperative) return;
        if (cell.wordClass == Verb || cell.wordClass == Infinitive) {
            // A finite form the verb lacks (or a wrong reading of one it
            // has): refused through the delta entry.
            refused.insert(FormCode(reading));
        } else if (same != nullptr || cell.wordClass != Participle) {
            // A wrong participle reading of a form the verb has.
            clean = false;
        }
    };
    for (const ParadigmForm& cell : paradigm.forms) {
        judge(cell, cell.form, cell.error);
        if (!cell.altForm.empty()) judge(cell, cell.altForm, cell.altError);
        if (!clean) return trial;
    }
    trial.clean = true;
    refused.erase("zi");  // the lemma's delta entry lists it anyway
    trial.refused.assign(refused.begin(), refused.end());
    trial.covered.assign(covered.begin(), covered.end());
    for (std::size_t i : trial.covered) {
        trial.participlesCovered += KindOf(lexeme.forms()[i].tag) != Kind::None;
    }
    return trial;
}

std::string Utf8(std::string_view text) {
    return Cp1251ToUtf8(text);
}

}  // namespace

ParticipleImport ImportParticiples(std::string_view lemma, const std::vector<VerbFormView>& forms,
                                   std::vector<char>& reproduced) {
    ParticipleImport out;
    const bool reflexive = EndsWith(lemma, W("ся")) || EndsWith(lemma, W("сь"));

    // Step 1: the keys that the missing participles suggest, per design.
    // (row of the suffix table, design of the row, key): ordered so that
    // the likelier designs come first.
    std::set<std::tuple<std::size_t, std::size_t, std::string>> candidates;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (reproduced[i]) continue;
        const Kind kind = KindOf(forms[i].tag);
        if (kind == Kind::None) continue;
        const bool shortForm = TagHas(forms[i].tag, "PRTS");
        std::string_view text = forms[i].text;
        if (reflexive) {
            if (!EndsWith(text, W("ся")) && !EndsWith(text, W("сь"))) continue;
            text.remove_suffix(2);
        }
        for (const std::string& ending : shortForm ? ShortEndings() : FullEndings()) {
            if (!EndsWith(text, ending)) continue;
            const std::string_view rest = text.substr(0, text.size() - ending.size());
            const std::vector<SuffixDesigns>& table = SuffixTable();
            for (std::size_t r = 0; r < table.size(); ++r) {
                const SuffixDesigns& row = table[r];
                if (row.kind != kind || row.shortForm != shortForm || !EndsWith(rest, row.suffix))
                    continue;
                const std::string key(rest.substr(0, rest.size() - row.suffix.size()));
                if (!StorableKey(key)) continue;
                for (std::size_t d = 0; d < row.designs.size(); ++d) candidates.insert({r, d, key});
            }
        }
    }
    if (candidates.empty()) return out;

    // Step 2: try every candidate; keep the clean ones that give back a
    // missing participle, the most fruitful first.
    const LexemeForms lexeme(forms);
    std::vector<Trial> trials;
    for (const auto& [row, design, key] : candidates) {
        Trial trial = Try(SuffixTable()[row].designs[design], key, reflexive, lexeme, reproduced);
        if (trial.clean && trial.participlesCovered > 0) trials.push_back(std::move(trial));
    }
    std::stable_sort(trials.begin(), trials.end(), [](const Trial& a, const Trial& b) {
        if (a.participlesCovered != b.participlesCovered)
            return a.participlesCovered > b.participlesCovered;
        return a.refused.size() < b.refused.size();
    });

    // Step 3: take them while they still give back a participle no earlier
    // one gave; each gets its entry and the delta entry of its lemma.
    std::string base(lemma);
    if (reflexive) base.resize(base.size() - 2);
    for (const Trial& trial : trials) {
        std::size_t fresh = 0;
        for (std::size_t i : trial.covered)
            fresh += !reproduced[i] && KindOf(forms[i].tag) != Kind::None;
        if (fresh == 0) continue;
        ParticipleEntry entry;
        for (std::size_t i : trial.covered) {
            if (reproduced[i]) continue;
            reproduced[i] = 1;
            ++entry.forms;
        }
        out.forms += entry.forms;
        const Design& d = *trial.design;
        entry.entryLine = Utf8(lemma) + " " + Utf8(W("св")) + " " + std::to_string(d.type) +
                          d.stress + " marks=" + Utf8(d.marks) + "@ stem=" + Utf8(trial.key);
        // The lemma's code first, then the refused codes, as many lines as
        // the code lists need.
        std::vector<std::string> lists{"zi"};
        for (const std::string& code : trial.refused) {
            if (lists.back().size() + 1 + code.size() > kMaxDeltaCodes) lists.emplace_back();
            lists.back() += (lists.back().empty() ? "" : ";") + code;
        }
        for (const std::string& list : lists) {
            entry.deltaLines.push_back("@delta " + Utf8(trial.key) + " " + Utf8(W("св")) +
                                       " 0 base=" + Utf8(base) + " codes=" + list);
        }
        out.entries.push_back(std::move(entry));
    }
    return out;
}

void SeparateParticipleLemmas(std::vector<LexemeImport>& results) {
    const int perfective = LexiconMarkCode(W("св"), false);
    const int biaspectual = LexiconMarkCode(W("св-нсв"), false);
    const int imperfective = LexiconMarkCode(W("нсв"), false);
    const auto baseOf = [](std::string lemma) {
        lemma = LemmaMatchKey(lemma);
        if (EndsWith(lemma, W("ся")) || EndsWith(lemma, W("сь"))) lemma.resize(lemma.size() - 2);
        return lemma;
    };
    const auto consultsDelta = [](const RawEntry& e) {
        return std::find(e.marks.begin(), e.marks.end(), "@") != e.marks.end() ||
               std::find(e.marks.begin(), e.marks.end(), "[") != e.marks.end();
    };

    // Step 1: the verb entries that read delta entries, by stem and mark.
    struct Owner {
        std::string base;      // the lemma without "ся"/"сь"
        bool refuses = false;  // a participle entry whose delta entries refuse forms
    };
    std::map<std::pair<std::string, int>, std::vector<Owner>> owners;
    // Adjectives spelled like reflexive participles (приевшийся): analysis
    // tries such a word without "ся" first and reads it as a whole only when
    // that gives nothing, so a participle entry would hide them (an active
    // participle takes "ся" whether or not its verb is reflexive).
    const int adjective = LexiconMarkCode(W("п"), false);
    std::set<std::string> reflexiveAdjectives;
    for (const LexemeImport& result : results) {
        for (const ImportLine& line : result.lines) {
            if (line.participle != 0 || line.text.empty()) continue;
            LexiconLine parsed;
            LexiconError error;
            if (!ParseLexiconLine(line.text, 0, parsed, error) ||
                parsed.kind != LexiconLineKind::Entry)
                continue;
            const int mark = parsed.entry.markCode;
            if (mark == adjective &&
                (EndsWith(parsed.key, W("ся")) || EndsWith(parsed.key, W("сь"))))
                reflexiveAdjectives.insert(parsed.key.substr(0, parsed.key.size() - 2));
            if ((mark != perfective && mark != biaspectual && mark != imperfective) ||
                !consultsDelta(parsed.entry))
                continue;
            owners[{parsed.key, mark}].push_back({baseOf(parsed.lemma), false});
        }
    }

    // Step 2: each participle entry, in source order, takes the first mark
    // whose delta entries at its stem it can share.
    for (LexemeImport& result : results) {
        std::size_t count = 0;
        for (const ImportLine& line : result.lines) count = std::max(count, line.participle);
        for (std::size_t number = 1; number <= count; ++number) {
            std::vector<ImportLine*> lines;  // the entry line first
            for (ImportLine& line : result.lines) {
                if (line.participle == number) lines.push_back(&line);
            }
            LexiconLine parsed;
            LexiconError error;
            if (lines.size() < 2 || !ParseLexiconLine(lines[0]->text, 0, parsed, error)) continue;
            const Owner self{
                baseOf(parsed.lemma),
                lines.size() > 2 || lines[1]->text.find("codes=zi;") != std::string::npos};
            bool hides = false;
            for (auto it = reflexiveAdjectives.lower_bound(parsed.key);
                 !hides && it != reflexiveAdjectives.end() &&
                 it->compare(0, parsed.key.size(), parsed.key) == 0;
                 ++it) {
                const std::string_view rest = std::string_view(*it).substr(parsed.key.size());
                for (const SuffixDesigns& row : SuffixTable()) {
                    hides = hides || rest.substr(0, row.suffix.size()) == row.suffix;
                }
            }
            if (hides) {
                result.unrepresented["participle: spelled like an adjective it would hide"] +=
                    lines[0]->forms;
                result.formsByIndex -= lines[0]->forms;
                --result.participleEntries;
                for (ImportLine* line : lines) line->text.clear();
                continue;
            }
            int chosen = -1;
            for (int mark : {perfective, biaspectual}) {
                std::vector<Owner>& there = owners[{parsed.key, mark}];
                const bool shared = std::all_of(there.begin(), there.end(), [&](const Owner& o) {
                    return o.base == self.base && !o.refuses && !self.refuses;
                });
                if (!shared) continue;
                there.push_back(self);
                chosen = mark;
                break;
            }
            if (chosen == perfective) continue;
            if (chosen == biaspectual) {
                // "LEMMA св ..." and "@delta KEY св ...": the mark is the second field.
                const std::string from = " " + Cp1251ToUtf8(W("св")) + " ";
                const std::string to = " " + Cp1251ToUtf8(W("св-нсв")) + " ";
                for (ImportLine* line : lines) {
                    const std::size_t at = line->text.find(from);
                    if (at != std::string::npos) line->text.replace(at, from.size(), to);
                }
                continue;
            }
            result.unrepresented["participle: its stem's delta entries serve other lemmas"] +=
                lines[0]->forms;
            result.formsByIndex -= lines[0]->forms;
            --result.participleEntries;
            for (ImportLine* line : lines) line->text.clear();
        }
    }
}

std::string UnrepresentedParticipleKind(std::string_view tag) {
    if (TagHas(tag, "PRTS") && TagHas(tag, "pres") && TagHas(tag, "pssv") && TagHas(tag, "masc"))
        return "participle: short masculine present passive (the engine refuses it)";
    switch (KindOf(tag)) {
        case Kind::PastPassive:
            return "participle: past passive, no entry gives it";
        case Kind::PastActive:
            return "participle: past active, no entry gives it";
        case Kind::PresentActive:
            return "participle: present active, no entry gives it";
        case Kind::PresentPassive:
            return "participle: present passive, no entry gives it";
        case Kind::None:
            break;
    }
    return "participle form";
}

}  // namespace lexova::importer
