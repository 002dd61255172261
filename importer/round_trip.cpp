/*
 * Runs the round trip of a loaded dictionary: a FormSupply yields expected lexemes, either
 * OpenCorpora forms with their tags or the paradigm cells of a parsed lexicon. Each lexeme's
 * distinct texts are analysed, and a form is found when some reading has a matching lemma and fits
 * the form. Source forms are fitted by tag mapping and cells by comparing feature bytes.
 * RunRoundTrip splits the lexemes into blocks on threads, each thread tallying into its own
 * report, and merges the tallies once all blocks are done. Misses go to an optional sink, and
 * helpers name groups, print the recall table and parse group minimums.
 */
#include "importer/round_trip.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>

#include "analysis/analyse_word.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry.h"
#include "grammar_text/wording.h"
#include "importer/blocks_on_threads.h"
#include "importer/opencorpora_reader.h"
#include "importer/tag_mapping.h"
#include "lexicon/lexicon.h"
#include "synthesis/lemma.h"
#include "synthesis/paradigm.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova::importer {

namespace {

using namespace lexova::features;

// Capacity handed to AnalyseWord for every analysed word; the next constant is the capacity of
// each of the stem and ending buffers BuildLemma fills.
constexpr std::size_t kWordCapacity = 255;
constexpr std::size_t kLemmaPartCapacity = 255;

// Indexed by the numeric value of RecallGroup, so the order must follow the enum: RecallGroupName,
// GroupsNamed and PrintRecallTable all index by that value, and the table also relies on the three
// adjective groups sitting at indices 1 to Comparative.
constexpr const char* kGroupNames[kRecallGroupCount] = {
    "nouns", "adj-full", "adj-short", "comparatives", "verbs",
    "infinitives", "gerunds", "participles", "adverbs", "closed",
};

// The part of speech is the first grammeme, the text before the first comma or space: "NOUN,anim
// masc sing" gives "NOUN", and a tag with neither separator is returned whole.
std::string_view FirstGrammeme(std::string_view tag) {
    const std::size_t end = tag.find_first_of(", ");
    return end == std::string_view::npos ? tag : tag.substr(0, end);
}

// ---- Comparing a reading with a paradigm cell

// Whether a reading's byte stands for the cell's: the same value, or either
// side has none (unset), or the reading holds "unchanging".
bool SameByte(std::uint8_t reading, std::uint8_t cell) {
    // Only the reading side is checked for kUnchanging, so an unchanging reading fits any cell
    // value, while an unchanging cell needs an equal or unset reading.
    return reading == cell || reading == kUnsetFeature || cell == kUnsetFeature ||
           reading == kUnchanging;
}

// Reflexive bytes: unset counts as "not reflexive".
bool SameReflexive(std::uint8_t reading, std::uint8_t cell) {
    // Only the value 1 counts as reflexive, so a reading of 0 and a cell left unset match, while 1
    // against anything else does not.
    return (reading == 1) == (cell == 1);
}

// Adjective-like bytes from `at` on: form, case, number, gender, animacy.
// Case and animacy belong to the full form; the animacy only tells the two
// shapes of the accusative apart; the gender shows in the singular.
bool SameAdjectiveLike(const std::array<std::uint8_t, 9>& r, const std::array<std::uint8_t, 9>& c,
                       std::size_t at) {
    // Bytes are read at offsets from `at`: form, then case (+1), number (+2), gender (+3), animacy
    // (+4). A comparative cell stops after the form, and a short cell skips case and animacy. For
    // example, a full singular accusative cell checks all five bytes, while a full plural
    // nominative checks form, case and number.
    const std::uint8_t form = c[at];
    if (!SameByte(r[at], form)) return false;
    if (form == kComparativeForm) return true;
    if (form == kFull) {
        if (!SameByte(r[at + 1], c[at + 1])) return false;
        if (c[at + 1] == kAccusative && !SameByte(r[at + 4], c[at + 4])) return false;
    }
    if (!SameByte(r[at + 2], c[at + 2])) return false;
    if (c[at + 2] == kSingular && !SameByte(r[at + 3], c[at + 3])) return false;
    return true;
}

// Byte positions differ by class, so each case below reads its own layout of `features`; the
// checks are relaxed only through SameByte's unset and unchanging rules.
bool SameAsCell(const AnalysisRecord& reading, const ExpectedForm& cell) {
    // A cell without a class (a whole word with a code list) leaves it to the lemma.
    if (cell.wordClass == kUnsetFeature) return true;
    // Comparatives without inflection are read as adverbs.
    if (cell.wordClass == Comparative) return reading.wordClass == Comparative || reading.wordClass == Adverb;
    // Outside the two relaxed cases above, the classes must be equal before any feature is
    // compared.
    if (reading.wordClass != cell.wordClass) return false;
    const auto& r = reading.features;
    const auto& c = cell.features;
    switch (cell.wordClass) {
        case Noun:
            // Nouns compare their first four bytes and nothing else.
            return SameByte(r[0], c[0]) && SameByte(r[1], c[1]) && SameByte(r[2], c[2]) &&
                   SameByte(r[3], c[3]);
        case Verb: {
            if (!SameByte(r[0], c[0]) || !SameByte(r[1], c[1]) || !SameReflexive(r[3], c[3]))
                return false;
            // Bytes 0 and 1 and the reflexive byte 3 must agree for any verb; an imperative cell
            // then compares only byte 5, skipping byte 4.
            if (c[0] == kImperative) return SameByte(r[5], c[5]);
            if (!SameByte(r[4], c[4])) return false;
            // Person in the non-past, gender in the past singular.
            if (c[4] != kPast || c[1] == kSingular) return SameByte(r[5], c[5]);
            // Past plural: byte 5 is not compared.
            return true;
        }
        case Infinitive:
            // Infinitive cells compare only the reflexive byte.
            return SameReflexive(r[3], c[3]);
        case Adjective:
        case Pronoun:
        case Numeral:
        case AdjectivalNumeral:
            return SameAdjectiveLike(r, c, 0);
        case Participle:
            // Participles keep the reflexive byte at 8 and their adjective-like bytes from offset
            // 3; gerund-kind cells are settled by bytes 0, 1 and 8 alone.
            if (!SameByte(r[0], c[0]) || !SameByte(r[1], c[1]) || !SameReflexive(r[8], c[8]))
                return false;
            if (c[0] == kGerundKind) return true;
            return SameByte(r[2], c[2]) && SameAdjectiveLike(r, c, 3);
        default:
            // Any other class fits on the class check alone.
            return true;
    }
}

// ---- The forms of the source

class SourceSupply final : public FormSupply {
public:
    // Keeps a reference, so the source must outlive the supply and every Lexeme call made on it.
    explicit SourceSupply(const OpenCorporaSource& source) : source_(source) {}

