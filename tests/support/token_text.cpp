/*
 * Cuts a UTF-8 line into tokens. Blanks are skipped, a maximal run of word characters forms one
 * token, and any other character, or a broken UTF-8 byte, forms a token of its own. Each token
 * gets byte offsets shifted by base, and a kind: Punctuation, Number when all digits, otherwise
 * Word.
 */
#include "tests/support/token_text.h"

namespace lexova::testing {

namespace {

// The length of the UTF-8 character at `pos` (1 for a broken one).
std::size_t CharLength(std::string_view text, std::size_t pos) {
    // Advancing by at least one byte keeps the scanning loops moving on invalid input.
    const std::size_t length = ValidUtf8Length(text, pos);
    return length == 0 ? 1 : length;
}

bool IsWordChar(std::string_view text, std::size_t pos) {
    // Digits and the hyphen are single bytes; a letter is a lead byte plus a continuation byte
    // from the fixed ranges below.
    const auto a = static_cast<unsigned char>(text[pos]);
    if ((a >= '0' && a <= '9') || a == '-') return true;
    // A lead byte at the very end of the line has no partner and is not a word character.
    if (pos + 1 >= text.size()) return false;
    const auto b = static_cast<unsigned char>(text[pos + 1]);
    return (a == 0xD0 && (b == 0x81 || (b >= 0x90 && b <= 0xBF))) ||
           (a == 0xD1 && (b == 0x91 || (b >= 0x80 && b <= 0x8F)));
}

}  // namespace

std::vector<Token> TokensOf(std::string_view line, std::uint64_t base) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == ' ') {
            ++pos;
            continue;
        }
        // The run grows by whole UTF-8 characters, so a token never ends inside a letter.
        std::size_t end = pos;
        while (end < line.size() && IsWordChar(line, end)) end += CharLength(line, end);
        // A character that cannot start a run still makes a token of its own, its full UTF-8
        // length long.
        if (end == pos) end = pos + CharLength(line, pos);
        Token token;
        token.text = std::string(line.substr(pos, end - pos));
        token.begin = base + pos;
        token.end = base + end;
        // A lone hyphen is Punctuation, but a run such as "-5" or "кто-то" is a word. Example:
        // "12" is a Number, "-" is Punctuation, and "-5" is a Word, because the hyphen is not a
        // digit.
        const bool word = IsWordChar(line, pos) && token.text != "-";
        bool digits = true;
        for (char c : token.text) digits = digits && c >= '0' && c <= '9';
        token.kind = !word ? TokenKind::Punctuation : digits ? TokenKind::Number : TokenKind::Word;
        tokens.push_back(std::move(token));
        pos = end;
    }
    return tokens;
}

}  // namespace lexova::testing
