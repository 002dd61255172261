/*
 * Turns the word service's readings of a code page 1251 word into the formats' TokenReading
 * values. TokenReadingsOf gets the word's readings from ReadingsOfToken and passes each one
 * through FormatReading. FormatReading takes the UD tag from the reading's tags and converts the
 * lemma and wording to UTF-8. A proper name's lemma first goes through NameLemma, which
 * capitalises byte by byte in code page 1251, so it must run before the conversion.
 */
#include "formats/token_readings.h"

#include <algorithm>

#include "text/cp1251_literal.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

namespace lexova {

namespace {

// The capital of a lower-case Russian letter (code page 1251); other bytes
// are left alone.
char Capital(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xE0) return static_cast<char>(byte - 0x20);  // а..я
    if (byte == 0xB8) return static_cast<char>(0xA8);          // ё
    return c;
}

// Whether a part of a compound name is a linking word that stays lower case
// between two capitalised parts (Ростов-на-Дону, Комсомольск-на-Амуре,
// Рио-де-Жанейро).
bool IsLinkingWord(std::string_view part) {
    for (std::string_view word : {W("на"), W("де"), W("ла"), W("ле"), W("дель"), W("да"),
                                  W("ди"), W("дю"), W("ан"), W("сюр")}) {
        if (part == word) return true;
    }
    return false;
}

}  // namespace

std::string CapitalisedName(std::string_view lemma) {
    std::string out(lemma);
    std::size_t start = 0;
    // Walks the parts between hyphens, and `<=` lets the last part (or an empty lemma) be visited
    // once. Example ростов-на-дону: the parts lie at 0..6, 7..9 and 10..14, and only на is both
    // inner and linking, which gives Ростов-на-Дону.
    while (start <= out.size()) {
        const std::size_t end = std::min(out.find('-', start), out.size());
        // A linking word stays lower case only between two parts, so at the start or the end it is
        // capitalised. Empty parts from doubled or trailing hyphens are skipped by end > start.
        const bool inner = start > 0 && end < out.size();
        if (end > start && !(inner && IsLinkingWord(std::string_view(out).substr(start, end - start))))
            out[start] = Capital(out[start]);
        start = end + 1;
    }
    return out;
}

std::string NameLemma(std::string_view lemma, bool inCapitals) {
    if (!inCapitals) return CapitalisedName(lemma);
    std::string out(lemma);
    for (char& c : out) c = Capital(c);
    return out;
}

TokenReading FormatReading(const WordReading& reading) {
    const UdTag ud = UdTagOf(reading.tags);
    TokenReading value;
    const bool proper = ud.upos == "PROPN";
    value.lemma =
        Cp1251ToUtf8(proper ? NameLemma(reading.lemma, reading.nameInCapitals) : reading.lemma);
    value.upos = std::string(ud.upos);
    value.feats = ud.feats;
    value.wording = Cp1251ToUtf8(WordingWithoutSeparator(reading.wording));
    value.source = reading.source;
    return value;
}

bool TokenReadingsOf(std::string_view token, const WordOptions& options,
                     std::vector<TokenReading>& readings) {
    // Cleared first, so that a false return leaves `readings` empty.
    readings.clear();
    const WordReadings found =
        ReadingsOfToken(token, options.lemmaIsParticiple, options.style, options.guess,
                        options.analogy);
    readings.reserve(found.readings.size());
    for (const WordReading& reading : found.readings) readings.push_back(FormatReading(reading));
    return !readings.empty();
}

}  // namespace lexova
