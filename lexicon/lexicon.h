// The plain-text lexicon (docs/lexicon-format.md): parsing its lines into
// dictionary entries, and printing entries back as lexicon lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/entry_codec.h"

namespace lexova {

enum class LexiconLineKind { Blank, Entry, Delta, PrefixRow };

// One parsed line. Texts are code page 1251 (converted from UTF-8, "ё" folded
// to "е" in keys and texts).
struct LexiconLine {
    LexiconLineKind kind = LexiconLineKind::Blank;
    int lineNumber = 0;
    std::string lemma;    // Entry: the lemma as written (1251, ё kept)
    std::string key;      // Entry, Delta: the record key (derived stem or stem=)
    RawEntry entry;       // Entry, Delta: the encoded fields
    int prefixTable = 0;  // PrefixRow: 1 or 2
    std::int32_t prefixRow = 0;  // PrefixRow: row number
    std::uint32_t prefixBits = 0;  // PrefixRow: class bits
};

// A parse error: the line number and a message that says what to do.
struct LexiconError {
    int lineNumber = 0;
    std::string message;
};

// Parses one line (UTF-8). Returns false with `error` filled when the line is
// not valid.
bool ParseLexiconLine(std::string_view utf8Line, int lineNumber, LexiconLine& line,
                      LexiconError& error);

// Parses a whole lexicon text; collects every error (with line numbers).
// Lines are numbered from 1; a byte-order mark at the start is skipped, and
// line ends may be LF or CR LF. Blank and comment lines are not returned.
bool ParseLexicon(std::string_view utf8Text, std::vector<LexiconLine>& lines,
                  std::vector<LexiconError>& errors);

// The mark code of a mark as the lexicon writes it (code page 1251, e.g.
// "мо", "числ.-п", "мн_неод") for the stem dictionary or, with `delta`, the
// delta dictionary; -1 when the mark is unknown there.
int LexiconMarkCode(std::string_view mark, bool delta);

// The lexicon spelling (code page 1251) of a mark code 0..24; "" for others.
std::string LexiconMarkText(int code, bool delta);

// The stress code (1..13) of a stress letter with its primes ("b", "c''");
// -1 when it is not one.
int StressCodeOf(std::string_view letter);
// The stress letter with primes of a code 1..13; "" for others.
std::string StressLetterOf(int code);

// The record key that a lemma (code page 1251) derives for an entry with
// this mark code: lower case, "ё" folded to "е", the ending taken off by the
// rules of the mark's word class (no ending is taken off when `inflecting` is
// false, i.e. for the index "0"). `reflexive` is set when a verb lost "ся"
// or "сь".
std::string DeriveLexiconKey(std::string_view lemma, int markCode, bool inflecting,
                             bool* reflexive = nullptr);

// Prints one stored entry back as a lexicon line (UTF-8, no line break):
// `Entry` gives "LEMMA MARK INDEX FIELDS", with a lemma that derives `key`
// or with stem=KEY; `Delta` gives "@delta KEY MARK INDEX FIELDS". Returns
// false with `problem` set when the entry holds something the lexicon cannot
// write (the line is then only an approximation).
bool FormatLexiconEntry(LexiconLineKind kind, std::string_view key, const RawEntry& entry,
                        std::string& utf8Line, std::string& problem);

// Prints a prefix-table row: "@prefixes1 ROW C,C,...".
std::string FormatPrefixRow(int table, std::int32_t row, std::uint32_t bits);

}  // namespace lexova
