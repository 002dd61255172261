#include "importer/importer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "alternation/stem_variants.h"
#include "dictionary/entry.h"
#include "dictionary/entry_codec.h"
#include "importer/lexeme_show.h"
#include "importer/lexeme_split.h"
#include "importer/participles.h"
#include "importer/tag_mapping.h"
#include "lexicon/lexicon.h"
#include "synthesis/paradigm.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"
#include "text/text_codec.h"

namespace lexova::importer {

namespace {

constexpr std::size_t kMaxKey = 40;
constexpr std::size_t kMaxStemPayload = 255;
constexpr std::size_t kMaxCodes = 6;

// ---- Text helpers (code page 1251).

// Lower case, "ё" as "е".
std::string Fold(std::string_view text) { return LemmaMatchKey(text); }

// Lower case with "ё" kept (code page 1251).
std::string LowerKeepingYo(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xC0 && b <= 0xDF) c = static_cast<char>(b + 0x20);
        else if (b == 0xA8) c = static_cast<char>(0xB8);
        else if (b >= 'A' && b <= 'Z') c = static_cast<char>(b + ('a' - 'A'));
    }
    return out;
}

std::string Utf8(std::string_view text) { return Cp1251ToUtf8(text); }

// Whether every character can be carried by the dictionary files and a
// lexicon field: Russian letters, ASCII letters, digits and a few signs.
bool Carriable(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xC0) continue;
        if (b == 0xA8 || b == 0xB8) continue;
        if ((b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) continue;
        if (b == '-' || b == '.' || b == '\'') continue;
        return false;
    }
    return true;
}

bool IsVowel(char c) {
    return std::string_view(W("аеиоуыэюяё")).find(c) != std::string_view::npos;
}

// ---- Form codes of the code lists, from a source tag.

char CaseLetter(std::string_view tag) {
    if (TagHas(tag, "nomn") || TagHas(tag, "voct")) return 'i';
    if (TagHas(tag, "gent") || TagHas(tag, "gen1") || TagHas(tag, "gen2")) return 'r';
    if (TagHas(tag, "datv")) return 'd';
    if (TagHas(tag, "accs") || TagHas(tag, "acc2")) return 'w';
    if (TagHas(tag, "ablt")) return 't';
    if (TagHas(tag, "loct") || TagHas(tag, "loc1") || TagHas(tag, "loc2")) return 'p';
    return 0;
}

char NumberLetter(std::string_view tag) {
    if (TagHas(tag, "plur")) return 'm';
    return 'e';
}

char GenderLetter(std::string_view tag) {
    if (TagHas(tag, "masc")) return 'm';
    if (TagHas(tag, "femn")) return 'j';
    if (TagHas(tag, "neut")) return 's';
    return 0;
}

char PersonDigit(std::string_view tag) {
    if (TagHas(tag, "1per")) return '1';
    if (TagHas(tag, "2per")) return '2';
    if (TagHas(tag, "3per")) return '3';
    return 0;
}

// The code of a source form for a whole-word entry of the given kind; "" when
// no code says it.
std::string FormCodeOf(std::string_view tag) {
    std::string_view pos = tag.substr(0, tag.find_first_of(", "));
    std::string code;
    if (pos == "NOUN") {
        const char c = CaseLetter(tag);
        if (c == 0) return {};
        code = {NumberLetter(tag), c};
    } else if (pos == "ADJF" || pos == "NPRO" || pos == "NUMR") {
        const char c = CaseLetter(tag);
        if (c == 0) return {};
        code = {NumberLetter(tag), c};
        if (!TagHas(tag, "plur") && GenderLetter(tag) != 0) code += GenderLetter(tag);
    } else if (pos == "ADJS") {
        if (TagHas(tag, "plur")) return "km";
        if (GenderLetter(tag) == 0) return {};
        code = std::string("ke") + GenderLetter(tag);
    } else if (pos == "COMP") {
        code = "s";
    } else if (pos == "INFN") {
        code = "zi";
    } else if (pos == "GRND") {
        code = TagHas(tag, "past") ? "zdp" : "zdn";
    } else if (pos == "VERB") {
        if (TagHas(tag, "impr")) {
            code = std::string("p") + NumberLetter(tag);
            if (TagHas(tag, "incl")) code += '1';
            else code += '2';
        } else if (TagHas(tag, "past")) {
            if (TagHas(tag, "plur")) return "ipm";
            if (GenderLetter(tag) == 0) return {};
            code = std::string("ipe") + GenderLetter(tag);
        } else {
            if (PersonDigit(tag) == 0) return {};
            code = std::string("in") + NumberLetter(tag) + PersonDigit(tag);
        }
    }
    return code;
}

// ---- Lexeme facts.

struct SourceForm {
    std::string text;     // folded
    std::string_view tag; // full tag
};

struct Facts {
    std::string lemma;       // as in the source (1251)
    std::string lemmaFolded;
    std::string lemmaSpelled;  // lower case, "ё" kept: how the lexicon writes the lemma
    std::string_view lemmaTag;
    std::string_view pos;    // of the lemma form
    std::vector<SourceForm> forms;
    const SourceContext* context = nullptr;
};

std::string_view PosOf(std::string_view tag) { return tag.substr(0, tag.find_first_of(", ")); }

// The noun mark of a lexeme tag: gender and animacy.
std::string NounMark(std::string_view tag, char genderOverride = 0) {
    const bool animate = TagHas(tag, "anim");
    char g = genderOverride;
    if (g == 0) {
        if (TagHas(tag, "masc")) g = 'm';
        else if (TagHas(tag, "femn")) g = 'f';
        else if (TagHas(tag, "neut")) g = 'n';
        else if (TagHas(tag, "Ms-f")) g = 'c';
        else g = 'f';
    }
    switch (g) {
        case 'm': return std::string(animate ? W("мо") : W("м"));
        case 'n': return std::string(animate ? W("со") : W("с"));
        case 'c': return std::string(W("мо-жо"));
        default: return std::string(animate ? W("жо") : W("ж"));
    }
}

// The whole-word mark of a part of speech; "" when it has none.
std::string WholeWordMark(std::string_view pos, std::string_view lexemeTag) {
    if (pos == "NOUN") return NounMark(lexemeTag);
    if (pos == "ADJF" && TagHas(lexemeTag, "Apro")) return std::string(W("мс"));  // этот, который
    // Comparatives: of an adjective, an adjective reading in the comparative
    // (моложе: молодой); of an adverb, the comparative mark (моложе: молодо).
    if (pos == "COMP" && PosOf(lexemeTag) == "ADJF") return std::string(W("п"));
    if (pos == "COMP") return std::string(W("сравн."));
    if (pos == "ADJF" || pos == "ADJS") return std::string(W("п"));
    if (pos == "ADVB") return std::string(W("н"));
    if (pos == "PREP") return std::string(W("предл."));
    // Conjunctions that the source marks as parenthetical (например, однако)
    // are parenthetical words too (the whole-word entries add the conjunction).
    if (pos == "CONJ" && TagHas(lexemeTag, "Prnt")) return std::string(W("вводн."));
    if (pos == "CONJ") return std::string(W("союз"));
    if (pos == "PRCL") return std::string(W("част."));
    if (pos == "INTJ") return std::string(W("межд."));
    if (pos == "PRED") return std::string(W("предик."));
    if (pos == "NUMR") return std::string(W("числ."));
    if (pos == "NPRO") return std::string(W("мс"));
    if (pos == "VERB" || pos == "INFN" || pos == "GRND") {
        return std::string(TagHas(lexemeTag, "perf") ? W("св") : W("нсв"));
    }
    return {};
}

