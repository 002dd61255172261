#include "formats/token_readings.h"

#include "text/text_codec.h"
#include "word/describe_word.h"

namespace lexova {

TokenReading FormatReading(const WordReading& reading) {
    const UdTag ud = UdTagOf(reading.tags);
    TokenReading value;
    value.lemma = Cp1251ToUtf8(reading.lemma);
    value.upos = std::string(ud.upos);
    value.feats = ud.feats;
    value.wording = Cp1251ToUtf8(WordingWithoutSeparator(reading.wording));
    value.source = reading.source;
    return value;
}

bool TokenReadingsOf(std::string_view token, const WordOptions& options,
                     std::vector<TokenReading>& readings) {
    readings.clear();
    const WordReadings found =
        ReadingsOfToken(token, options.lemmaIsParticiple, options.style, options.guess,
                        options.analogy);
    readings.reserve(found.readings.size());
    for (const WordReading& reading : found.readings) readings.push_back(FormatReading(reading));
    return !readings.empty();
}

}  // namespace lexova