    std::size_t LexemeCount() const override { return source_.lexemes.size(); }

    // `out` is reused between calls, so every field is reset here. Source forms are not cells, so
    // ReadingFitsForm matches them by tag, and their group comes from the tag's first grammeme.
    void Lexeme(std::size_t index, ExpectedLexeme& out) const override {
        const importer::Lexeme& lexeme = source_.lexemes[index];
        out.lemma = LemmaOf(source_, lexeme);
        out.anyLemma = false;
        out.skipped = false;
        out.forms.resize(lexeme.forms.size());
        for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
            ExpectedForm& form = out.forms[k];
            form.text = FormText(source_, lexeme, k);
            form.tag = FormTag(source_, lexeme, k);
            form.isCell = false;
            form.group = GroupOfTag(form.tag);
        }
    }

private:
    const OpenCorporaSource& source_;
};

// ---- The forms of a lexicon

bool IsAlternateStemMark(const std::string& mark) {
    // An entry carrying any of these marks ahead of "(" is skipped as a whole by LexiconSupply.
    return mark == "z" || mark == "y" || mark == "x" || mark == "w";
}

// The group of a whole-word entry, from its mark.
RecallGroup GroupOfMark(const std::string& mark) {
    // The adverb, comparative and adjective marks are tested before the noun marks; any mark none
    // of them recognises falls to Closed.
    if (mark == W("н")) return RecallGroup::Adverb;
    if (mark == W("сравн.")) return RecallGroup::Comparative;
    if (mark == W("п")) return RecallGroup::AdjectiveFull;
    if (IsNounMark(mark)) return RecallGroup::Noun;
    return RecallGroup::Closed;
}