// ---- Candidates of an inflecting entry.

struct Candidate {
    std::string mark;    // 1251
    int type = 0;
    std::string stress;  // "a", "b'", ...
    std::string marks;   // mark characters after "*", 1251
    bool star = false;
    std::string remark;  // "(+д+)" or ""
};

std::string IndexText(const Candidate& c) {
    return std::to_string(c.type) + (c.star ? "*" : "") + c.stress;
}

// One form of a paradigm as analysis reads it: the text and the reading.
struct Cell {
    std::string text;  // folded
    std::uint8_t wordClass = kUnsetFeature;
    std::array<std::uint8_t, 9> features{};
    bool right = false;  // some source form of the lexeme has this text and these features
    bool extra = false;  // not right, and its text is a form of the source
};

struct Fit {
    Candidate candidate;
    std::string key;
    RawEntry entry;
    std::vector<char> reproduced;  // per source form
    std::size_t score = 0;
    std::vector<Cell> cells;       // every form analysis reads, each text and reading once
    std::size_t overgenerated = 0;  // extra cells
    bool valid = false;
};

// Whether `a` is a better fit than `b`: it gives back more source forms, or
// as many with fewer readings the source lacks.
bool Better(const Fit& a, const Fit& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.overgenerated < b.overgenerated;
}

RawEntry EntryOf(const Candidate& c, bool reflexive) {
    RawEntry e;
    e.markCode = static_cast<std::uint8_t>(LexiconMarkCode(c.mark, false));
    e.typeNumber = static_cast<std::uint8_t>(c.type);
    e.stressCode = static_cast<std::uint8_t>(StressCodeOf(c.stress));
    if (c.star) e.marks.push_back("*");
    for (char m : c.marks) e.marks.emplace_back(1, m);
    if (reflexive) e.marks.push_back(std::string(W("С")));
    if (!c.remark.empty()) e.tags.push_back(RawTag{entry_tag::kRemark, c.remark});
    return e;
}

// Whether analysis can read a paradigm cell back. The paradigm holds the
// imperative first person singular ("ёкнем"), but no ending row offers that
// reading: such a form needs a whole-word entry.
bool AnalysisReadsCell(const ParadigmForm& cell) {
    const bool imperativeFirstSingular = cell.wordClass == Verb && cell.features[0] == 1 &&
                                         cell.features[1] == 0 && cell.features[5] == 1;
    return !imperativeFirstSingular;
}

// Synthesises the candidate's paradigm and marks the source forms it gives
// back with the right features. The lemma must come back too.
Fit Evaluate(const Facts& facts, const Candidate& c) {
    Fit fit;
    fit.candidate = c;
    const int markCode = LexiconMarkCode(c.mark, false);
    if (markCode < 0) return fit;
    bool reflexive = false;
    fit.key = DeriveLexiconKey(facts.lemma, markCode, true, &reflexive);
    if (fit.key.empty() || fit.key.size() > kMaxKey) return fit;
    fit.entry = EntryOf(c, reflexive);
    if (fit.entry.marks.size() > 6) return fit;
    ParadigmOptions options;
    options.reflexive = reflexive;
    const Paradigm paradigm = BuildParadigm(fit.entry, fit.key, options);
    if (Fold(paradigm.lemma) != facts.lemmaFolded) return fit;

    std::unordered_map<std::string, std::vector<const ParadigmForm*>> byText;
    for (const ParadigmForm& cell : paradigm.forms) {
        if (!AnalysisReadsCell(cell)) continue;
        if (cell.error == 0 && !cell.form.empty()) byText[Fold(cell.form)].push_back(&cell);
        if (cell.altError == 0 && !cell.altForm.empty()) byText[Fold(cell.altForm)].push_back(&cell);
    }
    fit.reproduced.assign(facts.forms.size(), 0);
    for (std::size_t i = 0; i < facts.forms.size(); ++i) {
        const auto found = byText.find(facts.forms[i].text);
        if (found == byText.end()) continue;
        for (const ParadigmForm* cell : found->second) {
            AnalysisRecord reading;
            reading.wordClass = cell->wordClass;
            reading.features = cell->features;
            if (ReadingMatchesTag(reading, facts.forms[i].tag)) {
                fit.reproduced[i] = 1;
                ++fit.score;
                break;
            }
        }
    }

    // Every reading the entry gives, and whether the source has it.
    std::unordered_map<std::string, std::vector<std::size_t>> formsByText;
    for (std::size_t i = 0; i < facts.forms.size(); ++i) formsByText[facts.forms[i].text].push_back(i);
    for (const auto& [text, cells] : byText) {
        const auto forms = formsByText.find(text);
        const std::size_t first = fit.cells.size();
        for (const ParadigmForm* cell : cells) {
            const bool seen =
                std::any_of(fit.cells.begin() + static_cast<std::ptrdiff_t>(first), fit.cells.end(),
                            [&](const Cell& c) {
                                return c.wordClass == cell->wordClass && c.features == cell->features;
                            });
            if (seen) continue;
            Cell use{text, cell->wordClass, cell->features, false};
            if (forms != formsByText.end()) {
                AnalysisRecord reading;
                reading.wordClass = cell->wordClass;
                reading.features = cell->features;
                for (std::size_t i : forms->second) {
                    if (ReadingMatchesTag(reading, facts.forms[i].tag)) {
                        use.right = true;
                        break;
                    }
                }
            }
            // A perfective verb's gerund in -я is Russian the source lacks.
            AnalysisRecord reading;
            reading.wordClass = cell->wordClass;
            reading.features = cell->features;
            use.extra = !use.right && !IsPerfectiveGerund(reading, facts.lemmaTag) &&
                        (facts.context == nullptr || facts.context->HasForm(text));
            fit.overgenerated += use.extra;
            fit.cells.push_back(std::move(use));
        }
    }
    fit.valid = fit.score > 0;
    return fit;
}

// Noun type numbers to try, the likeliest first.
std::vector<int> NounTypes(const Facts& f, std::string_view mark) {
    const std::string& l = f.lemmaFolded;
    const char last = l.empty() ? 0 : l.back();
    const char before = l.size() < 2 ? 0 : l[l.size() - 2];
    const bool feminine = mark[0] == Ch("ж");
    std::vector<int> types;
    const auto stemType = [](char c) {
        if (std::string_view(W("гкх")).find(c) != std::string_view::npos) return 3;
        if (std::string_view(W("жшчщ")).find(c) != std::string_view::npos) return 4;
        if (c == Ch("ц")) return 5;
        return 1;
    };
    if (last == Ch("ь")) {
        types = feminine ? std::vector<int>{8, 2} : std::vector<int>{2, 8};
    } else if (last == Ch("й")) {
        types = before == Ch("и") ? std::vector<int>{7, 6} : std::vector<int>{6, 7};
    } else if (last == Ch("я") || last == Ch("е")) {
        if (before == Ch("и")) types = {7, 6, 2};
        else if (IsVowel(before)) types = {6, 2};
        else if (last == Ch("е")) types = {stemType(before), 2};
        else types = {2, 6};
    } else if (last == Ch("а") || last == Ch("о")) {
        types = {stemType(before)};
    } else {
        types = {stemType(last)};
    }
    return types;
}

std::vector<int> AdjectiveTypes(const Facts& f) {
    const std::string& l = f.lemmaFolded;
    const char c = l.size() < 3 ? 0 : l[l.size() - 3];
    std::vector<int> types;
    if (std::string_view(W("гкх")).find(c) != std::string_view::npos) types = {3};
    else if (std::string_view(W("жшчщ")).find(c) != std::string_view::npos) types = {4};
    else if (c == Ch("ц")) types = {5};
    else if (EndsWith(l, W("ий"))) types = {2, 6};
    else types = {1};
    return types;
}

