// The importer: lexicon entries from the lexemes of the OpenCorpora source.
//
// For every lexeme it chooses the mark and the inflection index whose
// paradigm (synthesis/paradigm.h) gives back the most of the source's forms
// and, among those, adds the fewest readings the source lacks, trying the
// cheap candidates first and stopping at the first one that gives back every
// form and adds nothing. The source decides the restriction marks: "Ц" for a
// plural-only noun, "Ч" for a noun without plural forms, "!" for an
// adjective without short forms, "&" for one without a comparative. The
// alternate stems that the index computes are written as entries of their
// own (marks z, y, x, w). A reading of the index that the source does not
// give that form, where the form is a word of the source, is refused: the
// entry that analysis reads it under gets "@", and a delta entry of its key
// lists the reading's form code (codes that name a whole participle or a
// lemma are not refused); a source form that a refusal takes along becomes a
// whole word. An index that adds more such readings than it gives back forms
// is not used. Participles of a verb that its index does not give back get
// participle entries (importer/participles.h); whole words cannot carry a
// participle's case and number. Other forms no index gives back become
// whole-word entries (index 0, mark "[", the lemma as base text, up to six
// form codes). Uninflected words and the closed classes are whole-word
// entries, except abbreviations that a prefix of the analysis would turn
// into another word of the source (не + т: нет). "ё" is folded to "е" in
// every key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "importer/opencorpora_reader.h"

namespace lexova::importer {

struct ImportOptions {
    unsigned threads = 2;       // worker threads (at least 1)
    bool splitLexemes = true;   // apply SplitJoinedLexemes first
    std::size_t sampleEvery = 1;  // import every n-th lexeme only (for measuring)
    std::string onlyLemma;        // when set (1251): only the lexemes of this lemma
};

// What an import did. Counts of forms are counts of (lexeme, form) pairs.
struct ImportStats {
    std::size_t lexemesIn = 0;        // lexemes after splitting
    std::size_t lexemesOut = 0;       // lexemes that gave at least one entry
    std::size_t lexemesFitted = 0;    // lexemes whose index gives back every form
    std::size_t formsIn = 0;
    std::size_t formsByIndex = 0;     // given back by an inflecting entry
    std::size_t formsByWholeWord = 0; // given back by a whole-word entry
    std::size_t entries = 0;          // lexicon lines written (all kinds)
    std::size_t alternateStemEntries = 0;
    std::size_t participleEntries = 0;  // extra entries of participles (importer/participles.h)
    std::size_t wholeWordEntries = 0;
    std::size_t extraReadings = 0;  // readings the entries give that no source form has
    std::size_t refusalsDropped = 0;  // delta lines of refusals taken back (a stem shared)
    // Forms that could not be represented, by kind (short English names).
    std::map<std::string, std::size_t> unrepresented;
};

// One lexicon line that an import writes.
struct ImportLine {
    std::string text;          // UTF-8 lexicon line
    bool wholeWord = false;    // a whole-word entry (may be dropped when its record is full)
    std::size_t forms = 0;     // source forms that only this line gives back
    std::size_t participle = 0;  // 1 + number of the participle entry it belongs to; 0: none
    bool veto = false;         // a delta line that refuses readings of the lexeme's index
    std::string withoutVeto = {};  // an entry that took "@" for vetoes only: the line without it
};

// One lexeme's part of the lexicon.
struct LexemeImport {
    std::vector<ImportLine> lines;
    std::size_t formsByIndex = 0;
    std::size_t formsByWholeWord = 0;
    bool fitted = false;
    std::size_t alternateStems = 0;
    std::size_t participleEntries = 0;
    std::size_t wholeWords = 0;
    std::size_t extraReadings = 0;  // readings of the index that no source form has
    std::map<std::string, std::size_t> unrepresented;
};

// What the import of one lexeme knows of the whole source.
struct SourceContext {
    std::unordered_set<std::string> adverbs;  // the folded lemmas of the adverbs
    std::vector<std::uint64_t> formHashes;    // hashes of the folded form texts, sorted

    // Whether some lexeme of the source has a form with this text (code page
    // 1251, lower case, "ё" as "е"). A reading of the index whose form is no
    // word of the source is left alone: nothing can read it wrongly.
    bool HasForm(std::string_view folded) const;
};

// The context of `source` (split as it will be imported).
SourceContext MakeSourceContext(const OpenCorporaSource& source);

// The proper-name mark of a source tag's lexeme part: "Name", "Surn",
// "Patr", "Geox" or "Orgn"; empty for a common word.
std::string_view NameKindOf(std::string_view tag);

// Imports one lexeme of `source`. A proper name's entry lines (entries,
// alternate stems, whole words) carry name=KIND (NameKindOf of its lemma
// form), name=KIND+Abbr when the lemma form is marked Abbr (a name written in
// capitals: ООН). Uses this thread's engine state. With a
// `context`, a comparative whole word is also read with the adverb of its
// adjective, and the readings of the fitted index that the source does not
// give a form of the source are refused through delta entries (or left to
// whole words); without one, every reading the lexeme lacks is refused.
LexemeImport ImportLexeme(const OpenCorporaSource& source, const Lexeme& lexeme,
                          const SourceContext* context = nullptr);

// Imports every lexeme of `source` (split first when the options say so, on
// a copy) into one lexicon text (UTF-8, a header comment, then the entries
// lexeme by lexeme in source order). Records that would outgrow 255 bytes
// lose whole-word entries (counted as "record full"). The same source always
// gives the same text, whatever the number of threads.
std::string ImportSource(const OpenCorporaSource& source, const ImportOptions& options,
                         ImportStats& stats);

// The statistics as text: one "name: value" line each, then the
// unrepresented forms by kind.
std::string FormatImportStats(const ImportStats& stats);

}  // namespace lexova::importer
