// Proper nouns among guessed readings: a word that the guesser by analogy
// read and that is written with a capital inside a sentence is taken for a
// name.
#pragma once

#include <vector>

#include "formats/token.h"

namespace lexova {

// For every word of one input line's `tokens` (or of a piece of a long
// line) whose readings all come from the guesser by analogy, that begins
// with a Russian capital followed by at least one lower-case Russian letter,
// and that is not the first word of its sentence (SentenceStarts) nor
// follows an opening quote, bracket, dash or a colon (where a capital may
// just open a quotation): its noun readings become proper nouns (UPOS
// PROPN, the lemma capitalised as a name is, CapitalisedName), with no
// NameType since the kind of name is unknown. The token takes its own copy
// of readings it shared. Words read by the dictionary or by the rules for
// unknown words, lower-case words and sentence-initial words are left as
// they are.
void ProposeProperNouns(std::vector<Token>& tokens);

}  // namespace lexova