// The word class a whole word of this mark is read as (the analysis's
// table); unset when the mark names none.
std::uint8_t ClassOfMark(const std::string& mark) {
    // Starts unset, so unless WordClassOfMark sets it the cell keeps kUnsetFeature, which
    // SameAsCell treats as leaving the match to the lemma.
    std::uint8_t wordClass = kUnsetFeature;
    WordClassOfMark(mark, wordClass);
    return wordClass;
}

// Owns the entry lines; each Lexeme call rebuilds that entry's paradigm, so calls on different
// indices share no state.
class LexiconSupply final : public FormSupply {
public:
    explicit LexiconSupply(std::vector<LexiconLine> entries) : entries_(std::move(entries)) {}

    std::size_t LexemeCount() const override { return entries_.size(); }

    void Lexeme(std::size_t index, ExpectedLexeme& out) const override {
        const LexiconLine& line = entries_[index];
        out.lemma = line.lemma;
        out.anyLemma = false;
        out.forms.clear();
        out.skipped = false;
        // Only the marks before the first "(" are scanned; one alternate stem mark there skips the
        // whole entry.
        for (const std::string& mark : line.entry.marks) {
            if (mark == "(") break;
            if (IsAlternateStemMark(mark)) {
                out.skipped = true;
                return;
            }
        }

        const Paradigm paradigm = BuildParadigm(line.entry, line.key);
        if (paradigm.paradigmClass == 0) {
            // A whole word: its key, under the lemma its base text names.
            const std::string mark = LexiconMarkText(line.entry.markCode, false);
            // Whole-word entries with a verb mark are skipped rather than checked.
            if (IsVerbMark(mark)) {
                out.skipped = true;
                return;
            }
            // A code list gives the readings their class and features; without
            // one the mark gives the class.
            bool hasCodes = false;
            // Any lemma is accepted until a non-empty base text tag names one; if several do, the
            // last wins.
            out.anyLemma = true;
            for (const RawTag& tag : line.entry.tags) {
                if (tag.tag == entry_tag::kBaseText && !tag.value.empty()) {
                    out.lemma = tag.value;
                    out.anyLemma = false;
                }
                if (tag.tag == entry_tag::kCodeList && !tag.value.empty()) hasCodes = true;
            }
            ExpectedForm form;
            form.text = line.lemma;
            form.tag = "Whole";
            form.isCell = true;
            // With a code list the class is left unset, so any reading's class fits and only the
            // lemma decides.
            form.wordClass = hasCodes ? kUnsetFeature : ClassOfMark(mark);
            form.group = GroupOfMark(mark);
            out.forms.push_back(std::move(form));
            return;
        }

        // Each cell contributes up to two forms, the main and the alternative; one with empty text
        // or a nonzero error is dropped, so a cell whose alternative has an error adds just its
        // main form.
        for (const ParadigmForm& cell : paradigm.forms) {
            auto add = [&](const std::string& text, std::int32_t error) {
                if (text.empty() || error != 0) return;
                ExpectedForm form;
                form.text = text;
                form.tag = cell.label;
                form.isCell = true;
                form.wordClass = cell.wordClass;
                form.features = cell.features;
                form.group = GroupOfCell(cell.wordClass, cell.features);
                out.forms.push_back(std::move(form));
            };
            add(cell.form, cell.error);
            add(cell.altForm, cell.altError);
        }
    }

private:
    std::vector<LexiconLine> entries_;
};

// ---- Checking one lexeme

struct Reading {
    const AnalysisRecord* record = nullptr;
    std::string lemma;
};

struct LexemeOutcome {
    std::array<RecallCount, kRecallGroupCount> groups{};
    std::size_t forms = 0;
    std::size_t found = 0;
    std::vector<RoundTripMiss> misses;
};

