/*
 * Measures how far the analyser's readings of each word form are borne out by an OpenCorpora
 * source, and prints the result. BuildFormIndex folds every form and lemma of the source and sorts
 * the forms so that equal texts lie together. RunPrecisionCheck splits the distinct texts into
 * blocks and checks the blocks on threads. Each text is analysed, and its distinct readings are
 * counted as source readings, as accepted by one of the AcceptedRules, or as extra under a kind
 * from ExtraKindOf. The blocks are merged in order into a PrecisionReport, and
 * PrintPrecisionReport lays it out as a table; a dictionary must be loaded first.
 */
#include "importer/precision.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string_view>
#include <unordered_set>

#include "analysis/analyse_word.h"
#include "word/describe_word.h"
#include "dictionary/dictionary.h"
#include "grammar_text/wording.h"
#include "importer/blocks_on_threads.h"
#include "importer/lexeme_show.h"
#include "importer/opencorpora_reader.h"
#include "importer/tag_mapping.h"
#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova::importer {

namespace {

using namespace lexova::features;

// The capacity handed to AnalyseWord along with each word.
constexpr std::size_t kWordCapacity = 255;

// ---- The source's forms, grouped by their text

// One form of a lexeme: its folded text in the arena, and where it comes from.
struct FormItem {
    // The offset and length locate the text in the arena, so each item stays small and holds no
    // string of its own.
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    // The index into source.lexemes.
    std::uint32_t lexeme = 0;
    // The index of the form within its lexeme's forms.
    std::uint16_t form = 0;
};

// Equal texts form runs in items: run t covers items[starts[t]] up to, but not including,
// items[starts[t + 1]].
struct FormIndex {
    std::string arena;             // the folded texts, one after another
    std::vector<FormItem> items;   // sorted by text, then lexeme and form
    std::vector<std::size_t> starts;  // first item of each distinct text, plus the end
    // Indexed by lexeme number; a lexeme with no forms keeps an empty key.
    std::vector<std::string> lemmaKeys;  // the folded lemma of each lexeme
    std::unordered_set<std::string> lemmas;   // every folded lemma
    std::unordered_set<std::string> adverbs;  // the folded lemmas of the adverbs

    // Returns a view into the arena, so it is read only after the build has finished appending and
    // only while the index lives.
    std::string_view Text(const FormItem& item) const {
        return std::string_view(arena).substr(item.offset, item.length);
    }
};

// Each lexeme is folded with LemmaMatchKey, so lemma and form texts compare in the same folded
// spelling. A lexeme counts as an adverb when the tag of its form 0 falls in the adverb group.
void BuildFormIndex(const OpenCorporaSource& source, FormIndex& index) {
    index.lemmaKeys.resize(source.lexemes.size());
    for (std::size_t i = 0; i < source.lexemes.size(); ++i) {
        const Lexeme& lexeme = source.lexemes[i];
        // A lexeme without forms adds no key, no lemma and no items.
        if (lexeme.forms.empty()) continue;
        index.lemmaKeys[i] = LemmaMatchKey(LemmaOf(source, lexeme));
        index.lemmas.insert(index.lemmaKeys[i]);
        if (TagGroup(FormTag(source, lexeme, 0)) == PosGroup::Adverb)
            index.adverbs.insert(index.lemmaKeys[i]);
        for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
            const std::string text = LemmaMatchKey(FormText(source, lexeme, k));
            FormItem item;
            item.offset = static_cast<std::uint32_t>(index.arena.size());
            item.length = static_cast<std::uint32_t>(text.size());
            item.lexeme = static_cast<std::uint32_t>(i);
            item.form = static_cast<std::uint16_t>(k);
            index.arena += text;
            index.items.push_back(item);
        }
    }
    // Ties are broken by lexeme and form, so the items of one text keep source order; this keeps
    // SourceReadings and the matching loops repeatable from run to run.
    std::sort(index.items.begin(), index.items.end(), [&](const FormItem& a, const FormItem& b) {
        const int order = index.Text(a).compare(index.Text(b));
        if (order != 0) return order < 0;
        if (a.lexeme != b.lexeme) return a.lexeme < b.lexeme;
        return a.form < b.form;
    });
    // For example, the sorted texts "а", "а", "б" give starts {0, 2, 3}. With no items, starts is
    // just {0}, which makes zero texts.
    for (std::size_t i = 0; i < index.items.size(); ++i) {
        if (i == 0 || index.Text(index.items[i]) != index.Text(index.items[i - 1]))
            index.starts.push_back(i);
    }
    index.starts.push_back(index.items.size());
}

