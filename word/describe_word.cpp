/*
 * Turns one word into its readings and the flat line shown for it. ReadingsOfWord analyses the
 * word against the dictionary and, when the dictionary does not hold it, falls back to the rules
 * for unknown words and then, if allowed, to guessing by analogy. ReadingsOfToken converts a raw
 * token first and takes the same path. DescribeWord builds the flat line from those readings.
 */
#include "word/describe_word.h"

#include <utility>

#include "analysis/analyse_word.h"
#include "core/record.h"
#include "text/ascansi.h"
#include "text/short_string.h"
#include "word/analogy_guess.h"
#include "word/unknown_word.h"

namespace lexova {

WordReadings ReadingsOfWord(std::string_view word, bool lemmaIsParticiple, int style,
                            bool guess, bool analogy) {
    WordReadings out;
    // Analysis of the word (cut to the analysis buffer).
    std::string buffer = Cut(word, kDescribedWordCapacity);
    AnalysisRecord* head = nullptr;
    // The list is released on the failing path as well, before the fallbacks work on `buffer`.
    if (!AnalyseWord(buffer, kDescribedWordCapacity, head)) {
        // A word the dictionary does not hold: the rules for such words, on
        // the word as the analysis gave it back (code page 1251).
        ReleaseAnalysisList(head);
        // With `guess` false the word has no reading; `||` tries analogy only when the
        // unknown-word rules gave nothing.
        out.found = guess && (UnknownWordReadings(buffer, out.readings, lemmaIsParticiple, style) ||
                              (analogy && GuessByAnalogy(buffer, out.readings, lemmaIsParticiple,
                                                         style)));
        return out;
    }
    out.found = true;
    std::size_t count = 0;
    // Counting first lets the vector be sized once; AddReading drops result strings that equal
    // earlier ones, so fewer may be stored.
    for (const AnalysisRecord* record = head; record; record = record->next) ++count;
    out.readings.reserve(count);
    for (const AnalysisRecord* record = head; record; record = record->next)
        AddReading(out.readings,
                   ReadingValue(*record, lemmaIsParticiple, style, ReadingSource::Dictionary));
    ReleaseAnalysisList(head);
    return out;
}

WordReadings ReadingsOfToken(std::string_view token, bool lemmaIsParticiple, int style,
                             bool guess, bool analogy) {
    std::string word(token);
    LowerRussian(word);
    LongAnsiToAsc(word);
    return ReadingsOfWord(word, lemmaIsParticiple, style, guess, analogy);
}

bool DescribeWord(std::string& word, const std::string& sourceWord, ReadingsList& readings,
                  std::string& resultText, bool lemmaIsParticiple, int style,
                  bool guess, bool analogy, bool* guessed) {
    const WordReadings found = ReadingsOfWord(word, lemmaIsParticiple, style, guess, analogy);
    if (!found.found) return false;
    // Only the first reading is checked, because GuessByAnalogy clears the list before filling it,
    // so guessed readings never mix with others.
    if (guessed != nullptr)
        *guessed = !found.readings.empty() && found.readings.front().source == ReadingSource::Guess;

    // The flat line: the word as written, then every reading.
    readings.Clear();
    resultText = sourceWord;
    resultText += ' ';
    // On success the caller's `word` is replaced by the line without its trailing blank: for
    // source "дома" with two readings, resultText ends in a blank and `word` does not.
    word = sourceWord;
    for (const WordReading& reading : found.readings) {
        readings.Append(reading.result);
        resultText += reading.result;
        resultText += ' ';
        word += ' ';
        word += reading.result;
    }
    return true;
}

}  // namespace lexova