std::vector<int> VerbTypes(const Facts& f) {
    std::string l = f.lemmaFolded;
    if (EndsWith(l, W("ся")) || EndsWith(l, W("сь"))) l.resize(l.size() - 2);
    if (EndsWith(l, W("овать")) || EndsWith(l, W("евать"))) return {2, 1, 6};
    if (EndsWith(l, W("авать"))) return {13, 1, 6};
    if (EndsWith(l, W("нуть"))) return {3};
    if (EndsWith(l, W("ереть"))) return {9, 1, 5};
    if (EndsWith(l, W("ить"))) return {4, 11, 16, 12};
    if (EndsWith(l, W("еть"))) return {1, 5, 12};
    if (EndsWith(l, W("ать")) || EndsWith(l, W("ять"))) return {1, 6, 5, 14, 15};
    if (EndsWith(l, W("оть"))) return {10};
    if (EndsWith(l, W("ыть")) || EndsWith(l, W("уть"))) return {12, 3};
    if (EndsWith(l, W("ти")) || EndsWith(l, W("сть"))) return {7};
    if (EndsWith(l, W("чь"))) return {8};
    return {1};
}

// The alternation letter of a verb of types 7 and 8: the consonant before the
// ending of the first person singular (веду -> д, пеку -> к).
std::string RemarkFor(const Facts& f) {
    for (const SourceForm& form : f.forms) {
        if (PosOf(form.tag) != "VERB" || !TagHas(form.tag, "1per") || !TagHas(form.tag, "sing"))
            continue;
        std::string t = form.text;
        if (EndsWith(t, W("сь"))) t.resize(t.size() - 2);
        if (t.size() < 2) continue;
        const char c = t[t.size() - 2];
        return "(+" + std::string(1, c) + "+)";
    }
    return {};
}

// Searches the candidates: first every tier with the likely types, then the
// other types without marks. The first candidate that gives back every form
// and no form the source lacks wins; else, in the first tier that has
// candidates giving back every form, the one of them with the fewest forms
// the source lacks; else the one that gives back the most.
Fit Search(const Facts& facts, const std::vector<std::string>& marks, const std::vector<int>& types,
           const std::vector<int>& otherTypes, const std::vector<std::string>& stresses,
           const std::vector<std::string>& tiers, const std::string& restriction,
           const std::string& remark) {
    Fit best;
    const auto tryAll = [&](const std::string& tier, const std::vector<int>& typeList) {
        for (const std::string& mark : marks) {
            for (int type : typeList) {
                for (const std::string& stress : stresses) {
                    Candidate c;
                    c.mark = mark;
                    c.type = type;
                    c.stress = stress;
                    c.star = !tier.empty() && tier[0] == '*';
                    c.marks = (c.star ? tier.substr(1) : tier) + restriction;
                    if ((type == 7 || type == 8) && !remark.empty()) c.remark = remark;
                    Fit fit = Evaluate(facts, c);
                    if (!fit.valid) continue;
                    if (fit.score == facts.forms.size() && fit.overgenerated == 0) {
                        best = std::move(fit);
                        return true;
                    }
                    if (!best.valid || Better(fit, best)) best = std::move(fit);
                }
            }
        }
        // A candidate of this tier that gives back every form ends the
        // search: the one that adds the fewest forms the source lacks.
        return best.valid && best.score == facts.forms.size();
    };
    for (const std::string& tier : tiers) {
        if (tryAll(tier, types)) return best;
    }
    if (best.score * 2 < facts.forms.size()) tryAll(std::string(), otherTypes);
    return best;
}

// The types of `all` that are not in `first`.
std::vector<int> Others(const std::vector<int>& first, std::initializer_list<int> all) {
    std::vector<int> out;
    for (int t : all) {
        if (std::find(first.begin(), first.end(), t) == first.end()) out.push_back(t);
    }
    return out;
}

// Whether a fitted verb index gives back at least half of the verb's own
// forms (participles aside). An index of a "-ти" verb that gives back little
// more than its infinitive (выйти: present выйд-, past выш-) would mostly
// give forms that are no forms of the verb (выду, выли); whole words serve
// such a verb better.
bool IndexCarriesVerb(const Facts& f, const Fit& fit) {
    std::size_t own = 0, given = 0;
    for (std::size_t i = 0; i < f.forms.size(); ++i) {
        const std::string_view pos = PosOf(f.forms[i].tag);
        if (pos == "PRTF" || pos == "PRTS") continue;
        ++own;
        given += fit.reproduced[i];
    }
    return given * 2 >= own;
}

// ---- Lines.

// The form code of the lemma cell, for delta entries that give the lemma.
std::string LemmaCode(const Facts& f) {
    if (f.pos == "INFN") return "zi";
    if (f.pos == "ADJF") return "eim";
    return TagHas(f.lemmaTag, "plur") ? "mi" : "ei";
}

// Whether the past stem (letter y) of a verb of type 7 stands under some
// past form that the fitted index gives back. The past stem drops the
// alternating consonant (вес- -> ве-: вёл); for a verb whose past comes from
// another stem (идти: шёл) it gives nothing but false readings (the stem
// "и" would read "или" as a past tense of идти). Other stems are kept.
bool StemGivesForms(const Facts& f, const Fit& fit, std::string_view letter,
                    const std::string& stem) {
    if (fit.candidate.type != 7 || letter != "y") return true;
    for (std::size_t i = 0; i < f.forms.size(); ++i) {
        if (fit.reproduced[i] && TagHas(f.forms[i].tag, "past") && f.forms[i].text.starts_with(stem))
            return true;
    }
    return false;
}

// One alternate stem of the fitted entry, stored as an entry of its own.
struct AltStem {
    std::string letter;  // z, y, x or w
    std::string stem;
    bool rebuilt = false;  // the dictionary stem comes back from it by rule
};

// The alternate stems of the fitted entry that are written as entries of
// their own.
std::vector<AltStem> AlternateStemsOf(const Facts& f, const Fit& fit, LexemeImport& out) {
    const Candidate& c = fit.candidate;
    std::array<std::string, 6> marks;
    for (std::size_t i = 0; i < fit.entry.marks.size() && i < marks.size(); ++i) {
        marks[i] = fit.entry.marks[i];
    }
    ComputeStemVariants(fit.key, c.mark, c.type, c.stress.substr(0, 1), marks, c.remark);
    const std::array<std::string, 5> slots = stemVariants;
    ClearStemVariants();
    const std::string& stored = fit.key;
    std::vector<AltStem> alts;
    const auto differs = [&](const std::string& v) { return !v.empty() && v != stored; };
    const auto add = [&](std::string_view letter, const std::string& stem) {
        if (f.pos == "INFN" && !StemGivesForms(f, fit, letter, stem)) return;
        if (stem.size() > kMaxKey || !Carriable(stem)) {
            ++out.unrepresented["alternate stem not storable"];
            return;
        }
        if (fit.entry.marks.size() + 2 > 6) {
            ++out.unrepresented["too many marks for an alternate stem"];
            return;
        }
        // The marks as the line stores them: "*", the letter, the others.
        std::array<std::string, 6> altMarks;
        std::size_t n = 0;
        if (c.star) altMarks[n++] = "*";
        altMarks[n++] = std::string(letter);
        for (char m : c.marks) altMarks[n++] = std::string(1, m);
        const bool rebuilt =
            RebuildBaseStem(stem, c.mark, c.type, c.stress.substr(0, 1), altMarks, c.remark) == stored;
        ClearStemVariants();
        alts.push_back({std::string(letter), stem, rebuilt});
    };
    if (differs(slots[2]) && slots[2] == slots[3]) {
        add("w", slots[2]);
    } else {
        if (differs(slots[2])) add("z", slots[2]);
        if (differs(slots[3]) && slots[3] != slots[2]) add("y", slots[3]);
    }
    if (differs(slots[4]) && slots[4] != slots[2] && slots[4] != slots[3]) add("x", slots[4]);
    return alts;
}

