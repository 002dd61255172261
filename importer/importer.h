// The importer: lexicon entries from the lexemes of the OpenCorpora source.
//
// For every lexeme it chooses the mark and the inflection index whose
// paradigm (synthesis/paradigm.h) gives back the most of the source's forms,
// trying the cheap candidates first and stopping at the first one that gives
// back every form. The alternate stems that the index computes are written as
// entries of their own (marks z, y, x, w). Participles of a verb that its
// index does not give back get participle entries (importer/participles.h);
// whole words cannot carry a participle's case and number. Other forms no
// index gives back become whole-word entries (index 0, mark "[", the lemma as
// base text, up to six form codes). Uninflected words and the closed classes
// are whole-word entries. "ё" is folded to "е" in every key.
#pragma once

#include <cstddef>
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
    // Forms that could not be represented, by kind (short English names).
    std::map<std::string, std::size_t> unrepresented;
};

// One lexicon line that an import writes.
struct ImportLine {
    std::string text;          // UTF-8 lexicon line
    bool wholeWord = false;    // a whole-word entry (may be dropped when its record is full)
    std::size_t forms = 0;     // source forms that only this line gives back
    std::size_t participle = 0;  // 1 + number of the participle entry it belongs to; 0: none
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
    std::map<std::string, std::size_t> unrepresented;
};

// Imports one lexeme of `source`. Uses this thread's engine state. With
// `adverbs` (the folded lemmas of the source's adverbs), a comparative whole
// word is also read with the adverb of its adjective.
LexemeImport ImportLexeme(const OpenCorporaSource& source, const Lexeme& lexeme,
                          const std::unordered_set<std::string>* adverbs = nullptr);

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