// ---- Kinds of readings

// What one text of the source gives and what the analyser read.
struct FormContext {
    // It holds references, so it must not outlive the source or the index.
    const OpenCorporaSource& source;
    const FormIndex& index;
    // The range [first, end) of the items that share this text.
    std::size_t first = 0, end = 0;  // its items
};

struct ReadingFacts {
    // This is not owned: it points into the analysis list that CheckText releases when it ends.
    const AnalysisRecord* record = nullptr;
    std::string lemma;     // as built
    std::string lemmaKey;  // folded
    std::string text;      // "lemma [features]"
};

// The rules are tried in order, and the first whose applies returns true claims the reading.
struct AcceptedKindRule {
    AcceptedReadingKind kind;
    bool (*applies)(const FormContext& form, const ReadingFacts& reading);
};

// A comparative read under the adverb of the adjective the source files it
// under: моложе is the comparative of молодо as much as of молодой. The
// adverb is the adjective's lemma with "о" or "е" for its ending, and the
// source must have it.
bool AdverbComparative(const FormContext& form, const ReadingFacts& reading) {
    // Only comparative and adverb readings qualify, and only under a lemma that the source files
    // as an adverb.
    const std::uint8_t wordClass = reading.record->wordClass;
    if (wordClass != Comparative && wordClass != Adverb) return false;
    if (form.index.adverbs.count(reading.lemmaKey) == 0) return false;
    const std::string& adverb = reading.lemmaKey;
    for (std::size_t i = form.first; i < form.end; ++i) {
        const FormItem& item = form.index.items[i];
        const std::string_view tag = FormTag(form.source, form.source.lexemes[item.lexeme], item.form);
        // The first grammeme of the tag, up to a comma or space, must be COMP.
        if (tag.substr(0, tag.find_first_of(", ")) != "COMP") continue;
        const std::string& adjective = form.index.lemmaKeys[item.lexeme];
        // The adverb must be exactly one letter shorter than the adjective, and all but its last
        // letter must match the adjective's start. For молодо (6) and молодой (7), the first 5
        // letters, "молод", are compared and match.
        if (adjective.size() < 3 || adverb.size() != adjective.size() - 1) continue;
        if (adverb.compare(0, adverb.size() - 1, adjective, 0, adverb.size() - 1) == 0) return true;
    }
    return false;
}

// The gerund in -я/-а of a perfective verb of the source that has the form.
bool PerfectiveGerund(const FormContext& form, const ReadingFacts& reading) {
    // The reading's lemma must be the lemma of some item with this text, and IsPerfectiveGerund
    // judges the record against that item's tag.
    for (std::size_t i = form.first; i < form.end; ++i) {
        const FormItem& item = form.index.items[i];
        if (form.index.lemmaKeys[item.lexeme] != reading.lemmaKey) continue;
        if (IsPerfectiveGerund(*reading.record,
                               FormTag(form.source, form.source.lexemes[item.lexeme], item.form)))
            return true;
    }
    return false;
}

// An adverb with не- in front of an adverb of the source (неабстрактно).
bool NegatedAdverb(const FormContext& form, const ReadingFacts& reading) {
    const std::string_view lemma = reading.lemmaKey;
    const std::string_view ne = W("не");
    // The lemma must be longer than "не" alone, and what follows "не" must be a source adverb:
    // неабстрактно needs абстрактно.
    return reading.record->wordClass == Adverb && lemma.size() > ne.size() &&
           lemma.starts_with(ne) && form.index.adverbs.count(std::string(lemma.substr(ne.size()))) != 0;
}

