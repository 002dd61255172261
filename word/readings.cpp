#include "word/readings.h"

#include <algorithm>
#include <utility>

#include "grammar_text/wording.h"
#include "synthesis/lemma.h"
#include "text/short_string.h"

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

// The place of `key` among `items` (in CompareFolded order of `keyOf`), and
// whether an equal one is there.
template <typename Item, typename KeyOf>
std::pair<typename std::vector<Item>::iterator, bool> FindFolded(std::vector<Item>& items,
                                                                 std::string_view key,
                                                                 KeyOf keyOf) {
    auto at = std::lower_bound(items.begin(), items.end(), key,
                               [&](const Item& item, std::string_view value) {
                                   return CompareFolded(keyOf(item), value) < 0;
                               });
    return {at, at != items.end() && CompareFolded(keyOf(*at), key) == 0};
}

}  // namespace

int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Folded(a[i]);
        const unsigned char y = Folded(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ReadingsList::Add(const std::string& text) {
    const auto [at, present] = FindFolded(items_, text, [](const std::string& item) -> const std::string& { return item; });
    if (present) return false;
    items_.insert(at, text);
    return true;
}

bool AddReading(std::vector<WordReading>& readings, WordReading reading) {
    const auto [at, present] = FindFolded(readings, reading.result,
                                          [](const WordReading& item) -> const std::string& { return item.result; });
    if (present) {
        // A name and a common word that read the word alike: the flat line
        // cannot tell them apart, and the reading stays the common word's.
        if (at->nameKind != reading.nameKind) {
            at->nameKind = NameKind::None;
            TagList kept;
            for (const Tag& tag : at->tags)
                if (tag.feature != TagFeature::NameType) kept.Add(tag);
            at->tags = kept;
        }
        at->nameInCapitals = at->nameInCapitals && reading.nameInCapitals &&
                             at->nameKind != NameKind::None;
        return false;
    }
    readings.insert(at, std::move(reading));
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

WordReading ReadingValue(const AnalysisRecord& record, bool lemmaIsParticiple, int style,
                         ReadingSource source) {
    WordReading value;
    value.wordClass = record.wordClass;
    value.features = record.features;
    // The confirming entry's marks, before building the lemma may change the snapshot.
    if (record.entry != nullptr) {
        value.mark = record.entry->mark;
        value.marks = record.entry->marks;
        value.nameKind = record.entry->nameKind;
        value.nameInCapitals = record.entry->nameInCapitals;
    }
    value.tags = ReadingTags(record);
    ReadingText text = DescribeReading(record, lemmaIsParticiple, style);
    value.lemma = std::move(text.lemma);
    value.wording = std::move(text.features);
    value.result = ResultString(value.lemma, value.wording);
    value.source = source;
    return value;
}

}  // namespace lexova
