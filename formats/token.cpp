/*
 * Provides helpers shared by the token formats: names for token kinds and reading sources with
 * parsers that read them back, the reading a writer shows and the lemma used when there is none,
 * tests on UTF-8 text, and the text form of probabilities. Each parser compares against the same
 * names its writer emits, so written output reads back.
 */
#include "formats/token.h"

#include <charconv>
#include <cmath>

#include "text/ascansi.h"
#include "text/text_codec.h"

namespace lexova {

std::string_view TokenKindName(TokenKind kind) {
    switch (kind) {
        case TokenKind::Word: return "word";
        case TokenKind::Number: return "number";
        case TokenKind::Punctuation: return "punct";
        case TokenKind::Paragraph: return "paragraph";
    }
    // Reached only for a value outside the four named kinds.
    return "word";
}

// Matching against TokenKindName's own output keeps the parser and the writer on the same four
// names.
bool ParseTokenKind(std::string_view name, TokenKind& kind) {
    for (TokenKind k : {TokenKind::Word, TokenKind::Number, TokenKind::Punctuation,
                        TokenKind::Paragraph}) {
        if (TokenKindName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

std::string_view ReadingSourceName(ReadingSource source) {
    // Only UnknownWord is written as "rule"; every other source is written as "dictionary".
    return source == ReadingSource::UnknownWord ? "rule" : "dictionary";
}

bool ParseReadingSource(std::string_view name, ReadingSource& source) {
    if (name == "dictionary") source = ReadingSource::Dictionary;
    else if (name == "rule") source = ReadingSource::UnknownWord;
    else return false;
    return true;
}

const TokenReading* ShownReading(const Token& token) {
    const std::vector<TokenReading>& readings = token.Readings();
    if (readings.empty()) return nullptr;
    // An out-of-range `best` falls back to the first reading instead of indexing past the end.
    if (token.best && *token.best < readings.size()) return &readings[*token.best];
    return &readings.front();
}

std::string BareLemma(const Token& token) {
    // Non-words keep their text as written; a word is decoded, lower-cased and encoded back to
    // UTF-8.
    if (token.kind != TokenKind::Word) return token.text;
    // Without its stress accents and soft hyphens, as the text format's line
    // has it; characters without a 1251 form stay as written.
    DecodedLine decoded;
    DecodeLine(TextFormat::Utf8, token.text, decoded);
    LowerRussian(decoded.text);
    std::string lemma;
    // Cursor into decoded.opaque, starting at its first entry, for characters EncodeText puts back
    // as written.
    std::size_t opaqueNext = 0;
    EncodeText(TextFormat::Utf8, decoded.text, decoded.opaque, opaqueNext, lemma);
    return lemma;
}

bool IsBlankToken(const Token& token) {
    // Empty text is not blank, so a token with no text is never skipped as white space.
    if (token.text.empty()) return false;
    std::string_view text = token.text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        char32_t cp = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) length = 4, cp = lead & 0x07;
        else if (lead >= 0xE0) length = 3, cp = lead & 0x0F;
        else if (lead >= 0xC0) length = 2, cp = lead & 0x1F;
        // A sequence cut off by the end of the text makes the token not blank.
        if (pos + length > text.size()) return false;
        for (std::size_t i = 1; i < length; ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
        pos += length;
        const bool blank = cp == '\t' || cp == ' ' || cp == 0x0B || cp == 0x0C || cp == 0x85 ||
                           cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) ||
                           cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
                           cp == 0x3000 || cp == 0xFEFF;
        if (!blank) return false;
    }
    return true;
}

// Returns the byte length of a well-formed UTF-8 sequence at `pos`, or 0. Overlong forms fail the
// minimum test: E0 80 80 decodes to 0, which is below 0x800. Surrogates and values above 0x10FFFF
// also fail. `pos` must be below text.size().
std::size_t ValidUtf8Length(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, minimum = 0x10000;
    else return 0;
    if (pos + length > text.size()) return 0;
    // Keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            ++pos;
            continue;
        }
        // Shortcut for two-byte letters such as Cyrillic: a C2..DF lead with one continuation byte
        // is always well-formed, so ValidUtf8Length is not called.
        if (c >= 0xC2 && c <= 0xDF && pos + 1 < size &&
            (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
            pos += 2;
            continue;
        }
        const std::size_t length = ValidUtf8Length(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

void AppendValidUtf8(std::string& out, std::string_view text) {
    if (IsValidUtf8(text)) {
        out.append(text);
        return;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = ValidUtf8Length(text, pos);
        if (length == 0) {
            // Each bad byte becomes one U+FFFD, and scanning resumes at the next byte.
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
}

std::string FormatProbability(double value) {
    // The largest finite double has 309 integer digits in fixed form, which fits the buffer.
    char buffer[512];  // room for any double without an exponent
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

bool ParseProbability(std::string_view text, std::optional<double>& value) {
    value.reset();
    // Empty text means "no probability" and counts as success.
    if (text.empty()) return true;
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars accepts "inf" and "nan", so non-finite results are rejected here; trailing text
    // also fails.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

std::string_view WordingWithoutSeparator(std::string_view wording) {
    // Strips trailing blanks and commas: "Noun, Prep, " becomes "Noun, Prep".
    while (!wording.empty() && (wording.back() == ' ' || wording.back() == ','))
        wording.remove_suffix(1);
    return wording;
}

}  // namespace lexova
