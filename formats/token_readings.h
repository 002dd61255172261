// The readings of a word token as the output formats carry them: the word
// service's readings with their lemma and wording in UTF-8 and their
// Universal Dependencies tag.
#pragma once

#include <string_view>
#include <vector>

#include "formats/token.h"
#include "word/readings.h"

namespace lexova {

struct WordOptions {
    bool lemmaIsParticiple = false;  // a participle's lemma is the participle itself
    int style = 0;                   // the wording: 0 English, 1 short Russian, 2 long Russian
    bool guess = true;               // apply the rules for words the dictionary does not hold
    bool analogy = false;            // and then guess by analogy (needs `guess`)
};

// A reading of the word service as the formats carry it: lemma and wording
// in UTF-8 (the wording without its final separator), its UD tag. The lemma
// of a proper name is written as a name (NameLemma).
TokenReading FormatReading(const WordReading& reading);

// A proper name's lemma (code page 1251, as the dictionary keeps it, lower
// case) as a name is written: the first letter of each part capitalised
// (москва: Москва, санкт-петербург: Санкт-Петербург), except the linking
// words inside a compound place name (ростов-на-дону: Ростов-на-Дону).
std::string CapitalisedName(std::string_view lemma);

// A proper name's lemma or form (code page 1251, lower case) as the name is
// written: all in capitals for a name written so (оон: ООН, сша: США), else
// CapitalisedName.
std::string NameLemma(std::string_view lemma, bool inCapitals);

// The readings of `token` (as written, code page 1251; lower-cased as the
// corpus run lowers it) in the order of the text format's line, with the
// dictionary this thread has loaded or attached. False, with `readings`
// empty, when the word has none.
bool TokenReadingsOf(std::string_view token, const WordOptions& options,
                     std::vector<TokenReading>& readings);

}  // namespace lexova