// Built once on first use. The position of a rule in this list is its index in
// BlockResult::acceptedKinds and its place in the report.
const std::vector<AcceptedKindRule>& AcceptedRules() {
    static const std::vector<AcceptedKindRule> rules = {
        {{"comparative of the adverb",
          "a comparative form belongs to the adjective and to its adverb alike (моложе: "
          "молодой and молодо, чаще: частый and часто); the source files it under the "
          "adjective only"},
         AdverbComparative},
        {{"gerund of a perfective verb in -я",
          "a perfective verb forms a gerund in -я/-а on its future stem (простясь, воротясь, "
          "заметя, бросясь); it is literary and frequent in older prose, and the source lists "
          "only the gerunds in -в/-вши"},
         PerfectiveGerund},
        {{"adverb with не-",
          "не- before an adverb makes an adverb (неплохо, недалеко, неабстрактно); analysis "
          "reads it before every adverb of the dictionary, and the source lists only some"},
         NegatedAdverb},
    };
    return rules;
}

// A short description of the reading's class and form.
std::string ShapeOf(const AnalysisRecord& r) {
    // Only the feature slots tested below are read; any class not listed gives "unknown class".
    const auto& f = r.features;
    switch (r.wordClass) {
        case Noun: return f[0] == kUnchanging ? "noun, unchanging" : "noun";
        case Adjective:
            if (f[0] == kShort) return "adjective, short";
            if (f[0] == kComparativeForm) return "adjective, comparative";
            if (f[0] == kUnchanging) return "adjective, unchanging";
            return "adjective, full";
        case Pronoun: return "pronoun";
        case Numeral: return "numeral";
        case AdjectivalNumeral: return "adjectival numeral";
        case Verb:
            if (f[0] == kImperative) return "verb, imperative";
            return f[4] == kPast ? "verb, past" : "verb, non-past";
        case Infinitive: return "infinitive";
        case Participle:
            if (f[0] == kGerundKind) return "gerund";
            return f[3] == kShort ? "participle, short" : "participle, full";
        case Preposition: return "preposition";
        case Conjunction: return "conjunction";
        case Adverb: return "adverb";
        case Interjection: return "interjection";
        case Particle: return "particle";
        case Parenthetical: return "parenthetical word";
        case Predicative: return "predicative";
        case Comparative: return "comparative";
        default: return "unknown class";
    }
}

// The kind of an extra reading: its shape and how its lemma stands to the
// source.
std::string ExtraKindOf(const FormContext& form, const ReadingFacts& reading) {
    // The returned string is the key of extraKinds, so each distinct wording is its own kind. The
    // cases are tried in order: no lemma, then a lemma of an item of this text, then any lemma of
    // the source, and otherwise a lemma the source lacks.
    std::string kind = ShapeOf(*reading.record) + ": ";
    if (reading.lemma.empty()) return kind + "no lemma";
    for (std::size_t i = form.first; i < form.end; ++i) {
        if (form.index.lemmaKeys[form.index.items[i].lexeme] == reading.lemmaKey)
            return kind + "a lemma of the form, features the source does not give it";
    }
    if (form.index.lemmas.count(reading.lemmaKey) != 0)
        return kind + "a lemma of the source, not of this form";
    return kind + "a lemma the source lacks";
}

// ---- Checking one block of texts

struct KindTally {
    // The count counts every reading, while examples keeps only the first ones, up to the limit.
    std::uint64_t count = 0;
    std::vector<std::string> examples;
};

// acceptedKinds must be sized to the rule count before CheckText indexes it; the worker in
// RunPrecisionCheck does this.
struct BlockResult {
    std::array<PrecisionCount, kRecallGroupCount> groups{};
    std::uint64_t forms = 0;
    std::uint64_t formsWithExtra = 0;
    std::map<std::string, KindTally> extraKinds;
    std::vector<KindTally> acceptedKinds;
    std::vector<ExtraReading> extras;  // only when there is a sink
};

void AddExample(KindTally& tally, std::string_view form, const std::string& reading,
                std::size_t limit) {
    // The count always rises, so with a limit of 0 the count still grows and no example is kept.
    ++tally.count;
    if (tally.examples.size() < limit) tally.examples.push_back(std::string(form) + ": " + reading);
}

