// Sentence boundaries within the tokens of one input line.
//
// The end of an input line always ends a sentence (text comes with one
// paragraph or one sentence per line), so a sentence is found within a line
// and a streaming reader never waits for the next line. Within a line a
// sentence ends after ".", "!", "?" or "…" (and the closing quotes and
// brackets that follow) when the next word begins with a capital letter or
// a digit, passing over opening quotes and dashes: direct speech such as
// «Иди!» — сказал он stays one sentence. A full stop does not end a sentence
// after an initial (А. С. Пушкин), inside a run with no blank around it
// (т.д. in the middle, 6.00), or after an abbreviation that a name or a
// number follows (г. Москва, ул. Ленина, т. е., см. Рис.); "г." after a
// number is a year and may end one.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "formats/token.h"

namespace lexova {

// The indices of the tokens that start a sentence, ascending. Paragraph
// marks belong to no sentence: the token after one starts a sentence.
std::vector<std::size_t> SentenceStarts(std::span<const Token> tokens);

// Whether a token is a mark that may open a sentence or a quotation before
// its first word: an opening quote or bracket, or a dash.
bool IsOpeningMark(const Token& token);

}  // namespace lexova