// The lemma a delta entry of the lexeme names: the lemma, without "ся"/"сь"
// for a verb (the lemma side puts the postfix back).
std::string DeltaLemma(const Facts& f) {
    std::string lemma = f.lemmaFolded;
    if (f.pos == "INFN" && (EndsWith(lemma, W("ся")) || EndsWith(lemma, W("сь")))) {
        lemma.resize(lemma.size() - 2);
    }
    return lemma;
}

// The codes an entry's delta entries refuse, by the key of the entry.
using VetoPlan = std::map<std::string, std::set<std::string>>;

// The marks of an entry line (1251): the alternate-stem letter and "@" when
// the lemma comes from a delta entry, the candidate's marks, and "@" when
// the entry has readings refused.
std::string LineMarks(const Candidate& c, const AltStem* alt, bool vetoed) {
    std::string marks;
    if (alt != nullptr) marks = alt->letter + (alt->rebuilt ? "" : "@");
    marks += c.marks;
    if (vetoed && marks.find('@') == std::string::npos) marks += '@';
    return marks;
}

// The marks of an entry as the compiler stores them, "*" aside: a reflexive
// verb's entry gets "С" after the others.
std::size_t StoredMarkCount(const Fit& fit, const std::string& lineMarks) {
    const bool reflexive = !fit.entry.marks.empty() && fit.entry.marks.back() == W("С");
    return (fit.candidate.star ? 1 : 0) + lineMarks.size() + (reflexive ? 1 : 0);
}

std::string EntryLine(const Facts& f, const Fit& fit, const AltStem* alt, bool vetoed) {
    const Candidate& c = fit.candidate;
    std::string line = Utf8(f.lemmaSpelled) + " " + Utf8(c.mark) + " " + IndexText(c);
    const std::string marks = LineMarks(c, alt, vetoed);
    if (!marks.empty()) line += " marks=" + Utf8(marks);
    if (alt != nullptr) line += " stem=" + Utf8(alt->stem);
    if (!c.remark.empty()) line += " remark=" + Utf8(c.remark);
    return line;
}

// The delta lines that refuse `codes` for the entry stored under `key`: the
// entry's own mark, index, marks and remark, so that a refusal, which copies
// the delta entry into the current entry, changes nothing for the entry's
// next readings.
void AddVetoLines(const Facts& f, const Fit& fit, const AltStem* alt, const std::string& key,
                  const std::set<std::string>& codes, LexemeImport& out) {
    const Candidate& c = fit.candidate;
    std::string marks = LineMarks(c, alt, true);
    if (!fit.entry.marks.empty() && fit.entry.marks.back() == W("С")) marks += W("С");
    std::string head = "@delta " + Utf8(key) + " " + Utf8(c.mark) + " " + IndexText(c) +
                       " marks=" + Utf8(marks);
    if (!c.remark.empty()) head += " remark=" + Utf8(c.remark);
    head += " base=" + Utf8(DeltaLemma(f)) + " codes=";
    // A code list holds 39 characters when it has more than one code.
    std::string list;
    for (const std::string& code : codes) {
        if (!list.empty() && list.size() + 1 + code.size() > 39) {
            out.lines.push_back({head + list, false, 0, 0, true});
            list.clear();
        }
        list += (list.empty() ? "" : ";") + code;
    }
    if (!list.empty()) out.lines.push_back({head + list, false, 0, 0, true});
}

// Adds the entry and its alternate stems, with "@" and delta entries for the
// readings `vetoes` refuses. When the dictionary stem cannot be rebuilt from
// an alternate stem by rule, that entry gets "@" and a delta entry gives the
// lemma.
void AddEntries(const Facts& f, const Fit& fit, const std::vector<AltStem>& alts,
                const VetoPlan& vetoes, LexemeImport& out) {
    const auto add = [&](const AltStem* alt) {
        const std::string& key = alt != nullptr ? alt->stem : fit.key;
        const auto veto = vetoes.find(key);
        const bool vetoed = veto != vetoes.end();
        ImportLine line{EntryLine(f, fit, alt, vetoed), false, 0};
        const bool tookAt = vetoed && (alt == nullptr || alt->rebuilt) &&
                            fit.candidate.marks.find('@') == std::string::npos;
        if (tookAt) line.withoutVeto = EntryLine(f, fit, alt, false);
        out.lines.push_back(std::move(line));
        if (alt != nullptr && !alt->rebuilt) {
            out.lines.push_back({"@delta " + Utf8(alt->stem) + " " + Utf8(fit.candidate.mark) +
                                     " 0 base=" + Utf8(DeltaLemma(f)) + " codes=" + LemmaCode(f),
                                 false, 0});
        }
        if (vetoed) AddVetoLines(f, fit, alt, key, veto->second, out);
    };
    add(nullptr);
    for (const AltStem& alt : alts) {
        add(&alt);
        ++out.alternateStems;
    }
}

// Whether a form code names every case and number of one participle (zpd,
// zns, ...): refusing it would take the participle's right forms too.
bool IsParticipleCode(std::string_view code) {
    return code.size() == 3 && code[0] == 'z' && code[1] != 'd';
}

// Whether a code names the lemma cell of a noun, an adjective or a verb
// (ei, mi, eim, zi). The lemma side asks the delta entries of a stem for the
// lemma's code, for whole words as well: no refusal may name one.
bool IsLemmaCode(std::string_view code) {
    return code == "ei" || code == "mi" || code == "eim" || code == "zi";
}