// What the source gives the text: "lemma TAG; ...".
std::string SourceReadings(const FormContext& form) {
    // The pairs are joined with "; " in item order, which is the source order within the text.
    std::string text;
    for (std::size_t i = form.first; i < form.end; ++i) {
        const FormItem& item = form.index.items[i];
        const Lexeme& lexeme = form.source.lexemes[item.lexeme];
        if (!text.empty()) text += "; ";
        text += LemmaOf(form.source, lexeme);
        text += ' ';
        text += FormTag(form.source, lexeme, item.form);
    }
    return text;
}

// The word comes from the run's first item, since every item of the run has the same text.
void CheckText(const FormContext& form, const PrecisionOptions& options, bool describe,
               BlockResult& result) {
    const std::string_view text = form.index.Text(form.index.items[form.first]);
    std::string word = WordForAnalysis(text);
    AnalysisRecord* head = nullptr;
    // AnalyseWord fills a linked list at head. It is released at the end of this function, so no
    // record pointer may be kept past it.
    AnalyseWord(word, kWordCapacity, head);

    // The readings as the user sees them: one per distinct result string; it
    // is a source reading when any record behind it is one.
    struct Seen {
        ReadingFacts facts;
        bool source = false;
    };
    std::vector<Seen> seen;
    for (const AnalysisRecord* record = head; record; record = record->next) {
        const ReadingText described = DescribeReading(*record, false, English);
        ReadingFacts facts;
        facts.record = record;
        facts.lemma = described.lemma;
        facts.lemmaKey = LemmaMatchKey(described.lemma);
        facts.text = ResultString(described.lemma, described.features);
        bool source = false;
        // A reading comes from the source when an item of this text has the same folded lemma and
        // a tag that matches the record. The loop stops at the first such item.
        for (std::size_t i = form.first; i < form.end && !source; ++i) {
            const FormItem& item = form.index.items[i];
            source = form.index.lemmaKeys[item.lexeme] == facts.lemmaKey &&
                     ReadingMatchesTag(*record, FormTag(form.source,
                                                        form.source.lexemes[item.lexeme],
                                                        item.form));
        }
        // Readings with the same result string merge into one, and the first record stays as the
        // representative that is classed and checked by the rules. Its source flag is the OR of
        // the flags of all the records it stands for.
        auto same = std::find_if(seen.begin(), seen.end(),
                                 [&](const Seen& s) { return s.facts.text == facts.text; });
        if (same == seen.end()) {
            seen.push_back({std::move(facts), source});
        } else {
            same->source = same->source || source;
        }
    }

    ++result.forms;
    bool anyExtra = false;
    const auto& rules = AcceptedRules();
    for (const Seen& s : seen) {
        const AnalysisRecord& record = *s.facts.record;
        PrecisionCount& count =
            result.groups[static_cast<std::size_t>(GroupOfCell(record.wordClass, record.features))];
        ++count.readings;
        if (s.source) {
            ++count.source;
            continue;
        }
        // A reading that some rule accepts is counted as accepted and never as extra.
        std::size_t rule = 0;
        while (rule < rules.size() && !rules[rule].applies(form, s.facts)) ++rule;
        if (rule < rules.size()) {
            ++count.accepted;
            AddExample(result.acceptedKinds[rule], text, s.facts.text, options.examplesPerKind);
            continue;
        }
        // The readings left over are extra, tallied by kind, and are sent to the sink only when
        // one is set.
        anyExtra = true;
        const std::string kind = ExtraKindOf(form, s.facts);
        AddExample(result.extraKinds[kind], text, s.facts.text, options.examplesPerKind);
        if (describe) result.extras.push_back({std::string(text), s.facts.text, kind, SourceReadings(form)});
    }
    // This counts texts that have at least one extra reading, not the extra readings themselves.
    result.formsWithExtra += anyExtra;
    ReleaseAnalysisList(head);
}

}  // namespace

double PrecisionPercent(const PrecisionCount& count) {
    // An empty count counts as full precision. With 10 readings, 7 from the source and 1 accepted,
    // the result is 80.0.
    if (count.readings == 0) return 100.0;
    return 100.0 * static_cast<double>(count.source + count.accepted) /
           static_cast<double>(count.readings);
}

