// A token of annotated text as the output formats carry it: the text as
// written, where it stands in the input, what kind of token it is and its
// readings. Every format writes these values and its reader gives them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "word/readings.h"

namespace lexova {

enum class TokenKind : std::uint8_t {
    Word,         // a run of word characters that is not all digits (with or without readings)
    Number,       // all digits, without readings
    Punctuation,  // one other character, or a lone hyphen
    Paragraph,    // a paragraph mark: no text
};

// One reading as the formats give it. Texts are UTF-8.
struct TokenReading {
    std::string lemma;
    std::string upos;      // the Universal Dependencies part of speech
    std::string feats;     // UD features, "Case=Loc|Number=Sing"; empty when none
    std::string wording;   // Lexova's wording, without the separator after its last word
    ReadingSource source = ReadingSource::Dictionary;
    std::optional<double> probability;  // when a model has scored the reading

    bool operator==(const TokenReading&) const = default;
};

// Readings that their maker holds for many tokens at once (the corpus run's
// memory of words), with what a writer last made of them: a writer that
// renders the readings the same way for every token keeps its text here and
// appends it for the next token that shares them.
struct SharedReadings {
    std::vector<TokenReading> readings;
    mutable std::string rendered;              // the text a writer made of the readings
    mutable const void* renderedBy = nullptr;  // which writer's kind made it (null: none)
};

struct Token {
    std::string text;          // as written in the input (UTF-8); empty for a paragraph mark
    std::uint64_t begin = 0;   // byte offsets of the token in its input: [begin, end)
    std::uint64_t end = 0;
    TokenKind kind = TokenKind::Word;
    std::vector<TokenReading> readings;  // in the order of the text format's line
    // Readings held elsewhere that stand instead of `readings` when set and
    // outlive every use of the token (the corpus run hands the readings it
    // remembers for a word this way instead of copying them).
    const SharedReadings* sharedReadings = nullptr;
    std::optional<std::size_t> best;     // the reading a model chose, when one did

    // The token's readings: the shared ones when set, else its own.
    const std::vector<TokenReading>& Readings() const {
        return sharedReadings ? sharedReadings->readings : readings;
    }

    // Equal text, place, kind, readings and choice (wherever the readings are held).
    bool operator==(const Token& other) const {
        return text == other.text && begin == other.begin && end == other.end &&
               kind == other.kind && Readings() == other.Readings() && best == other.best;
    }
};

// The names the formats use: "word", "number", "punct", "paragraph";
// "dictionary", "rule" (ReadingSource::UnknownWord, a rule for words the
// dictionary does not hold). The parsers return false on any other text.
std::string_view TokenKindName(TokenKind kind);
bool ParseTokenKind(std::string_view name, TokenKind& kind);
std::string_view ReadingSourceName(ReadingSource source);
bool ParseReadingSource(std::string_view name, ReadingSource& source);

// The reading the one-reading columns of a format show: the chosen one when
// a model chose, else the first; null when the token has no readings.
const TokenReading* ShownReading(const Token& token);

// What stands in a token's lemma column when it has no reading: the text
// itself for numbers and punctuation, the text with its Russian capitals
// lowered (and ё as е) for a word the analysis does not know, as the text
// format writes them.
std::string BareLemma(const Token& token);

// True when the token is white space only (a tab, a no-break space), which
// the formats that separate their fields by white space leave out.
bool IsBlankToken(const Token& token);

// The length of the valid UTF-8 sequence that starts at `pos`, or 0 when
// the bytes there are not one.
std::size_t ValidUtf8Length(std::string_view text, std::size_t pos);

// Whether `text` is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Appends `text` with every byte that is not part of valid UTF-8 written as
// U+FFFD (the formats that must be UTF-8 use it for input that was not).
void AppendValidUtf8(std::string& out, std::string_view text);

// A probability as the formats write it: the shortest text without an
// exponent that reads back as the same number ("0.0003", "1").
// The parser gives no probability for an empty text and false for one that
// is not a finite number.
std::string FormatProbability(double value);
bool ParseProbability(std::string_view text, std::optional<double>& value);

// The text of a Lexova wording without the separator after its last word
// ("Noun, Prep, Sg, Neutr, Unanim, " -> "Noun, Prep, Sg, Neutr, Unanim").
std::string_view WordingWithoutSeparator(std::string_view wording);

}  // namespace lexova
