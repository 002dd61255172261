// Reading the text format (one line per token) back into tokens.
#include "formats/format_support.h"
#include "formats/format_writer.h"

namespace lexova {

namespace {

using format_support::AtLine;
using format_support::SplitLines;

// "LEMMA [FEATURES] LEMMA [FEATURES] " into readings; false when the text
// does not have that shape.
bool ParseReadings(std::string_view rest, std::vector<TokenReading>& readings) {
    // Each reading is the lemma up to " [" and the wording up to the next "]": "окно [Noun, Prep,
    // Sg, ] " gives lemma "окно" and wording "Noun, Prep, Sg". Empty text yields no readings and
    // true. Only lemma and wording are set.
    std::size_t i = 0;
    while (i < rest.size()) {
        const std::size_t open = rest.find(" [", i);
        if (open == std::string_view::npos) return false;
        const std::size_t close = rest.find(']', open + 2);
        if (close == std::string_view::npos) return false;
        TokenReading reading;
        reading.lemma = std::string(rest.substr(i, open - i));
        reading.wording =
            std::string(WordingWithoutSeparator(rest.substr(open + 2, close - open - 2)));
        readings.push_back(std::move(reading));
        i = close + 1;
        // The single blank between readings, or the trailing one, is skipped so the next lemma
        // starts at its first character.
        if (i < rest.size() && rest[i] == ' ') ++i;
    }
    return true;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool ReadTextFormat(std::string_view text, std::vector<Token>& tokens, std::string& error) {
    tokens.clear();
    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        // A UTF-8 byte order mark is dropped, and only from the first line.
        if (n == 0 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        Token token;
        if (line == "PRG PRG []") {
            token.kind = TokenKind::Paragraph;
            tokens.push_back(std::move(token));
            continue;
        }
        // The token is everything before the first blank.
        const std::size_t blank = line.find(' ');
        // A blank at position 0 would leave the token text empty, so that line is rejected as
        // well.
        if (blank == std::string_view::npos || blank == 0) {
            error = AtLine(n + 1) + "not a token line";
            return false;
        }
        token.text = std::string(line.substr(0, blank));
        const std::string_view rest = line.substr(blank + 1);
        const std::string echo = token.text + " [" + token.text + "]";
        if (rest == echo) {
            token.kind = TokenKind::Punctuation;
        } else if (AllDigits(token.text) && rest == token.text + " [\u0447\u0438\u0441\u043B\u043E]") {
            token.kind = TokenKind::Number;
        } else if (rest.ends_with(" [??]") &&
                   rest.substr(0, rest.size() - 5).find(' ') == std::string_view::npos) {
            token.kind = TokenKind::Word;
        } else if (!ParseReadings(rest, token.readings)) {
            error = AtLine(n + 1) + "the readings are not LEMMA [FEATURES] ...";
            return false;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

}  // namespace lexova
