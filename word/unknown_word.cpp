#include "word/unknown_word.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/analyse_word.h"
#include "core/record.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {
namespace {

// Longest letter run after the digits of an ordinal (1990-х, 3-его is not one).
constexpr std::size_t kOrdinalEndingMax = 3;
// Shortest rest after a first element that is analysed.
constexpr std::size_t kRestMin = 4;

// Gives the lemma a reading of a model word stands for, or nothing to drop it.
using Relemma = std::function<std::optional<std::string>(const AnalysisRecord&, const std::string&)>;

// Analyses `model` (code page 1251) and adds the value of every reading that
// `relemma` keeps, with the lemma it gives. True when one was kept.
bool AddReadingsOf(std::string_view model, std::vector<WordReading>& readings,
                   bool lemmaIsParticiple, int style, const Relemma& relemma) {
    std::string buffer = Cut(model, kDescribedWordCapacity);
    ShortAnsiToAsc(buffer, kDescribedWordCapacity);
    AnalysisRecord* head = nullptr;
    bool added = false;
    if (AnalyseWord(buffer, kDescribedWordCapacity, head)) {
        for (const AnalysisRecord* record = head; record; record = record->next) {
            WordReading value =
                ReadingValue(*record, lemmaIsParticiple, style, ReadingSource::UnknownWord);
            std::optional<std::string> lemma = relemma(*record, value.lemma);
            if (!lemma) continue;
            value.lemma = std::move(*lemma);
            value.result = ResultString(value.lemma, value.wording);
            AddReading(readings, std::move(value));
            added = true;
        }
    }
    ReleaseAnalysisList(head);
    return added;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllLowerLetters(std::string_view text) {
    for (char c : text)
        if (!IsLowerLetter(static_cast<unsigned char>(c))) return false;
    return true;
}

// The forms of the model of ordinals, the ordinal пятый.
const std::array<std::string_view, 13> kOrdinalModelForms = {
    W("пятый"), W("пятого"), W("пятому"), W("пятым"), W("пятом"), W("пятая"), W("пятой"),
    W("пятую"), W("пятою"), W("пятое"), W("пятые"), W("пятых"), W("пятыми")};

// 1. Ordinals written with digits: 1990-х, 3-го, 7-я.
bool OrdinalWithDigits(const std::string& word, std::vector<WordReading>& readings, bool participle,
                       int style) {
    const std::size_t hyphen = word.find('-');
    if (hyphen == 0 || hyphen == std::string::npos) return false;
    const std::string_view digits = std::string_view(word).substr(0, hyphen);
    const std::string_view ending = std::string_view(word).substr(hyphen + 1);
    for (char c : digits)
        if (!IsDigit(c)) return false;
    if (ending.empty() || ending.size() > kOrdinalEndingMax || !AllLowerLetters(ending)) return false;

    // Every form of the model that ends in the written letters.
    const std::string model(W("пятый"));
    std::string lemma(digits);
    lemma += '-';
    lemma += W("й");
    bool added = false;
    for (std::string_view form : kOrdinalModelForms) {
        if (!form.ends_with(ending)) continue;
        added |= AddReadingsOf(form, readings, participle, style,
                               [&](const AnalysisRecord&, const std::string& modelLemma) {
                                   return modelLemma == model ? std::optional(lemma) : std::nullopt;
                               });
    }
    return added;
}

// 1b. Ordinals written in Roman numerals (XIX век, Пётр III, глава IV): two
// or more capitals I, V, X, L, C in the canonical order of a number below
// 400. A numeral does not inflect, so it stands for every form of the
// ordinal; the numeral as written is the lemma. Single letters (X, I, C)
// are left alone: they are as often letters, variables or grades.
std::string RomanNumeral(int value) {
    static constexpr std::array<std::pair<int, std::string_view>, 9> kDigits = {{
        {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
    std::string out;
    for (const auto& [amount, letters] : kDigits)
        for (; value >= amount; value -= amount) out += letters;
    return out;
}

bool IsRomanOrdinal(std::string_view word) {
    if (word.size() < 2 || word.size() > 12) return false;
    int value = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto digit = [](char c) {
            switch (c) {
                case 'I': return 1;
                case 'V': return 5;
                case 'X': return 10;
                case 'L': return 50;
                case 'C': return 100;
                default: return 0;
            }
        };
        const int here = digit(word[i]);
        if (here == 0) return false;
        const int next = i + 1 < word.size() ? digit(word[i + 1]) : 0;
        value += next > here ? -here : here;
    }
    return value > 0 && value < 400 && RomanNumeral(value) == word;
}

bool RomanOrdinal(const std::string& word, std::vector<WordReading>& readings, bool participle,
                  int style) {
    if (!IsRomanOrdinal(word)) return false;
    const std::string model(W("пятый"));
    bool added = false;
    for (std::string_view form : kOrdinalModelForms) {
        added |= AddReadingsOf(form, readings, participle, style,
                               [&](const AnalysisRecord&, const std::string& modelLemma) {
                                   return modelLemma == model ? std::optional(word) : std::nullopt;
                               });
    }
    return added;
}

// 2. Adjectives of the two most productive suffixes, in a full-form ending:
// "-ский"/"-цкий" (жулебинского, адренергической) declined like русский, and
// "-ный"/"-овый"/"-евый" (пилонного, квартовыми) declined like новый. The
// second kind leaves out the endings a noun shares (-ом, -ой, -ою), which an
// unknown noun in "-н" would take too.
struct AdjectiveSuffix {
    std::array<std::string_view, 2> suffixes;  // an empty one is unused
    std::string_view modelStem;                // the model's stem, with its suffix
    std::string_view modelLemma;
    std::vector<std::string_view> endings;     // longest first among those sharing a tail
    std::string_view lemmaEnding;
};

bool SuffixAdjective(const std::string& word, std::vector<WordReading>& readings, bool participle,
                       int style) {
    static const std::array<AdjectiveSuffix, 2> kKinds = {{
        {{W("ск"), W("цк")}, W("русск"), W("русский"),
         {W("ими"), W("ого"), W("ому"), W("ий"), W("им"), W("ом"), W("ая"), W("ой"), W("ую"), W("ою"),
          W("ое"), W("ие"), W("их")},
         W("ий")},
        {{W("н"), W("ов")}, W("нов"), W("новый"),
         {W("ыми"), W("ого"), W("ому"), W("ый"), W("ым"), W("ых"), W("ая"), W("ую"), W("ое"), W("ые")},
         W("ый")},
    }};
    for (const AdjectiveSuffix& kind : kKinds) {
        for (std::string_view ending : kind.endings) {
            if (!word.ends_with(ending)) continue;
            const std::string_view stem = std::string_view(word).substr(0, word.size() - ending.size());
            for (std::string_view suffix : kind.suffixes) {
                if (suffix.empty() || !stem.ends_with(suffix)) continue;
                // At least three letters before the suffix, and nothing but
                // letters and inner hyphens (греко-романском).
                const std::string_view root = stem.substr(0, stem.size() - suffix.size());
                if (root.size() < 3 || root.front() == '-' || root.back() == '-') return false;
                for (char c : root)
                    if (c != '-' && !IsLowerLetter(static_cast<unsigned char>(c))) return false;

                const std::string model(kind.modelLemma);
                std::string lemma(stem);
                lemma += kind.lemmaEnding;
                std::string form(kind.modelStem);
                form += ending;
                return AddReadingsOf(form, readings, participle, style,
                                     [&](const AnalysisRecord& record, const std::string& modelLemma) {
                                         return record.wordClass == Adjective && modelLemma == model
                                                    ? std::optional(lemma)
                                                    : std::nullopt;
                                     });
            }
        }
    }
    return false;
}

// 3. A productive first element before a known noun or adjective.
bool FirstElement(const std::string& word, std::vector<WordReading>& readings, bool participle,
                       int style) {
    // No element begins another, so a word matches at most one of them.
    static const std::array<std::string_view, 55> kElements = {
        W("интернет"), W("четырех"), W("восточно"), W("западно"),
        W("электро"), W("девяти"), W("десяти"), W("восьми"), W("кардио"), W("контр"),
        W("северо"), W("ультра"), W("шести"), W("псевдо"), W("медиа"),
        W("видео"), W("гидро"), W("квази"), W("кибер"), W("макро"), W("метео"), W("микро"),
        W("мульт"), W("нейро"), W("пяти"), W("психо"), W("радио"), W("сверх"), W("супер"),
        W("транс"), W("трех"), W("южно"), W("двух"), W("одно"), W("мало"), W("много"),
        W("авиа"), W("авто"), W("агро"), W("аэро"), W("вело"), W("вице"), W("кино"),
        W("мега"), W("мини"), W("мото"), W("нано"), W("полу"), W("пост"), W("семи"),
        W("теле"), W("фото"), W("архи"), W("анти"), W("под")};
    for (std::string_view element : kElements) {
        if (word.size() < element.size() + kRestMin || !word.starts_with(element)) continue;
        const std::string_view rest = std::string_view(word).substr(element.size());
        if (!AllLowerLetters(rest)) continue;
        if (AddReadingsOf(rest, readings, participle, style,
                          [&](const AnalysisRecord& record, const std::string& restLemma) {
                              if (restLemma.empty()) return std::optional<std::string>();
                              if (record.wordClass != Noun && record.wordClass != Adjective)
                                  return std::optional<std::string>();
                              std::string lemma(element);
                              lemma += restLemma;
                              return std::optional(lemma);
                          })) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool UnknownWordReadings(const std::string& word, std::vector<WordReading>& readings,
                         bool lemmaIsParticiple, int style) {
    readings.clear();
    return OrdinalWithDigits(word, readings, lemmaIsParticiple, style) ||
           RomanOrdinal(word, readings, lemmaIsParticiple, style) ||
           SuffixAdjective(word, readings, lemmaIsParticiple, style) ||
           FirstElement(word, readings, lemmaIsParticiple, style);
}

}  // namespace lexova
