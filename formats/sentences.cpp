#include "formats/sentences.h"

#include <array>
#include <string_view>

namespace lexova {

namespace {

// The first code point of a UTF-8 text (0 for an empty or broken one).
char32_t FirstCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return lead;
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() < length) return 0;
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return cp;
}

bool IsCapital(char32_t cp) {
    return (cp >= 0x410 && cp <= 0x42F) || cp == 0x401 || (cp >= 'A' && cp <= 'Z');
}

bool IsDigit(char32_t cp) { return cp >= '0' && cp <= '9'; }

bool IsTerminal(const Token& token) {
    const std::string_view t = token.text;
    return token.kind == TokenKind::Punctuation &&
           (t == "." || t == "!" || t == "?" || t == "\u2026");
}

bool IsCloser(const Token& token) {
    const std::string_view t = token.text;
    return token.kind == TokenKind::Punctuation &&
           (t == "\u00BB" || t == ")" || t == "]" || t == "\"" || t == "'" || t == "\u201D" ||
            t == "\u201C" || t == "\u2019");
}

bool Glued(const Token& left, const Token& right) { return left.end == right.begin; }

// Abbreviations after which a full stop does not end a sentence even when a
// capital follows: a name, a title or a reference comes next.
bool IsAbbreviation(std::string_view word) {
    static constexpr std::array<std::string_view, 38> kWords = {
        "г",    "гг",   "ул",   "пр",   "просп", "пер",  "пл",   "наб",  "им",   "акад",
        "проф", "доц",  "канд", "тов",  "гр",    "св",   "см",   "ср",   "напр", "обл",
        "р",    "с",    "пос",  "ст",   "ок",    "т",    "рис",  "табл", "гл",   "п",
        "пп",   "ч",    "стр",  "д",    "ж",     "изд",  "ред",  "бул",
    };
    for (std::string_view known : kWords)
        if (word == known) return true;
    return false;
}

// The text of a word in lower case, for the abbreviation list (Russian
// capitals only).
std::string Lowered(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto a = static_cast<unsigned char>(out[i]);
        const auto b = static_cast<unsigned char>(out[i + 1]);
        if (a == 0xD0 && b >= 0x90 && b <= 0x9F) {  // А..П
            out[i + 1] = static_cast<char>(b + 0x20);
        } else if (a == 0xD0 && b >= 0xA0 && b <= 0xAF) {  // Р..Я
            out[i] = static_cast<char>(0xD1);
            out[i + 1] = static_cast<char>(b - 0x20);
        }
    }
    return out;
}

// Whether a full stop at `dot` may end a sentence, judged by what stands
// before it.
bool StopMayEnd(std::span<const Token> tokens, std::size_t dot) {
    if (dot == 0) return true;
    const Token& previous = tokens[dot - 1];
    if (previous.kind != TokenKind::Word || !Glued(previous, tokens[dot])) return true;
    const char32_t first = FirstCodePoint(previous.text);
    // An initial: one capital letter.
    if (IsCapital(first) && previous.text.size() == (first < 0x80 ? 1u : 2u)) return false;
    const std::string word = Lowered(previous.text);
    const Token* beforeWord = dot >= 2 ? &tokens[dot - 2] : nullptr;
    const Token* beforeThat = dot >= 3 ? &tokens[dot - 3] : nullptr;
    const bool afterT = beforeWord && beforeThat && beforeWord->text == "." &&
                        Lowered(beforeThat->text) == "т";
    // т. д. and т. п. may end a sentence; т. е., т. к., т. н. never do.
    if (afterT) return word == "д" || word == "п";
    // A year: "1990 г.", "1990-1995 гг.".
    if ((word == "г" || word == "гг") && beforeWord && beforeWord->kind != TokenKind::Punctuation &&
        IsDigit(FirstCodePoint(beforeWord->text)))
        return true;
    return !IsAbbreviation(word);
}

}  // namespace

bool IsOpeningMark(const Token& token) {
    const std::string_view t = token.text;
    return token.kind == TokenKind::Punctuation &&
           (t == "\u00AB" || t == "(" || t == "[" || t == "\"" || t == "'" || t == "\u201E" ||
            t == "\u201C" || t == "\u2018" || t == "-" || t == "\u2013" || t == "\u2014");
}

std::vector<std::size_t> SentenceStarts(std::span<const Token> tokens) {
    std::vector<std::size_t> starts;
    bool startPending = true;
    const std::size_t n = tokens.size();
    std::size_t i = 0;
    while (i < n) {
        if (tokens[i].kind == TokenKind::Paragraph) {
            startPending = true;
            ++i;
            continue;
        }
        if (startPending) {
            starts.push_back(i);
            startPending = false;
        }
        if (!IsTerminal(tokens[i])) {
            ++i;
            continue;
        }
        // A run of terminal marks ("?!", "...") and the closers after it.
        std::size_t j = i;
        while (j + 1 < n && IsTerminal(tokens[j + 1])) ++j;
        const bool singleStop = j == i && tokens[i].text == ".";
        std::size_t next = j + 1;
        // Closers stand against the mark (a quote after a blank opens the next sentence).
        while (next < n && IsCloser(tokens[next]) && Glued(tokens[next - 1], tokens[next])) ++next;
        if (next >= n) break;
        // A full stop with no blank on either side is inside a word or number.
        if (singleStop && next == j + 1 && i > 0 && Glued(tokens[i - 1], tokens[i]) &&
            Glued(tokens[i], tokens[next]) && tokens[next].kind != TokenKind::Punctuation) {
            i = next;
            continue;
        }
        std::size_t word = next;
        while (word < n && (IsOpeningMark(tokens[word]) || IsBlankToken(tokens[word]))) ++word;
        bool ends = false;
        if (word >= n || tokens[word].kind == TokenKind::Paragraph) {
            ends = true;
        } else {
            const char32_t first = FirstCodePoint(tokens[word].text);
            if (IsCapital(first) || IsDigit(first))
                ends = !singleStop || StopMayEnd(tokens, i);
        }
        if (ends && tokens[next].kind != TokenKind::Paragraph) {
            starts.push_back(next);
        }
        i = next;
    }
    return starts;
}

}  // namespace lexova
