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
bool ParseLexicon(std::string_view utf8Text, std::vector<LexiconLine>& lines,
                  std::vector<LexiconError>& errors);

}  // namespace lexova
