// The round-trip check of a built dictionary: every form of a source is
// analysed, and one of its readings must give back the form's lemma and
// features. The forms come from the OpenCorpora source (each form with its
// lemma and tag) or from a lexicon (every form the paradigm generator builds
// for each entry, with the entry's lemma). The result is the recall by part
// of speech and the list of the forms that were missed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace lexova::importer {

struct OpenCorporaSource;

// The rows of the recall table.
enum class RecallGroup : int {
    Noun = 0,        // NOUN
    AdjectiveFull,   // ADJF
    AdjectiveShort,  // ADJS
    Comparative,     // COMP
    FiniteVerb,      // VERB
    Infinitive,      // INFN
    Gerund,          // GRND
    Participle,      // PRTF, PRTS
    Adverb,          // ADVB
    Closed,          // NPRO, NUMR, PREP, CONJ, PRCL, INTJ, PRED, anything else
};
inline constexpr std::size_t kRecallGroupCount = 10;

// The name of a group as the table prints it and --min-recall takes it:
// "nouns", "adj-full", "adj-short", "comparatives", "verbs", "infinitives",
// "gerunds", "participles", "adverbs", "closed".
const char* RecallGroupName(RecallGroup group);

// The groups a name stands for: a group's own name, "adjectives" (full,
// short and comparative) or "all". False for an unknown name.
bool GroupsNamed(std::string_view name, std::vector<RecallGroup>& groups);

// The group of a source form, from the part of speech of its tag
// ("NOUN,inan,masc sing,nomn" -> Noun).
RecallGroup GroupOfTag(std::string_view tag);

// The group of a form the paradigm generator built, from its word class and
// feature bytes (the layout of AnalysisRecord).
RecallGroup GroupOfCell(std::uint8_t wordClass, const std::array<std::uint8_t, 9>& features);

// What a reading must show for one form: a source tag, or the class and
// feature bytes of a paradigm cell.
struct ExpectedForm {
    std::string text;   // the form, code page 1251, as the source writes it
    std::string tag;    // the source tag ("NOUN,anim,masc sing,gent"), or the cell's label
    bool isCell = false;  // compare with wordClass/features instead of the tag
    std::uint8_t wordClass = kUnsetFeature;
    std::array<std::uint8_t, 9> features = {kUnsetFeature, kUnsetFeature, kUnsetFeature,
                                            kUnsetFeature, kUnsetFeature, kUnsetFeature,
                                            kUnsetFeature, kUnsetFeature, kUnsetFeature};
    RecallGroup group = RecallGroup::Closed;
};

// One lexeme to check: its lemma and its forms.
struct ExpectedLexeme {
    std::string lemma;  // code page 1251
    bool anyLemma = false;  // the lemma is not known: any reading's lemma serves
    std::vector<ExpectedForm> forms;
    bool skipped = false;  // not checkable (see LexiconFormSupply); `forms` is empty
};

// Where the forms come from. Lexeme(i) is called from several threads at
// once, each with its own engine state and the dictionary attached.
class FormSupply {
public:
    virtual ~FormSupply() = default;
    virtual std::size_t LexemeCount() const = 0;
    // Fills `lexeme` with lexeme `index` (< LexemeCount()).
    virtual void Lexeme(std::size_t index, ExpectedLexeme& lexeme) const = 0;
};

// The forms of the OpenCorpora source, lexeme by lexeme, with their tags. The
// source must outlive the supply.
std::unique_ptr<FormSupply> SourceFormSupply(const OpenCorporaSource& source);

// The forms of lexicon entries: every form the paradigm generator builds for
// each entry line (refused cells left out; alternative forms included), with
// the entry's lemma. A whole-word entry gives its word, with the lemma that
// its base text names (without one the lemma is not checked: the delta
// dictionary may name it) and the word class its mark gives (none when a
// code list gives the readings). Skipped: entries of an alternate stem (marks z, y, x, w: the
// entry of the dictionary stem already gives their forms) and whole-word
// verb entries (their base text is a stem, not the lemma). `lexiconUtf8` is
// the lexicon text; null with `error` set (every line at fault, with its
// number) when it does not parse.
std::unique_ptr<FormSupply> LexiconFormSupply(std::string_view lexiconUtf8, std::string& error);

// A form (code page 1251) as the analysis takes it: lower case, "ё" as "е",
// code page 866.
std::string WordForAnalysis(std::string_view form);

// Whether `reading` stands for `form`: the source tag matches (tag mapping),
// or the reading's class and the feature bytes its wording shows equal the
// cell's (a byte holding "unchanging" on the reading matches any value).
bool ReadingFitsForm(const AnalysisRecord& reading, const ExpectedForm& form);

// A form whose lemma and features no reading gave.
struct RoundTripMiss {
    std::string form;   // code page 1251
    std::string lemma;  // the expected lemma
    std::string tag;    // the expected tag or cell label
    std::string read;   // the readings found instead: "lemma [features]; ..." (empty: none)
};

struct RecallCount {
    std::uint64_t forms = 0;  // forms checked
    std::uint64_t found = 0;  // forms with a fitting reading
};

struct RoundTripReport {
    std::array<RecallCount, kRecallGroupCount> groups{};
    std::uint64_t lexemes = 0;          // lexemes with at least one form
    std::uint64_t lexemesComplete = 0;  // every form found
    std::uint64_t lexemesTouched = 0;   // at least one form found
    std::uint64_t lexemesSkipped = 0;   // not checkable (ExpectedLexeme::skipped)

    // The sum over `groups` named by GroupsNamed.
    RecallCount Sum(const std::vector<RecallGroup>& groups) const;
    RecallCount Total() const;
};

struct RoundTripOptions {
    unsigned jobs = 1;              // analysing threads (0: as many as the machine has)
    std::size_t lexemesPerBlock = 256;  // lexemes a thread takes at a time
};

// Receives the misses of each lexeme, in lexeme order, one call per lexeme
// that has misses, from one thread at a time.
using MissSink = std::function<void(const std::vector<RoundTripMiss>& misses)>;

// Checks every lexeme of `supply` against the dictionary loaded on the
// calling thread (the worker threads share it). Readings are built with the
// participle lemma being the infinitive. With a `sink`, the misses are
// described and handed to it; without, only counted. Returns false with
// `error` set when no dictionary is loaded.
bool RunRoundTrip(const FormSupply& supply, const RoundTripOptions& options, const MissSink& sink,
                  RoundTripReport& report, std::string& error);

// Prints the recall table (forms, found, recall per group, the adjective sum
// and the total) and the lexeme counts.
void PrintRecallTable(const RoundTripReport& report, std::ostream& out);

// A minimum recall for a named set of groups ("nouns=99", "adjectives=99.5").
struct RecallMinimum {
    std::string name;
    std::vector<RecallGroup> groups;
    double percent = 0;
};

// Parses "NAME=PERCENT" (PERCENT from 0 to 100, a decimal point allowed);
// false with `error` set otherwise.
bool ParseRecallMinimum(std::string_view text, RecallMinimum& minimum, std::string& error);

// The recall of the groups in percent; 100 when they have no forms.
double RecallPercent(const RecallCount& count);

}  // namespace lexova::importer