// Plans the refusal of the index's extra readings (Fit::cells): each is
// refused, by its form code, at every key of the lexeme's entries that its
// form begins with, since analysis reads it under such a key. Codes that
// stand for more than one cell (a participle's) or for a lemma are not
// refused, nor readings under an entry that has no room for "@". A source
// form whose every right reading a refusal takes too is cleared in
// `reproduced` (it becomes a whole word). Returns the extra readings left.
std::size_t PlanVetoes(const Facts& f, const Fit& fit, const std::vector<AltStem>& alts,
                       VetoPlan& plan, std::vector<char>& reproduced) {
    struct KeyOf {
        const std::string& key;
        bool room;
    };
    std::vector<KeyOf> keys;
    keys.push_back({fit.key, StoredMarkCount(fit, LineMarks(fit.candidate, nullptr, true)) <= 6});
    for (const AltStem& alt : alts)
        keys.push_back({alt.stem, StoredMarkCount(fit, LineMarks(fit.candidate, &alt, true)) <= 6});
    const std::string lemmaCode = LemmaCode(f);
    const auto codeOf = [](const Cell& cell) {
        AnalysisRecord reading;
        reading.wordClass = cell.wordClass;
        reading.features = cell.features;
        return FormCode(reading);
    };

    std::size_t left = 0;
    for (const Cell& cell : fit.cells) {
        if (!cell.extra) continue;
        const std::string code = codeOf(cell);
        bool refused = false;
        if (!code.empty() && !IsLemmaCode(code) && code != lemmaCode && !IsParticipleCode(code)) {
            for (const KeyOf& k : keys) {
                if (!k.room || !cell.text.starts_with(k.key)) continue;
                plan[k.key].insert(code);
                refused = true;
            }
        }
        left += !refused;
    }
    if (plan.empty()) return left;

    // The right readings the refusals take with them.
    const auto refusedCell = [&](const Cell& cell) {
        const std::string code = codeOf(cell);
        for (const auto& [key, codes] : plan) {
            if (cell.text.starts_with(key) && codes.count(code) != 0) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < f.forms.size(); ++i) {
        if (!reproduced[i]) continue;
        bool kept = false;
        for (const Cell& cell : fit.cells) {
            if (!cell.right || cell.text != f.forms[i].text || refusedCell(cell)) continue;
            AnalysisRecord reading;
            reading.wordClass = cell.wordClass;
            reading.features = cell.features;
            if (ReadingMatchesTag(reading, f.forms[i].tag)) {
                kept = true;
                break;
            }
        }
        if (!kept) reproduced[i] = 0;
    }
    return left;
}

// How the whole-word entries of a verb name their lemma. A verb reading's
// lemma is the infinitive synthesised on the base text: "-ть" by default,
// "-ти" when the entry carries mark "И", "-чь" when its type number is 8.
struct VerbLemmaRule {
    bool known = false;      // the lemma is an infinitive in -ть, -ти or -чь
    bool reflexive = false;  // the lemma ends in "ся"/"сь"
    std::string base;        // the lemma without the postfix and the infinitive ending
    std::string mark;        // "И" for "-ти", else empty
    bool typeEight = false;  // "-чь"
};

// The rule of a lemma (code page 1251, lower case, "ё" as "е"); `known` is
// false when the lemma is no infinitive.
VerbLemmaRule VerbLemmaRuleOf(std::string_view lemma) {
    VerbLemmaRule rule;
    std::string l(lemma);
    if (EndsWith(l, W("ся")) || EndsWith(l, W("сь"))) {
        l.resize(l.size() - 2);
        rule.reflexive = true;
    }
    if (EndsWith(l, W("ти"))) rule.mark = W("И");
    else if (EndsWith(l, W("чь"))) rule.typeEight = true;
    else if (!EndsWith(l, W("ть"))) return rule;
    rule.base = l.substr(0, l.size() - 2);
    rule.known = !rule.base.empty();
    return rule;
}

// The index of the infinitive among the forms of a verb lexeme whose first
// form is another verb form; 0 when the first form is the lemma.
std::size_t InfinitiveFormOf(const Facts& f) {
    if (f.pos != "PRTF" && f.pos != "PRTS" && f.pos != "GRND" && f.pos != "VERB") return 0;
    for (std::size_t i = 1; i < f.forms.size(); ++i) {
        if (PosOf(f.forms[i].tag) == "INFN") return i;
    }
    return 0;
}

// Whole-word entries for the source forms not yet given back: one per
// distinct form text, with up to six codes. A verb form of a reflexive verb
// is stored without its postfix: analysis takes "ся"/"сь" off before it
// looks the rest up, and the reading then builds a reflexive lemma.
// The adverb of an adjective lexeme's lemma (частый: часто) when `adverbs`
// (the folded lemmas of the source's adverbs) has it; "" otherwise.
std::string AdverbOfAdjective(const Facts& f, const std::unordered_set<std::string>* adverbs) {
    if (adverbs == nullptr || f.pos != "ADJF" || f.lemmaFolded.size() < 4) return {};
    const std::string stem = f.lemmaFolded.substr(0, f.lemmaFolded.size() - 2);
    for (std::string_view ending : {W("о"), W("е")}) {
        if (adverbs->count(stem + std::string(ending))) return stem + std::string(ending);
    }
    return {};
}

// The whole-word entries of the forms no entry reproduces. With `adverb`
// (see AdverbOfAdjective), each comparative whole word (лучше, чаще) gets a
// second reading, named by the adverb: a comparative is the comparative of both.
void AddWholeWords(const Facts& f, const std::vector<char>& reproduced, LexemeImport& out,
                   const std::string& adverb) {
    const VerbLemmaRule verbRule = VerbLemmaRuleOf(f.lemmaFolded);
    struct Group {
        std::string mark;
        std::vector<std::string> codes;
        std::size_t forms = 0;
    };
    std::vector<std::pair<std::string, Group>> groups;
    const std::string_view lexemeTag = f.lemmaTag.substr(0, f.lemmaTag.find(' '));
    for (std::size_t i = 0; i < f.forms.size(); ++i) {
        if (reproduced[i]) continue;
        const SourceForm& form = f.forms[i];
        const std::string_view pos = PosOf(form.tag);
        if (pos == "PRTF" || pos == "PRTS") {
            ++out.unrepresented[UnrepresentedParticipleKind(form.tag)];
            continue;
        }
        const std::string code = FormCodeOf(form.tag);
        const std::string mark = WholeWordMark(pos, lexemeTag);
        if (mark.empty()) {
            ++out.unrepresented["no whole-word mark"];
            continue;
        }
        if (code.empty() && pos != "ADVB" && pos != "PREP" && pos != "CONJ" && pos != "PRCL" &&
            pos != "INTJ" && pos != "PRED") {
            ++out.unrepresented["no form code"];
            continue;
        }
        std::string key = form.text;
        if (IsVerbMark(mark) && verbRule.reflexive) {
            if (!EndsWith(key, W("ся")) && !EndsWith(key, W("сь"))) {
                ++out.unrepresented["reflexive verb form without its postfix"];
                continue;
            }
            key.resize(key.size() - 2);
        }
        if (!Carriable(key) || key.size() > kMaxKey) {
            ++out.unrepresented["form not storable"];
            continue;
        }
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
            return g.first == key && g.second.mark == mark;
        });
        if (it == groups.end()) {
            groups.push_back({key, Group{mark, {}, 0}});
            it = groups.end() - 1;
        }
        Group& g = it->second;
        if (code.empty() || std::find(g.codes.begin(), g.codes.end(), code) != g.codes.end()) {
            ++g.forms;
            continue;
        }
        if (g.codes.size() >= kMaxCodes) {
            ++out.unrepresented["more than six codes for one form"];
            continue;
        }
        g.codes.push_back(code);
        ++g.forms;
    }
    // A conjunction the source marks as parenthetical (однако, например) is
    // read both as a conjunction and as a parenthetical word.
    for (std::size_t k = 0, count = groups.size(); k < count; ++k) {
        if (groups[k].second.mark != W("вводн.")) continue;
        groups.push_back({groups[k].first, Group{std::string(W("союз")), groups[k].second.codes, 0}});
    }

    std::vector<std::string> comparatives;  // whole words that the adverb reads too
    // The base text: the lemma; for verbs the stem the infinitive is built
    // on, with what gives its ending. A verb form of a lexeme whose lemma is
    // no infinitive (a gerund on its own) has no lemma a verb reading can
    // build, and is left out rather than given a lemma that is no word.
    for (const auto& [text, g] : groups) {
        const bool verb = IsVerbMark(g.mark);
        if (verb && !verbRule.known) {
            out.unrepresented["verb form without a lemma rule"] += g.forms;
            continue;
        }
        const std::string& base = verb ? verbRule.base : f.lemmaFolded;
        const bool listed = !g.codes.empty();
        std::string line;
        if (verb && verbRule.typeEight) {
            // Type 8 gives "-чь"; "[" in the first mark slot keeps it a whole word.
            line = Utf8(f.lemmaFolded) + " " + Utf8(g.mark) + " 8a marks=[ stem=" + Utf8(text);
        } else {
            // A whole word that is its own lemma is written as the lemma is
            // spelled ("ё" kept), so that the lemma keeps its "ё".
            const bool ownLemma = !verb && base == text && !listed;
            line = Utf8(ownLemma ? f.lemmaSpelled : text) + " " + Utf8(g.mark) + " 0";
            if (listed) line += " marks=[" + Utf8(verb ? verbRule.mark : std::string());
        }
        // The base text of a word other than a verb is its lemma, spelled with "ё".
        if (base != text || listed) line += " base=" + Utf8(verb ? base : f.lemmaSpelled);
        if (listed) {
            // Codes of the infinitive, participles and gerunds ("z...") set the
            // class of their reading, and every later reading keeps it: they go
            // last, so that "pe2" after "zi" does not become a second infinitive.
            std::vector<std::string> ordered = g.codes;
            std::stable_partition(ordered.begin(), ordered.end(),
                                  [](const std::string& code) { return code[0] != 'z'; });
            std::string codes;
            for (const std::string& code : ordered) codes += (codes.empty() ? "" : ";") + code;
            line += " codes=" + codes;
        }
        out.lines.push_back({line, true, g.forms});
        out.formsByWholeWord += g.forms;
        ++out.wholeWords;
        const bool comparative = g.mark == W("п") &&
                                 std::find(g.codes.begin(), g.codes.end(), "s") != g.codes.end();
        if (!adverb.empty() && comparative) comparatives.push_back(text);
    }
    // The adverb's readings go after every other line of the lexeme.
    for (const std::string& text : comparatives) {
        out.lines.push_back({Utf8(text) + " " + Utf8(W("сравн.")) + " 0 base=" + Utf8(adverb), true, 0});
        ++out.wholeWords;
    }
}

