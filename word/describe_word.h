// The word analysis service: the readings of one word as values, and the
// sorted result strings and flat line that the corpus run and the window show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "word/readings.h"

namespace lexova {

// What the word service found for one word.
struct WordReadings {
    // False when the word has no reading: the dictionary does not hold it and
    // no rule for unknown words applies (the corpus run then writes it as a
    // number or as unrecognised).
    bool found = false;
    // Its readings in the order of the flat line: by CompareFolded of their
    // result strings, a reading whose result string equals an earlier one's
    // dropped. Read from the dictionary when it holds the word, otherwise made
    // by the rules for unknown words (see UnknownWordReadings).
    std::vector<WordReading> readings;
};

// The readings of `word`, lower-cased and in code page 866 as the corpus run
// hands it to DescribeWord (cut to kDescribedWordCapacity), with lemmas by
// `lemmaIsParticiple` (a participle's lemma is the participle itself) and
// wordings in `style` (0 English, 1 short Russian, 2 long Russian). Uses the
// dictionary this thread has loaded or attached and this thread's engine
// state only, so threads with their own engines may call it at once.
// DescribeWord and the corpus run's line are made from its result. With
// `guess` false a word the dictionary does not hold has no reading (the
// rules for unknown words are not applied). With `analogy` too, a word that
// neither the dictionary nor those rules read is guessed by analogy
// (GuessByAnalogy).
WordReadings ReadingsOfWord(std::string_view word, bool lemmaIsParticiple, int style,
                            bool guess = true, bool analogy = false);

// The same for a token as the corpus run's tokenizer gives it (as written,
// code page 1251): lower-cased and converted as the run does first.
WordReadings ReadingsOfToken(std::string_view token, bool lemmaIsParticiple, int style,
                             bool guess = true, bool analogy = false);

// Analyses `word` (code page 866, lower-cased by the corpus run). On success
// `readings` holds the sorted result strings ("lemma [features]"),
// `resultText` the flat line (`sourceWord`, a blank, then every string and a
// blank), and `word` the same line without the trailing blank; returns true.
// Returns false, changing nothing, when the word has no readings.
// `sourceWord` is the word as written (code page 1251); `guess` and
// `analogy` as for ReadingsOfWord. `guessed`, when given, says whether the
// readings were guessed by analogy.
bool DescribeWord(std::string& word, const std::string& sourceWord, ReadingsList& readings,
                  std::string& resultText, bool lemmaIsParticiple, int style,
                  bool guess = true, bool analogy = false, bool* guessed = nullptr);

}  // namespace lexova
