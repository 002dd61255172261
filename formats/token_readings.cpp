#include "formats/token_readings.h"

#include <algorithm>

#include "analysis/analyse_word.h"
#include "app/describe_word.h"
#include "app/unknown_word.h"
#include "grammar_text/tags.h"
#include "text/ascansi.h"
#include "text/text_codec.h"

namespace lexova {

namespace {

unsigned char Folded(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xC0 && byte <= 0xDF) return static_cast<unsigned char>(byte + 0x20);
    if (byte == 0xA8 || byte == 0xB8) return 0xE5;
    return byte;
}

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

bool TokenReadingsOf(std::string_view token, const WordOptions& options,
                     std::vector<TokenReading>& readings) {
    readings.clear();
    std::string word(token);
    LowerRussian(word);
    LongAnsiToAsc(word);
    std::string buffer = word.substr(0, kDescribedWordCapacity);
    AnalysisRecord* head = nullptr;
    // Readings with the result string that orders them.
    std::vector<std::pair<std::string, TokenReading>> ordered;
    auto add = [&](std::string result, TokenReading reading) {
        auto at = std::lower_bound(ordered.begin(), ordered.end(), result,
                                   [](const auto& item, const std::string& value) {
                                       return CompareFolded(item.first, value) < 0;
                                   });
        if (at != ordered.end() && CompareFolded(at->first, result) == 0) return;
        ordered.insert(at, {std::move(result), std::move(reading)});
    };
    if (AnalyseWord(buffer, kDescribedWordCapacity, head)) {
        for (const AnalysisRecord* record = head; record; record = record->next) {
            const UdTag ud = UdTagOf(ReadingTags(*record));
            const ReadingText text =
                DescribeReading(*record, options.lemmaIsParticiple, options.style);
            TokenReading reading;
            reading.lemma = Cp1251ToUtf8(text.lemma);
            reading.upos = std::string(ud.upos);
            reading.feats = ud.feats;
            reading.wording = Cp1251ToUtf8(WordingWithoutSeparator(text.features));
            reading.source = ReadingSource::Dictionary;
            add(ResultString(text.lemma, text.features), std::move(reading));
        }
    } else if (options.guess) {
        ReadingsList guessed;
        if (DescribeUnknownWord(buffer, guessed, options.lemmaIsParticiple, options.style)) {
            for (const std::string& result : guessed.Items()) {
                const std::size_t open = result.find(" [");
                TokenReading reading;
                reading.lemma = Cp1251ToUtf8(result.substr(0, open));
                if (open != std::string::npos && result.size() > open + 3)
                    reading.wording = Cp1251ToUtf8(WordingWithoutSeparator(
                        std::string_view(result).substr(open + 2, result.size() - open - 3)));
                reading.upos.assign(1, 'X');
                reading.source = ReadingSource::Rule;
                add(result, std::move(reading));
            }
        }
    }
    ReleaseAnalysisList(head);
    for (auto& item : ordered) readings.push_back(std::move(item.second));
    return !readings.empty();
}

}  // namespace lexova