// Participle entries for the participles of a verb that `reproduced` does
// not mark; marks the forms they give back.
void AddParticipleEntries(const Facts& f, std::vector<char>& reproduced, LexemeImport& out) {
    if (f.pos != "INFN") return;
    std::vector<VerbFormView> forms;
    forms.reserve(f.forms.size());
    for (const SourceForm& form : f.forms) forms.push_back({form.text, form.tag});
    const ParticipleImport added = ImportParticiples(f.lemmaFolded, forms, reproduced);
    for (std::size_t k = 0; k < added.entries.size(); ++k) {
        const ParticipleEntry& entry = added.entries[k];
        out.lines.push_back({entry.entryLine, false, entry.forms, k + 1});
        for (const std::string& line : entry.deltaLines) out.lines.push_back({line, false, 0, k + 1});
    }
    out.formsByIndex += added.forms;
    out.participleEntries += added.entries.size();
}

// Whether analysis would read a whole word of this mark behind a prefix
// (не, пре, полу before an adjective; не before an adverb; не, по before a
// comparative) and so give readings to a form of the source that is
// another word.
bool PrefixWouldMisread(const Facts& f, std::string_view mark) {
    if (f.context == nullptr) return false;
    std::vector<std::string_view> prefixes;
    if (mark == W("п")) prefixes = {W("не"), W("пре"), W("полу")};
    else if (mark == W("н")) prefixes = {W("не")};
    else if (mark == W("сравн.")) prefixes = {W("не"), W("по")};
    for (const SourceForm& form : f.forms) {
        for (std::string_view prefix : prefixes)
            if (f.context->HasForm(std::string(prefix) + form.text)) return true;
    }
    return false;
}

bool IsClosedClass(std::string_view pos) {
    return pos == "ADVB" || pos == "PREP" || pos == "CONJ" || pos == "PRCL" || pos == "INTJ" ||
           pos == "PRED" || pos == "NUMR" || pos == "NPRO";
}

// Whether a delta entry of mark `deltaMark` may serve a reading of an entry
// of mark `entryMark`: the same mark, any two verb marks (a prefix makes an
// imperfective reading perfective), or "п" for the participles of a verb.
bool DeltaServes(std::string_view deltaMark, std::string_view entryMark) {
    return SameMark(deltaMark, entryMark) || (IsVerbMark(deltaMark) && IsVerbMark(entryMark)) ||
           (deltaMark == W("п") && IsVerbMark(entryMark));
}

// Takes back the refusals (ImportLine::veto) that would reach another
// lexeme's entries, or that would reach this lexeme's entries through
// another lexeme's delta entries: the delta entries of a key serve every
// inflecting entry of the key that has "@" and a mark they serve. (Whole
// words confirm without synthesis; on the lemma side they ask for the
// lemma's code, which no refusal names.) Such refusals are dropped with the
// "@" their entry took for them. Returns the number of refusal lines dropped.
std::size_t ResolveVetoConflicts(std::vector<LexemeImport>& results) {
    struct Use {
        std::size_t lexeme = 0;
        std::string mark;  // 1251
    };
    struct Parsed {
        std::size_t lexeme = 0, line = 0;
        LexiconLine parsed;
    };
    std::unordered_map<std::string, std::vector<Use>> consulters, deltas;
    std::vector<Parsed> vetoLines;
    for (std::size_t i = 0; i < results.size(); ++i) {
        for (std::size_t j = 0; j < results[i].lines.size(); ++j) {
            const ImportLine& line = results[i].lines[j];
            if (line.text.empty()) continue;
            LexiconLine parsed;
            LexiconError error;
            if (!ParseLexiconLine(line.text, 0, parsed, error)) continue;
            const RawEntry& e = parsed.entry;
            if (parsed.kind == LexiconLineKind::Delta) {
                deltas[parsed.key].push_back({i, LexiconMarkText(e.markCode, true)});
                if (line.veto) vetoLines.push_back({i, j, std::move(parsed)});
                continue;
            }
            const bool at = std::find(e.marks.begin(), e.marks.end(), "@") != e.marks.end();
            const bool whole = e.stressCode == 0 || (!e.marks.empty() && e.marks.front() == "[");
            if (parsed.kind == LexiconLineKind::Entry && at && !whole)
                consulters[parsed.key].push_back({i, LexiconMarkText(e.markCode, false)});
        }
    }

    std::size_t dropped = 0;
    std::set<std::pair<std::size_t, std::string>> conflicted;  // (lexeme, key)
    for (const Parsed& veto : vetoLines) {
        const std::string mark = LexiconMarkText(veto.parsed.entry.markCode, true);
        bool conflict = false;
        for (const Use& use : consulters[veto.parsed.key])
            conflict = conflict || (use.lexeme != veto.lexeme && DeltaServes(mark, use.mark));
        for (const Use& use : deltas[veto.parsed.key])
            conflict = conflict || (use.lexeme != veto.lexeme && DeltaServes(use.mark, mark));
        if (conflict) conflicted.insert({veto.lexeme, veto.parsed.key});
    }
    for (const Parsed& veto : vetoLines) {
        if (conflicted.count({veto.lexeme, veto.parsed.key}) == 0) continue;
        results[veto.lexeme].lines[veto.line].text.clear();
        ++dropped;
    }
    // The entries under a conflicted key give back their "@".
    for (const auto& [lexeme, key] : conflicted) {
        for (ImportLine& line : results[lexeme].lines) {
            if (line.withoutVeto.empty()) continue;
            LexiconLine parsed;
            LexiconError error;
            if (ParseLexiconLine(line.text, 0, parsed, error) && parsed.key == key) {
                line.text = line.withoutVeto;
                line.withoutVeto.clear();
            }
        }
    }
    return dropped;
}

