// Readings of words that the dictionary does not hold, by rules whose answer
// is hardly in doubt: ordinals written with digits or Roman numerals,
// adjectives of the most productive suffixes, and nouns and adjectives
// behind a productive first element.
#pragma once

#include <string>
#include <vector>

#include "word/readings.h"

namespace lexova {

// Gives `word` (code page 1251, lower-case, a form the analysis found nothing
// for) the readings of the first rule that applies, as values (source
// ReadingSource::UnknownWord) in `readings`, which is cleared first, in
// AddReading order:
//  1. digits, "-" and one to three letters (1990-х, 3-го, 7-я): the readings
//     of the ordinal пятый whose form ends in those letters, with the digits
//     and "-й" as lemma (1990-й);
//     or a Roman numeral of two or more capitals I V X L C in canonical
//     order, below 400 (XIX, III, XIV): every reading of пятый, the
//     numeral as lemma;
//  2. at least three letters, then "ск" or "цк" and an adjective ending
//     (жулебинского, адренергической): the readings of русский with that
//     ending, with the word's stem and "ий" as lemma; or "н" or "ов" and a
//     full-form ending that no noun shares (пилонного, квартовыми): the
//     readings of новый, the lemma in "ый";
//  3. a productive first element (кино, радио, супер, двух, под ...) and a
//     rest of at least four letters that the dictionary reads as a noun or an
//     adjective (кинотворчества, пятиугольной): the rest's noun and
//     adjective readings, the first element put before their lemma.
// The model words (пятый, русский, новый) and the rest are analysed with the loaded
// dictionary; with a dictionary that lacks them a rule gives nothing.
// Returns true when some rule gave readings.
bool UnknownWordReadings(const std::string& word, std::vector<WordReading>& readings,
                         bool lemmaIsParticiple, int style);

}  // namespace lexova