const std::vector<AcceptedReadingKind>& AcceptedReadingKinds() {
    // Taken from AcceptedRules, so the names and their order match the report's acceptedKinds.
    static const std::vector<AcceptedReadingKind> kinds = [] {
        std::vector<AcceptedReadingKind> list;
        for (const AcceptedKindRule& rule : AcceptedRules()) list.push_back(rule.kind);
        return list;
    }();
    return kinds;
}

// Adds up, field by field, the counts of the groups listed in members.
PrecisionCount PrecisionReport::Sum(const std::vector<RecallGroup>& members) const {
    PrecisionCount sum;
    for (RecallGroup g : members) {
        const PrecisionCount& c = groups[static_cast<std::size_t>(g)];
        sum.readings += c.readings;
        sum.source += c.source;
        sum.accepted += c.accepted;
    }
    return sum;
}

PrecisionCount PrecisionReport::Total() const {
    std::vector<RecallGroup> all;
    // The groups that GroupsNamed lists under "all" are summed.
    GroupsNamed("all", all);
    return Sum(all);
}

bool RunPrecisionCheck(const OpenCorporaSource& source, const PrecisionOptions& options,
                       const ExtraSink& sink, PrecisionReport& report, std::string& error) {
    // The report is reset first. The only way the function fails is when no dictionary is loaded.
    report = PrecisionReport{};
    const std::shared_ptr<const DictionaryImages> image = CurrentDictionary();
    if (!image) {
        error = "no dictionary is loaded";
        return false;
    }
    FormIndex index;
    BuildFormIndex(source, index);
    const std::size_t texts = index.starts.size() - 1;
    // The block size is at least 1, so a formsPerBlock of 0 cannot divide by zero. For example,
    // 2500 texts at 1000 per block make (2500 + 999) / 1000 = 3 blocks.
    const std::size_t perBlock = std::max<std::size_t>(1, options.formsPerBlock);
    const std::size_t blockCount = (texts + perBlock - 1) / perBlock;
    const unsigned threads = ThreadsFor(options.jobs, blockCount);
    // Extra readings are collected only when a sink is set.
    const bool describe = static_cast<bool>(sink);
    const std::size_t ruleCount = AcceptedRules().size();

    // Each block builds its own result, and the threads only read the source and the index. Block
    // b checks texts b·perBlock up to the end of its range or the last text.
    auto work = [&](std::size_t block, unsigned) {
        BlockResult result;
        result.acceptedKinds.resize(ruleCount);
        const std::size_t last = std::min(texts, (block + 1) * perBlock);
        for (std::size_t t = block * perBlock; t < last; ++t) {
            const FormContext form{source, index, index.starts[t], index.starts[t + 1]};
            CheckText(form, options, describe, result);
        }
        return result;
    };

    // Blocks come in order, so the examples are the first of each kind.
    std::map<std::string, KindTally> extraKinds;
    std::vector<KindTally> acceptedKinds(ruleCount);
    // The count is always added, and examples are moved over only until into holds
    // examplesPerKind.
    auto merge = [&](KindTally& into, KindTally& from) {
        into.count += from.count;
        for (std::string& example : from.examples) {
            if (into.examples.size() >= options.examplesPerKind) break;
            into.examples.push_back(std::move(example));
        }
    };
    // Adds up the block's counts, merges its tallies, and hands its extras to the sink one block
    // at a time.
    auto handOver = [&](BlockResult&& result) {
        for (std::size_t g = 0; g < kRecallGroupCount; ++g) {
            report.groups[g].readings += result.groups[g].readings;
            report.groups[g].source += result.groups[g].source;
            report.groups[g].accepted += result.groups[g].accepted;
        }
        report.forms += result.forms;
        report.formsWithExtra += result.formsWithExtra;
        for (auto& [name, tally] : result.extraKinds) merge(extraKinds[name], tally);
        for (std::size_t k = 0; k < ruleCount; ++k) merge(acceptedKinds[k], result.acceptedKinds[k]);
        if (describe && !result.extras.empty()) sink(result.extras);
    };
    RunBlocksOnThreads<BlockResult>(image, blockCount, threads, work, handOver);

    // The map yields the kinds in name order. The stable sort by count, highest first, keeps that
    // name order among kinds with equal counts.
    for (auto& [name, tally] : extraKinds)
        report.extraKinds.push_back({name, {}, tally.count, std::move(tally.examples)});
    std::stable_sort(report.extraKinds.begin(), report.extraKinds.end(),
                     [](const ReadingKindTally& a, const ReadingKindTally& b) {
                         return a.count > b.count;
                     });
    // The accepted kinds appear in rule order, each with its rule's name and reason.
    for (std::size_t k = 0; k < ruleCount; ++k) {
        const AcceptedReadingKind& kind = AcceptedRules()[k].kind;
        report.acceptedKinds.push_back(
            {kind.name, kind.reason, acceptedKinds[k].count, std::move(acceptedKinds[k].examples)});
    }
    return true;
}