// Form indices are stably sorted by text, so forms sharing a text are adjacent, keep their own
// order and are analysed once. For forms ["b", "a", "b"] the order is [1, 0, 2], giving the runs
// "a" and then "b" with forms 0 and 2. Every form is counted in its own group. With `describe`,
// each miss lists the distinct readings the analyser gave, and the misses are finally put back in
// the lexeme's form order.
void CheckLexeme(const ExpectedLexeme& lexeme, bool describe, LexemeOutcome& outcome) {
    // Forms of one text are analysed once.
    std::vector<std::size_t> order(lexeme.forms.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return lexeme.forms[a].text < lexeme.forms[b].text;
    });

    std::vector<Reading> readings;
    std::vector<std::size_t> missForm;  // the form index of each miss
    std::string stemPart;
    std::string endingPart;
    std::size_t at = 0;
    // Each pass handles one run of equal texts, [at, end), over the sorted order.
    while (at < order.size()) {
        const std::string& text = lexeme.forms[order[at]].text;
        std::size_t end = at + 1;
        while (end < order.size() && lexeme.forms[order[end]].text == text) ++end;

        // Analysis and the lemma of every reading.
        std::string word = WordForAnalysis(text);
        AnalysisRecord* head = nullptr;
        // AnalyseWord links its records from `head`; `readings` points into that list, so it is
        // released only after every form of the run has been checked.
        AnalyseWord(word, kWordCapacity, head);
        readings.clear();
        for (const AnalysisRecord* record = head; record; record = record->next) {
            // The stem and ending buffers are reused for every record, and the lemma is their
            // concatenation.
            BuildLemma(*record, stemPart, kLemmaPartCapacity, endingPart, kLemmaPartCapacity,
                       false);
            readings.push_back({record, stemPart + endingPart});
        }

        // Each form of this text needs a reading with its lemma and features.
        for (std::size_t k = at; k < end; ++k) {
            const ExpectedForm& form = lexeme.forms[order[k]];
            bool found = false;
            for (const Reading& reading : readings) {
                if ((lexeme.anyLemma || LemmaMatches(reading.lemma, lexeme.lemma)) &&
                    ReadingFitsForm(*reading.record, form)) {
                    found = true;
                    break;
                }
            }
            // The form counts towards its group whether or not it is found, so `found` never
            // exceeds `forms`.
            RecallCount& count = outcome.groups[static_cast<std::size_t>(form.group)];
            ++count.forms;
            ++outcome.forms;
            if (found) {
                ++count.found;
                ++outcome.found;
                continue;
            }
            // Without a sink no miss text is built, which spares the English wording of every
            // reading.
            if (!describe) continue;
            RoundTripMiss miss;
            miss.form = form.text;
            miss.lemma = lexeme.lemma;
            miss.tag = form.tag;
            // Records that word the same, the same lemma and English features, appear once in the
            // miss's list of readings.
            std::vector<std::string> seen;
            for (const Reading& reading : readings) {
                std::string text = reading.lemma + " [" + WordFeaturesEnglish(*reading.record) + "]";
                if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
                if (!miss.read.empty()) miss.read += "; ";
                miss.read += text;
                seen.push_back(std::move(text));
            }
            outcome.misses.push_back(std::move(miss));
            // Kept parallel to outcome.misses, so the m-th miss belongs to form missForm[m].
            missForm.push_back(order[k]);
        }
        ReleaseAnalysisList(head);
        at = end;
    }

    // Misses in the lexeme's form order.
    std::vector<std::size_t> byForm(outcome.misses.size());
    for (std::size_t m = 0; m < byForm.size(); ++m) byForm[m] = m;
    std::sort(byForm.begin(), byForm.end(),
              [&](std::size_t a, std::size_t b) { return missForm[a] < missForm[b]; });
    std::vector<RoundTripMiss> inOrder;
    inOrder.reserve(byForm.size());
    for (std::size_t m : byForm) inOrder.push_back(std::move(outcome.misses[m]));
    outcome.misses = std::move(inOrder);
}

}  // namespace

