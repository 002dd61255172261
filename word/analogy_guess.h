// The guesser by analogy: readings for a word that neither the dictionary nor
// the rules for unknown words read, from the dictionary words that end like
// it.
#pragma once

#include <string>
#include <vector>

#include "word/readings.h"

namespace lexova {

// Gives `word` (code page 1251, lower-case) readings by analogy, as values
// (source ReadingSource::Guess) in `readings`, which is cleared first. The
// word must be at least three letters of а..я and ё, with inner hyphens
// allowed, and at most as long as a stem may be; the loaded dictionary must
// have its ending table (analogy.tab), which the first such word reads (an
// unsound table guesses nothing: see PrepareAnalogyTable).
// Every split of the word into a stem (at least two letters) and an ending
// of up to seven letters (room for an ending, a participle suffix and a
// reflexive postfix) is paired with every ending of the stem that the table
// keys; each pair scores the length of that stem ending plus the length of
// the split-off ending: how much of the word's end it shares with a form of
// the dictionary words that vote there. Pairs are tried by score, then by
// the votes of their leading entry; in a pair, its entries by votes. An
// entry is tried by analysing the word as if the dictionary held the stem
// with that entry, so that the readings and lemmas are the ones its
// paradigm gives; it counts when the analysis confirms a reading. The first
// entry that counts leads; up to two entries of the leader's score
// count, each with at least a third of the leader's votes. At most
// kGuessedReadingsMax readings. Returns true when readings were made.
inline constexpr std::size_t kGuessedReadingsMax = 8;
bool GuessByAnalogy(const std::string& word, std::vector<WordReading>& readings,
                    bool lemmaIsParticiple, int style);

}  // namespace lexova