void PrintPrecisionReport(const PrecisionReport& report, std::size_t kinds, std::ostream& out) {
    auto row = [&](const std::string& name, const PrecisionCount& c) {
        char line[160];
        // Extra readings are what remain after the source and accepted readings.
        const std::uint64_t extra = c.readings - c.source - c.accepted;
        // A group with no readings shows "-" rather than the 100% that PrecisionPercent would give
        // it.
        if (c.readings == 0)
            std::snprintf(line, sizeof line, "%-16s %10d %10d %10d %10d %10s\n", name.c_str(), 0,
                          0, 0, 0, "-");
        else
            std::snprintf(line, sizeof line, "%-16s %10llu %10llu %10llu %10llu %9.2f%%\n",
                          name.c_str(), static_cast<unsigned long long>(c.readings),
                          static_cast<unsigned long long>(c.source),
                          static_cast<unsigned long long>(c.accepted),
                          static_cast<unsigned long long>(extra), PrecisionPercent(c));
        out << line;
    };
    char header[160];
    std::snprintf(header, sizeof header, "%-16s %10s %10s %10s %10s %10s\n", "group", "readings",
                  "source", "accepted", "extra", "precision");
    out << header;
    std::vector<RecallGroup> members;
    // The noun group, group 0, comes first, then the adjectives sum. Groups 1 through Comparative
    // are indented as members of the adjectives row, and the later groups are not.
    row(RecallGroupName(RecallGroup::Noun), report.groups[0]);
    GroupsNamed("adjectives", members);
    row("adjectives", report.Sum(members));
    for (std::size_t g = 1; g < kRecallGroupCount; ++g) {
        const bool adjective = g <= static_cast<std::size_t>(RecallGroup::Comparative);
        row(std::string(adjective ? "  " : "") + RecallGroupName(static_cast<RecallGroup>(g)),
            report.groups[g]);
    }
    row("all", report.Total());
    out << "forms: " << report.formsWithExtra << " of " << report.forms
        << " have a reading the source lacks\n";

    // Examples hold code page 1251 text, so they are converted to UTF-8 for output.
    auto examples = [&](const ReadingKindTally& kind) {
        for (const std::string& example : kind.examples)
            out << "      " << Cp1251ToUtf8(example) << "\n";
    };
    // kinds limits how many extra kinds are printed; since they are sorted by count, the most
    // frequent ones are shown.
    const std::size_t shown = std::min(kinds, report.extraKinds.size());
    out << "\nExtra readings by kind (" << shown << " of " << report.extraKinds.size()
        << " kinds, the most frequent first):\n";
    for (std::size_t k = 0; k < shown; ++k) {
        out << "  " << report.extraKinds[k].count << "  " << report.extraKinds[k].name << "\n";
        examples(report.extraKinds[k]);
    }
    out << "\nAccepted readings the source lacks, by kind:\n";
    for (const ReadingKindTally& kind : report.acceptedKinds) {
        out << "  " << kind.count << "  " << kind.name << ": " << kind.reason << "\n";
        examples(kind);
    }
}

}  // namespace lexova::importer
