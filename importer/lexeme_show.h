// Printing lexemes of the OpenCorpora source, for inspecting it
// (`lexova import --show LEMMA`).
#pragma once

#include "importer/opencorpora_reader.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace lexova::importer {

// The form in which lemmas are compared: lower case, "ё" as "е" (code page
// 1251 in and out).
std::string LemmaMatchKey(std::string_view text);

// Prints every lexeme of `source` whose lemma matches `lemma` (code page
// 1251; compared in lower case and with "ё" as "е"), in source order:
//
//   LEMMA (paradigm P, stem "STEM", N forms)
//     FORM<TAB>TAG
//     ...
//
// one line per form, the lemma form first, with the full tag (lexeme part,
// blank, form part). Lexemes are separated by a blank line. The text is in
// code page 1251; the caller converts it for its output. Returns the number
// of lexemes printed (0: none matches, nothing is printed).
std::size_t ShowLexemes(const OpenCorporaSource& source, std::string_view lemma,
                        std::ostream& out);

}  // namespace lexova::importer