// Step 3 of a lexeme's import: the index, mark and restrictions that give
// back the most of its forms (nouns, adjectives, pronoun-adjectives, verbs);
// an invalid Fit when none serves.
Fit FitInflectingEntry(const Facts& f, std::string_view lexemeTag) {
    std::string restriction;
    if (TagHas(f.lemmaTag, "Pltm")) restriction += W("Ц");
    Fit fit;
    if (f.pos == "NOUN") {
        bool gen2 = false, loc2 = false;
        for (const SourceForm& form : f.forms) {
            gen2 = gen2 || TagHas(form.tag, "gen2");
            loc2 = loc2 || TagHas(form.tag, "loc2");
        }
        if (gen2) restriction += W("Р");
        if (loc2) restriction += W("П");
        // A noun the source gives no plural (Sgtm) is singular only.
        const bool plural = std::any_of(f.forms.begin(), f.forms.end(),
                                        [](const SourceForm& form) { return TagHas(form.tag, "plur"); });
        if (!plural) restriction += W("Ч");
        std::vector<std::string> marks{NounMark(lexemeTag)};
        if (TagHas(lexemeTag, "GNdr") || TagHas(lexemeTag, "Ms-f")) {
            marks = {NounMark(lexemeTag, 'f'), NounMark(lexemeTag, 'm'), NounMark(lexemeTag, 'n')};
        }
        const std::vector<int> types = NounTypes(f, marks[0]);
        fit = Search(f, marks, types, Others(types, {1, 2, 3, 4, 5, 6, 7, 8}), {"a", "b", "c", "d", "e", "f", "b'", "d'", "f'", "f''"},
                     {"", "*", "1", "2", "^", "*1", "*2"}, restriction, {});
    } else if (f.pos == "ADJF" && TagHas(lexemeTag, "Apro")) {
        // Pronoun-adjectives: a pronoun index when one gives back every form
        // (мой, наш, чей); the adjective-declined and irregular ones
        // (который, тот, весь) are whole pronoun words.
        fit = Search(f, {std::string(W("мс-п"))}, {6, 4, 1, 2}, {}, {"b", "a"}, {"", "*"},
                     restriction, {});
        if (fit.score != f.forms.size()) fit = Fit{};
    } else if (f.pos == "ADJF") {
        // No short forms or no comparative where the source gives none.
        const auto has = [&](std::string_view pos) {
            return std::any_of(f.forms.begin(), f.forms.end(),
                               [&](const SourceForm& form) { return PosOf(form.tag) == pos; });
        };
        if (!has("ADJS")) restriction += "!";
        if (!has("COMP")) restriction += "&";
        if (EndsWith(f.lemmaFolded, W("ый")) || EndsWith(f.lemmaFolded, W("ий")) ||
            EndsWith(f.lemmaFolded, W("ой"))) {
            const std::vector<int> types = AdjectiveTypes(f);
            fit = Search(f, {std::string(W("п"))}, types, Others(types, {1, 2, 3, 4, 5, 6, 7}), {"a", "b", "c", "a'", "b'", "c'", "c''"},
                         {"", "*", "1", "2", "*1", "*2"}, restriction, {});
        }
    } else if (f.pos == "INFN") {
        const std::string mark = TagHas(lexemeTag, "perf") ? std::string(W("св")) : std::string(W("нсв"));
        const std::vector<int> types = VerbTypes(f);
        // An infinitive in "-ти" comes only from an entry with mark "И".
        const std::string tiMark = VerbLemmaRuleOf(f.lemmaFolded).mark;
        const std::string verbRestriction = restriction + tiMark;
        fit = Search(f, {mark}, types, Others(types, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16}), {"a", "b", "c", "c'", "c''"}, {"", "^", "*"}, verbRestriction,
                     RemarkFor(f));
        if (!tiMark.empty() && fit.valid && !IndexCarriesVerb(f, fit)) fit = Fit{};
    }
    return fit;
}

}  // namespace

bool SourceContext::HasForm(std::string_view folded) const {
    return std::binary_search(formHashes.begin(), formHashes.end(),
                              static_cast<std::uint64_t>(std::hash<std::string_view>{}(folded)));
}

SourceContext MakeSourceContext(const OpenCorporaSource& source) {
    SourceContext context;
    for (const Lexeme& lexeme : source.lexemes) {
        if (lexeme.forms.empty()) continue;
        if (PosOf(FormTag(source, lexeme, 0)) == "ADVB") context.adverbs.insert(Fold(LemmaOf(source, lexeme)));
        for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
            const std::string text = Fold(FormText(source, lexeme, k));
            context.formHashes.push_back(std::hash<std::string_view>{}(text));
        }
    }
    std::sort(context.formHashes.begin(), context.formHashes.end());
    context.formHashes.erase(std::unique(context.formHashes.begin(), context.formHashes.end()),
                             context.formHashes.end());
    return context;
}

namespace {

LexemeImport ImportLexemeLines(const OpenCorporaSource& source, const Lexeme& lexeme,
                               const SourceContext* context) {
    LexemeImport out;
    if (lexeme.forms.empty()) return out;

    // Step 1: the facts of the lexeme.
    Facts f;
    f.lemma = LemmaOf(source, lexeme);
    f.lemmaFolded = Fold(f.lemma);
    f.lemmaSpelled = LowerKeepingYo(f.lemma);
    f.lemmaTag = FormTag(source, lexeme, 0);
    f.pos = PosOf(f.lemmaTag);
    f.context = context;
    std::vector<char> keep;
    for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
        f.forms.push_back({Fold(FormText(source, lexeme, k)), FormTag(source, lexeme, k)});
    }
    // A verb lexeme whose first form is one of its participles (the source's
    // "содержимый" for содержать) is named by its infinitive, which then
    // leads the forms as the lemma form does.
    if (const std::size_t k = InfinitiveFormOf(f); k != 0) {
        f.lemma = FormText(source, lexeme, k);
        f.lemmaFolded = Fold(f.lemma);
        f.lemmaSpelled = LowerKeepingYo(f.lemma);
        f.lemmaTag = FormTag(source, lexeme, k);
        f.pos = PosOf(f.lemmaTag);
        std::rotate(f.forms.begin(), f.forms.begin() + static_cast<std::ptrdiff_t>(k),
                    f.forms.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    }
    if (!Carriable(f.lemmaFolded) || f.lemmaFolded.size() > kMaxKey) {
        out.unrepresented["lemma not storable"] += f.forms.size();
        return out;
    }
    std::vector<char> none(f.forms.size(), 0);
    const std::string_view lexemeTag = f.lemmaTag.substr(0, f.lemmaTag.find(' '));

    const std::string adverb = AdverbOfAdjective(f, context ? &context->adverbs : nullptr);

    // An abbreviation that a prefix of the analysis would turn into a word
    // of the source (не + т: нет) is left out.
    if (TagHas(f.lemmaTag, "Abbr") && PrefixWouldMisread(f, WholeWordMark(f.pos, lexemeTag))) {
        out.unrepresented["abbreviation that a prefix would misread"] += f.forms.size();
        return out;
    }

    // Step 2: uninflected words and the closed classes are whole words.
    if (IsClosedClass(f.pos) || TagHas(f.lemmaTag, "Fixd")) {
        if (TagHas(f.lemmaTag, "Fixd")) {
            // One form for every cell: an unchanging whole word.
            const std::string mark = WholeWordMark(f.pos, lexemeTag);
            if (mark.empty()) {
                out.unrepresented["no whole-word mark"] += f.forms.size();
                return out;
            }
            std::vector<char> done(f.forms.size(), 0);
            for (std::size_t i = 0; i < f.forms.size(); ++i) done[i] = f.forms[i].text == f.lemmaFolded;
            out.lines.push_back({Utf8(f.lemmaSpelled) + " " + Utf8(mark) + " 0", true, 0});
            ++out.wholeWords;
            for (char d : done) out.formsByWholeWord += d;
            AddWholeWords(f, done, out, adverb);
        } else {
            AddWholeWords(f, none, out, adverb);
        }
        return out;
    }

    // Step 3: fit an inflecting entry.
    const Fit fit = FitInflectingEntry(f, lexemeTag);

    // Step 4: the entry, its alternate stems, and whole words for the rest.
    // An index that adds more readings the source lacks than it gives back
    // source forms serves worse than whole words.
    if (fit.valid && fit.reproduced[0] && fit.overgenerated <= fit.score) {
        const std::vector<AltStem> alts = AlternateStemsOf(f, fit, out);
        VetoPlan vetoes;
        std::vector<char> reproduced = fit.reproduced;
        out.extraReadings = PlanVetoes(f, fit, alts, vetoes, reproduced);
        AddEntries(f, fit, alts, vetoes, out);
        out.formsByIndex = static_cast<std::size_t>(std::count(reproduced.begin(), reproduced.end(), 1));
        out.fitted = out.formsByIndex == f.forms.size();
        AddParticipleEntries(f, reproduced, out);
        AddWholeWords(f, reproduced, out, adverb);
    } else {
        AddParticipleEntries(f, none, out);
        AddWholeWords(f, none, out, adverb);
    }
    return out;
}

}  // namespace

