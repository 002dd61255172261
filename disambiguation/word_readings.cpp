// The one place where the disambiguator reaches the analyser and the word
// service.
#include "disambiguation/word_readings.h"

#include <string_view>
#include <utility>

#include "analysis/analyse_word.h"
#include "analysis/record.h"
#include "app/describe_word.h"
#include "app/unknown_word.h"
#include "grammar_text/wording.h"
#include "text/ascansi.h"
#include "text/short_string.h"

namespace lexova {

namespace {

// The lemma of a result string: the text before " [".
std::string LemmaOf(std::string_view text) {
    // Takes the last " [", so "cat [Noun, Nom, Sg]" gives "cat"; text without it gives an empty
    // lemma.
    const std::size_t bracket = text.rfind(" [");
    return std::string(text.substr(0, bracket == std::string_view::npos ? 0 : bracket));
}

// The code of an English value word in `words`, or 0xFF.
std::uint8_t CodeOf(std::string_view word, std::initializer_list<std::string_view> words) {
    // The code is the word's position in the list: "Pl" in {"Sg", "Pl"} gives 1.
    std::uint8_t code = 0;
    for (std::string_view candidate : words) {
        if (candidate == word) return code;
        ++code;
    }
    return 0xFF;
}

// A reading given by the rules for unknown words, read back from its English
// result string. The rules give noun and adjective readings only; any other
// keeps its class unknown.
WordReading FromEnglish(const std::string& text) {
    WordReading reading;
    reading.result = text;
    reading.lemma = LemmaOf(text);
    const std::size_t open = text.rfind(" [");
    // Without a bracket, the reading keeps only its text and an empty lemma.
    if (open == std::string::npos) return reading;
    std::vector<std::string_view> words;
    std::string_view rest = std::string_view(text).substr(open + 2);
    if (!rest.empty() && rest.back() == ']') rest.remove_suffix(1);
    // Splits on ", ": "Noun, Gen, Pl, Fem, Anim]" gives five words once the closing bracket is
    // dropped.
    while (!rest.empty()) {
        std::size_t end = rest.find(", ");
        words.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    // A missing position gives an empty view, which CodeOf maps to 0xFF.
    auto at = [&words](std::size_t i) { return i < words.size() ? words[i] : std::string_view(); };
    const auto caseCode = [](std::string_view w) {
        std::uint8_t code = CodeOf(w, {"Nom", "Gen", "Dat", "Acc", "Abl", "Prep"});
        // Cases get codes 0 to 5 by position, and "Unchanging" gets 7.
        return code != 0xFF ? code : (w == "Unchanging" ? std::uint8_t{7} : code);
    };
    if (at(0) == "Noun") {
        reading.wordClass = Noun;
        reading.features[0] = caseCode(at(1));
        reading.features[1] = CodeOf(at(2), {"Sg", "Pl"});
        reading.features[2] = CodeOf(at(3), {"Masc", "Fem", "Neutr"});
        reading.features[3] = CodeOf(at(4), {"Anim", "Unanim"});
    } else if (at(0) == "Adj") {
        reading.wordClass = Adjective;
        reading.features[0] = CodeOf(at(1), {"Full", "Brief", "Compar "});
        std::size_t next = 2;
        // Only a full adjective carries a case, so `next` moves past it only then; for any other
        // form the number is read at index 2.
        if (reading.features[0] == features::kFull) reading.features[1] = caseCode(at(next++));
        reading.features[2] = CodeOf(at(next++), {"Sg", "Pl"});
        reading.features[3] = CodeOf(at(next), {"Masc", "Fem", "Neutr"});
    }
    return reading;
}

// The readings the rules for unknown words give `word` (code page 1251, as
// the analysis gave it back), worded in `style` as `list` holds them.
std::vector<WordReading> RuleReadings(const std::string& word, const ReadingsList& list,
                                      bool lemmaIsParticiple, int style) {
    ReadingsList english;
    // FromEnglish parses only English, so for another style the rules are run again in English,
    // and `list` is not read here.
    if (style != English) {
        DescribeUnknownWord(word, english, lemmaIsParticiple, English);
    }
    const ReadingsList& source = style == English ? list : english;
    std::vector<WordReading> values;
    for (const std::string& text : source.Items()) {
        WordReading reading = FromEnglish(text);
        // The result is reworded in `style` from a record that points at a local EntrySnapshot;
        // the pointer is cleared before `entry` goes out of scope.
        if (style != English && reading.wordClass != 0xFF) {
            AnalysisRecord record;
            EntrySnapshot entry;
            entry.typeNumber = 1;
            record.entry = &entry;
            record.wordClass = reading.wordClass;
            record.features = reading.features;
            reading.result = ResultString(reading.lemma, WordFeatures(record, style));
            record.entry = nullptr;
        }
        values.push_back(std::move(reading));
    }
    return values;
}

}  // namespace

bool ReadWord(const std::string& token, bool lemmaIsParticiple, int style,
              std::vector<WordReading>& readings) {
    readings.clear();
    std::string word = token;
    LowerRussian(word);
    // The word is lowered, converted and cut to kDescribedWordCapacity before analysis.
    LongAnsiToAsc(word);
    std::string buffer = Cut(word, kDescribedWordCapacity);

    ReadingsList list;
    std::vector<WordReading> values;
    AnalysisRecord* head = nullptr;
    if (!AnalyseWord(buffer, kDescribedWordCapacity, head)) {
        // The list is released even when analysis fails, before falling back to the rules for
        // unknown words.
        ReleaseAnalysisList(head);
        if (!DescribeUnknownWord(buffer, list, lemmaIsParticiple, style)) return false;
        values = RuleReadings(buffer, list, lemmaIsParticiple, style);
    } else {
        for (const AnalysisRecord* record = head; record; record = record->next) {
            const ReadingText text = DescribeReading(*record, lemmaIsParticiple, style);
            std::string result = ResultString(text.lemma, text.features);
            // A string the list does not take gets no value.
            if (!list.Add(result)) continue;
            WordReading reading;
            reading.result = std::move(result);
            reading.lemma = text.lemma;
            reading.wordClass = record->wordClass;
            reading.features = record->features;
            values.push_back(std::move(reading));
        }
        ReleaseAnalysisList(head);
    }

    // In the flat line's order; a string the values lack keeps its text alone.
    for (const std::string& item : list.Items()) {
        WordReading* found = nullptr;
        // This is a linear search that moves out the first value whose result string matches the
        // list item.
        for (WordReading& value : values) {
            if (value.result == item) {
                found = &value;
                break;
            }
        }
        if (found) {
            readings.push_back(std::move(*found));
        } else {
            // Such a reading keeps its class and features at 0xFF.
            WordReading reading;
            reading.result = item;
            reading.lemma = LemmaOf(item);
            readings.push_back(std::move(reading));
        }
    }
    return true;
}

}  // namespace lexova