// The same steps, lowering, then "ё" to "е", then LongAnsiToAsc, are applied to every form, so
// texts that differ only in those respects reach the analyser as the same word.
std::string WordForAnalysis(std::string_view form) {
    std::string word(form);
    LowerRussian(word);
    for (char& c : word)
        if (c == Ch("ё")) c = Ch("е");
    LongAnsiToAsc(word);
    return word;
}

const char* RecallGroupName(RecallGroup group) {
    const auto index = static_cast<std::size_t>(group);
    // Any value outside the table is named "closed".
    return index < kRecallGroupCount ? kGroupNames[index] : "closed";
}

// "all" gives every group and "adjectives" the three adjective groups; any other name must equal
// exactly one group name. `groups` is cleared first and stays empty when false is returned.
bool GroupsNamed(std::string_view name, std::vector<RecallGroup>& groups) {
    groups.clear();
    if (name == "all") {
        for (std::size_t g = 0; g < kRecallGroupCount; ++g)
            groups.push_back(static_cast<RecallGroup>(g));
        return true;
    }
    if (name == "adjectives") {
        groups = {RecallGroup::AdjectiveFull, RecallGroup::AdjectiveShort,
                  RecallGroup::Comparative};
        return true;
    }
    for (std::size_t g = 0; g < kRecallGroupCount; ++g) {
        if (name == kGroupNames[g]) {
            groups.push_back(static_cast<RecallGroup>(g));
            return true;
        }
    }
    return false;
}

// "PRTF" and "PRTS" both map to Participle; a part of speech not listed, such as "PREP", falls to
// Closed.
RecallGroup GroupOfTag(std::string_view tag) {
    const std::string_view pos = FirstGrammeme(tag);
    if (pos == "NOUN") return RecallGroup::Noun;
    if (pos == "ADJF") return RecallGroup::AdjectiveFull;
    if (pos == "ADJS") return RecallGroup::AdjectiveShort;
    if (pos == "COMP") return RecallGroup::Comparative;
    if (pos == "VERB") return RecallGroup::FiniteVerb;
    if (pos == "INFN") return RecallGroup::Infinitive;
    if (pos == "GRND") return RecallGroup::Gerund;
    if (pos == "PRTF" || pos == "PRTS") return RecallGroup::Participle;
    if (pos == "ADVB") return RecallGroup::Adverb;
    return RecallGroup::Closed;
}

// Adjectives are split by byte 0 into short, comparative and full forms, and participles by byte 0
// into gerunds and the rest.
RecallGroup GroupOfCell(std::uint8_t wordClass, const std::array<std::uint8_t, 9>& features) {
    switch (wordClass) {
        case Noun:
            return RecallGroup::Noun;
        case Adjective:
            if (features[0] == kShort) return RecallGroup::AdjectiveShort;
            if (features[0] == kComparativeForm) return RecallGroup::Comparative;
            return RecallGroup::AdjectiveFull;
        case Comparative:
            return RecallGroup::Comparative;
        case Verb:
            return RecallGroup::FiniteVerb;
        case Infinitive:
            return RecallGroup::Infinitive;
        case Participle:
            return features[0] == kGerundKind ? RecallGroup::Gerund : RecallGroup::Participle;
        case Adverb:
            return RecallGroup::Adverb;
        default:
            return RecallGroup::Closed;
    }
}

std::unique_ptr<FormSupply> SourceFormSupply(const OpenCorporaSource& source) {
    return std::make_unique<SourceSupply>(source);
}

// On a parse failure every error becomes a "line N: message" line, with a general message when the
// parser reported none. Only Entry lines are kept for checking.
std::unique_ptr<FormSupply> LexiconFormSupply(std::string_view lexiconUtf8, std::string& error) {
    std::vector<LexiconLine> lines;
    std::vector<LexiconError> errors;
    if (!ParseLexicon(lexiconUtf8, lines, errors)) {
        error.clear();
        for (const LexiconError& e : errors) {
            if (!error.empty()) error += "\n";
            error += "line " + std::to_string(e.lineNumber) + ": " + e.message;
        }
        if (error.empty()) error = "the lexicon does not parse";
        return nullptr;
    }
    std::vector<LexiconLine> entries;
    for (LexiconLine& line : lines)
        if (line.kind == LexiconLineKind::Entry) entries.push_back(std::move(line));
    return std::make_unique<LexiconSupply>(std::move(entries));
}

