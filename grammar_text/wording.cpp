#include "grammar_text/wording.h"

#include "grammar_text/tags.h"
#include "text/short_string.h"

namespace lexova {

namespace {

// Capacity of a feature text.
constexpr std::size_t kFeatureTextCapacity = 255;

// The words of the reading's tags in `style`, in the wording's order (the
// tag table holds the words of every style).
std::string Word(const AnalysisRecord& record, int style) {
    std::string text = WordTags(ReadingTags(record), style);
    CutInPlace(text, kFeatureTextCapacity);
    return text;
}

}  // namespace

std::string WordFeaturesEnglish(const AnalysisRecord& record) { return Word(record, English); }

std::string WordFeaturesRussianShort(const AnalysisRecord& record) {
    return Word(record, RussianShort);
}

std::string WordFeaturesRussianLong(const AnalysisRecord& record) {
    return Word(record, RussianLong);
}

std::string WordFeatures(const AnalysisRecord& record, int style) {
    switch (style) {
        case English:
            return WordFeaturesEnglish(record);
        case RussianShort:
            return WordFeaturesRussianShort(record);
        default:
            return WordFeaturesRussianLong(record);
    }
}

}  // namespace lexova
