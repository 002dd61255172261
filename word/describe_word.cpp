#include "word/describe_word.h"

#include <algorithm>
#include <utility>

#include "analysis/analyse_word.h"
#include "core/record.h"
#include "grammar_text/wording.h"
#include "synthesis/lemma.h"
#include "text/short_string.h"
#include "word/unknown_word.h"

namespace lexova {

namespace {

// Capacity of a lemma part and of a result string.
constexpr std::size_t kLemmaPartCapacity = 255;
constexpr std::size_t kResultCapacity = 255;

// Collation key of one byte: А-Я as а-я, Ё and ё as е (code page 1251).
unsigned char Folded(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xC0 && byte <= 0xDF) return static_cast<unsigned char>(byte + 0x20);
    if (byte == 0xA8 || byte == 0xB8) return 0xE5;
    return byte;
}

// Negative, zero or positive as `a` sorts before, with or after `b`.
int CompareFolded(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Folded(a[i]);
        const unsigned char y = Folded(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool ReadingsList::Add(const std::string& text) {
    auto at = std::lower_bound(items_.begin(), items_.end(), text,
                               [](const std::string& item, const std::string& value) {
                                   return CompareFolded(item, value) < 0;
                               });
    if (at != items_.end() && CompareFolded(*at, text) == 0) return false;
    items_.insert(at, text);
    return true;
}

ReadingText DescribeReading(const AnalysisRecord& reading, bool lemmaIsParticiple, int style) {
    ReadingText text;
    // The features first: building the lemma may change the reading's snapshot.
    text.features = WordFeatures(reading, style);
    std::string endingPart;
    BuildLemma(reading, text.lemma, kLemmaPartCapacity, endingPart, kLemmaPartCapacity,
               lemmaIsParticiple);
    text.lemma += endingPart;
    return text;
}

std::string ResultString(std::string_view lemma, std::string_view features) {
    std::string result(lemma);
    result += " [";
    result += features;
    result += "]";
    CutInPlace(result, kResultCapacity);
    return result;
}

bool DescribeWord(std::string& word, const std::string& sourceWord, ReadingsList& readings,
                  std::string& resultText, bool lemmaIsParticiple, int style) {
    // Analysis of the word (cut to the analysis buffer).
    std::string buffer = Cut(word, kDescribedWordCapacity);
    AnalysisRecord* head = nullptr;
    if (!AnalyseWord(buffer, kDescribedWordCapacity, head)) {
        // A word the dictionary does not hold: the rules for such words, on
        // the word as the analysis gave it back (code page 1251).
        ReleaseAnalysisList(head);
        ReadingsList guessed;
        if (!DescribeUnknownWord(buffer, guessed, lemmaIsParticiple, style)) return false;
        readings = std::move(guessed);
    } else {
        // One result string per reading, sorted, duplicates dropped.
        readings.Clear();
    }
    for (const AnalysisRecord* record = head; record; record = record->next) {
        const ReadingText text = DescribeReading(*record, lemmaIsParticiple, style);
        readings.Add(ResultString(text.lemma, text.features));
    }
    ReleaseAnalysisList(head);

    // The flat line: the word as written, then every reading.
    resultText = sourceWord;
    resultText += ' ';
    word = sourceWord;
    for (const auto& item : readings.Items()) {
        resultText += item;
        resultText += ' ';
        word += ' ';
        word += item;
    }
    return true;
}

}  // namespace lexova