bool ReadingFitsForm(const AnalysisRecord& reading, const ExpectedForm& form) {
    // Lexicon cells are compared byte by byte and source forms through their tag.
    return form.isCell ? SameAsCell(reading, form) : ReadingMatchesTag(reading, form.tag);
}

// Groups are added as listed, so a group named twice counts twice.
RecallCount RoundTripReport::Sum(const std::vector<RecallGroup>& members) const {
    RecallCount sum;
    for (RecallGroup g : members) {
        sum.forms += groups[static_cast<std::size_t>(g)].forms;
        sum.found += groups[static_cast<std::size_t>(g)].found;
    }
    return sum;
}

RecallCount RoundTripReport::Total() const {
    RecallCount sum;
    for (const RecallCount& count : groups) {
        sum.forms += count.forms;
        sum.found += count.found;
    }
    return sum;
}

double RecallPercent(const RecallCount& count) {
    // An empty count reads as 100 percent; otherwise it is found over forms, so 3 found of 4 forms
    // gives 75.
    if (count.forms == 0) return 100.0;
    return 100.0 * static_cast<double>(count.found) / static_cast<double>(count.forms);
}

bool RunRoundTrip(const FormSupply& supply, const RoundTripOptions& options, const MissSink& sink,
                  RoundTripReport& report, std::string& error) {
    // The report is reset first, so after a false return it holds zeros.
    report = RoundTripReport{};
    const std::shared_ptr<const DictionaryImages> image = CurrentDictionary();
    if (!image) {
        error = "no dictionary is loaded";
        return false;
    }
    // The block size is at least 1, which keeps the ceiling division defined: 2500 lexemes at 1024
    // per block give 3 blocks, the last holding 452.
    const std::size_t perBlock = std::max<std::size_t>(1, options.lexemesPerBlock);
    const std::size_t lexemeCount = supply.LexemeCount();
    const std::size_t blockCount = (lexemeCount + perBlock - 1) / perBlock;
    const unsigned threads = ThreadsFor(options.jobs, blockCount);
    // One tally per thread, indexed by the thread number `work` receives, so threads never write
    // the same counts.
    std::vector<RoundTripReport> tallies(threads);

    const bool describe = static_cast<bool>(sink);
    using BlockMisses = std::vector<std::vector<RoundTripMiss>>;
    auto work = [&](std::size_t block, unsigned thread) {
        RoundTripReport& tally = tallies[thread];
        ExpectedLexeme lexeme;
        LexemeOutcome outcome;
        BlockMisses blockMisses;
        const std::size_t last = std::min(lexemeCount, (block + 1) * perBlock);
        for (std::size_t i = block * perBlock; i < last; ++i) {
            // `lexeme` and `outcome` live for the whole block and are refilled per lexeme; the
            // outcome is reset explicitly, while Lexeme itself resets every field of `lexeme`.
            supply.Lexeme(i, lexeme);
            if (lexeme.skipped) {
                ++tally.lexemesSkipped;
                continue;
            }
            outcome = LexemeOutcome{};
            CheckLexeme(lexeme, describe, outcome);
            for (std::size_t g = 0; g < kRecallGroupCount; ++g) {
                tally.groups[g].forms += outcome.groups[g].forms;
                tally.groups[g].found += outcome.groups[g].found;
            }
            // A lexeme yielding no forms is counted neither as checked nor as skipped.
            if (outcome.forms == 0) continue;
            ++tally.lexemes;
            if (outcome.found == outcome.forms) ++tally.lexemesComplete;
            // Touched means at least one form was found, so complete lexemes are also touched.
            if (outcome.found > 0) ++tally.lexemesTouched;
            if (describe && !outcome.misses.empty()) blockMisses.push_back(std::move(outcome.misses));
        }
        return blockMisses;
    };
    // The misses go to the sink in block order.
    auto handOver = [&](BlockMisses&& blockMisses) {
        for (const auto& misses : blockMisses) sink(misses);
    };
    RunBlocksOnThreads<BlockMisses>(image, blockCount, threads, work, handOver);

    // Merging happens after RunBlocksOnThreads returns, once no thread still writes its tally.
    for (const RoundTripReport& tally : tallies) {
        for (std::size_t g = 0; g < kRecallGroupCount; ++g) {
            report.groups[g].forms += tally.groups[g].forms;
            report.groups[g].found += tally.groups[g].found;
        }
        report.lexemes += tally.lexemes;
        report.lexemesComplete += tally.lexemesComplete;
        report.lexemesTouched += tally.lexemesTouched;
        report.lexemesSkipped += tally.lexemesSkipped;
    }
    return true;
}