std::string_view NameKindOf(std::string_view tag) {
    const std::string_view lexemePart = tag.substr(0, tag.find(' '));
    for (std::string_view kind : {"Name", "Surn", "Patr", "Geox", "Orgn"}) {
        if (TagHas(lexemePart, kind)) return kind;
    }
    return {};
}

LexemeImport ImportLexeme(const OpenCorporaSource& source, const Lexeme& lexeme,
                          const SourceContext* context) {
    LexemeImport out = ImportLexemeLines(source, lexeme, context);
    if (lexeme.forms.empty()) return out;
    // A proper name keeps the source's mark on each of its entry lines; the
    // delta lines stay as they are (a reading a delta entry serves keeps the
    // mark of the entry it was read under). A name whose lemma the source
    // marks as an abbreviation is written in capitals (ООН, США): +Abbr.
    const std::string_view lemmaTag = FormTag(source, lexeme, 0);
    const std::string_view kind = NameKindOf(lemmaTag);
    if (kind.empty()) return out;
    const std::string field =
        " name=" + std::string(kind) + (TagHas(lemmaTag, "Abbr") ? "+Abbr" : "");
    for (ImportLine& line : out.lines) {
        if (line.text.empty() || line.text.starts_with("@delta ")) continue;
        line.text += field;
        if (!line.withoutVeto.empty()) line.withoutVeto += field;
    }
    return out;
}

std::string ImportSource(const OpenCorporaSource& original, const ImportOptions& options,
                         ImportStats& stats) {
    stats = ImportStats{};
    OpenCorporaSource split;
    const OpenCorporaSource* source = &original;
    if (options.splitLexemes) {
        split = original;
        SplitJoinedLexemes(split);
        source = &split;
    }

    const SourceContext context = MakeSourceContext(*source);

    // Step 1: every lexeme, on the worker threads (each takes every n-th).
    std::vector<const Lexeme*> chosen;
    const std::size_t every = std::max<std::size_t>(1, options.sampleEvery);
    const std::string only = LemmaMatchKey(options.onlyLemma);
    for (std::size_t i = 0; i < source->lexemes.size(); i += every) {
        const Lexeme& lexeme = source->lexemes[i];
        if (!only.empty() && (lexeme.forms.empty() || LemmaMatchKey(LemmaOf(*source, lexeme)) != only))
            continue;
        chosen.push_back(&lexeme);
    }
    const std::size_t n = chosen.size();
    std::vector<LexemeImport> results(n);
    const unsigned threads = std::max(1u, options.threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t]() {
            for (std::size_t i = t; i < n; i += threads) {
                results[i] = ImportLexeme(*source, *chosen[i], &context);
            }
        });
    }
    for (std::thread& w : workers) w.join();
    SeparateParticipleLemmas(results);
    stats.refusalsDropped = ResolveVetoConflicts(results);

    // Step 2: the size of every record; whole words that overflow a record are
    // dropped, the last ones first.
    std::unordered_map<std::string, std::size_t> recordSize;
    struct Placed {
        std::size_t lexeme, line;
        std::string key;
        std::size_t size;
    };
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < results[i].lines.size(); ++j) {
            LexiconLine parsed;
            LexiconError error;
            if (!ParseLexiconLine(results[i].lines[j].text, 0, parsed, error)) {
                ++results[i].unrepresented["line refused: " + error.message.substr(0, error.message.find(';'))];
                results[i].lines[j].text.clear();
                continue;
            }
            if (parsed.kind != LexiconLineKind::Entry) continue;  // delta records hold 4089
            const std::size_t size = EncodeEntry(parsed.entry).size();
            std::size_t& total = recordSize[parsed.key];
            total += (total == 0 ? 0 : 2) + size;
            placed.push_back({i, j, parsed.key, size});
        }
    }
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        std::size_t& total = recordSize[it->key];
        if (total <= kMaxStemPayload) continue;
        ImportLine& line = results[it->lexeme].lines[it->line];
        if (!line.wholeWord) continue;
        total -= it->size + 2;
        results[it->lexeme].unrepresented["record full"] += line.forms;
        results[it->lexeme].formsByWholeWord -= line.forms;
        line.text.clear();
    }

    // Step 3: the text and the counts.
    std::string text =
        "# Generated by lexova import from OpenCorpora 0.92 (npm az 0.2.3), CC BY-SA 3.0.\n";
    stats.lexemesIn = n;
    for (std::size_t i = 0; i < n; ++i) {
        const LexemeImport& r = results[i];
        stats.formsIn += chosen[i]->forms.size();
        bool any = false;
        for (const ImportLine& line : r.lines) {
            if (line.text.empty()) continue;
            text += line.text;
            text += '\n';
            ++stats.entries;
            any = true;
        }
        stats.lexemesOut += any;
        stats.lexemesFitted += r.fitted;
        stats.formsByIndex += r.formsByIndex;
        stats.formsByWholeWord += r.formsByWholeWord;
        stats.alternateStemEntries += r.alternateStems;
        stats.participleEntries += r.participleEntries;
        stats.wholeWordEntries += r.wholeWords;
        stats.extraReadings += r.extraReadings;
        for (const auto& [kind, count] : r.unrepresented) stats.unrepresented[kind] += count;
    }
    return text;
}

std::string FormatImportStats(const ImportStats& s) {
    std::ostringstream out;
    out << "lexemes in: " << s.lexemesIn << "\n"
        << "lexemes out: " << s.lexemesOut << "\n"
        << "lexemes fitted by an index: " << s.lexemesFitted << "\n"
        << "forms in: " << s.formsIn << "\n"
        << "forms by index: " << s.formsByIndex << "\n"
        << "forms by whole-word entries: " << s.formsByWholeWord << "\n"
        << "entries: " << s.entries << "\n"
        << "alternate-stem entries: " << s.alternateStemEntries << "\n"
        << "participle entries: " << s.participleEntries << "\n"
        << "whole-word entries: " << s.wholeWordEntries << "\n"
        << "readings the source lacks: " << s.extraReadings << "\n"
        << "refusals taken back: " << s.refusalsDropped << "\n";
    std::size_t total = 0;
    for (const auto& [kind, count] : s.unrepresented) total += count;
    out << "forms not represented: " << total << "\n";
    for (const auto& [kind, count] : s.unrepresented) out << "  " << kind << ": " << count << "\n";
    return out.str();
}

}  // namespace lexova::importer