void PrintRecallTable(const RoundTripReport& report, std::ostream& out) {
    // A group without forms prints "-" in place of a percentage; each row is formatted into a
    // 128-byte buffer, which snprintf truncates if a name runs longer.
    auto row = [&](const std::string& name, const RecallCount& count) {
        char line[128];
        if (count.forms == 0)
            std::snprintf(line, sizeof line, "%-16s %10llu %10llu %9s\n", name.c_str(), 0ULL,
                          0ULL, "-");
        else
            std::snprintf(line, sizeof line, "%-16s %10llu %10llu %8.2f%%\n", name.c_str(),
                          static_cast<unsigned long long>(count.forms),
                          static_cast<unsigned long long>(count.found), RecallPercent(count));
        out << line;
    };
    char header[128];
    std::snprintf(header, sizeof header, "%-16s %10s %10s %9s\n", "group", "forms", "found",
                  "recall");
    out << header;
    std::vector<RecallGroup> members;
    // Rows go: nouns, the adjectives subtotal, every other group with the adjective ones indented
    // beneath it, then the total.
    row(kGroupNames[0], report.groups[0]);
    GroupsNamed("adjectives", members);
    row("adjectives", report.Sum(members));
    for (std::size_t g = 1; g < kRecallGroupCount; ++g) {
        // Indices 1 to Comparative are the three adjective groups, following the enum order
        // kGroupNames mirrors.
        const bool adjective = g <= static_cast<std::size_t>(RecallGroup::Comparative);
        row(std::string(adjective ? "  " : "") + kGroupNames[g], report.groups[g]);
    }
    row("all", report.Total());
    out << "lexemes: " << report.lexemes << " checked, " << report.lexemesComplete
        << " with every form found, " << report.lexemesTouched << " with at least one";
    if (report.lexemesSkipped > 0) out << "; " << report.lexemesSkipped << " entries not checked";
    out << "\n";
}

// Splits at the first "=": "verbs=97.5" gives the verbs group and 97.5. The number must fill the
// rest in fixed notation, with no exponent, and lie from 0 to 100 inclusive. A bad group leaves
// minimum.groups empty, while a bad number leaves it already filled and the name and percent
// untouched.
bool ParseRecallMinimum(std::string_view text, RecallMinimum& minimum, std::string& error) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        error = "'" + std::string(text) + "' is not GROUP=PERCENT";
        return false;
    }
    const std::string_view name = text.substr(0, equals);
    const std::string_view number = text.substr(equals + 1);
    if (!GroupsNamed(name, minimum.groups)) {
        std::string known;
        // Lists the single group names, then the two combined names GroupsNamed also accepts.
        for (const char* groupName : kGroupNames) known += std::string(groupName) + ", ";
        error = "unknown group '" + std::string(name) + "' (groups: " + known +
                "adjectives, all)";
        return false;
    }
    double percent = 0;
    const auto [end, problem] =
        std::from_chars(number.data(), number.data() + number.size(), percent,
                        std::chars_format::fixed);
    if (number.empty() || problem != std::errc() || end != number.data() + number.size() ||
        percent < 0 || percent > 100) {
        error = "the minimum of '" + std::string(name) +
                "' must be a percentage from 0 to 100, not '" + std::string(number) + "'";
        return false;
    }
    minimum.name = std::string(name);
    minimum.percent = percent;
    return true;
}

}  // namespace lexova::importer
