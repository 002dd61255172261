/*
 * Marks capitalised, guessed nouns inside a sentence as proper nouns. ProposeProperNouns first
 * checks whether any token is a candidate at all and returns at once if none is. Otherwise it
 * walks the tokens against the starts from SentenceStarts, tracking whether the sentence's first
 * word is still to come and which non-blank token came last. It then rewrites the noun readings of
 * candidates that neither open a sentence nor follow an opening mark, colon or semicolon, copying
 * shared readings into the token before changing them.
 */
#include "formats/proper_nouns.h"

#include <algorithm>
#include <string_view>

#include "formats/sentences.h"
#include "formats/token_readings.h"
#include "text/text_codec.h"

namespace lexova {

namespace {

// Whether the UTF-8 text starts with А..Я or Ё.
bool StartsWithRussianCapital(std::string_view text) {
    // A Cyrillic capital takes two bytes in UTF-8, so shorter text cannot start with one.
    if (text.size() < 2) return false;
    const auto a = static_cast<unsigned char>(text[0]), b = static_cast<unsigned char>(text[1]);
    return a == 0xD0 && ((b >= 0x90 && b <= 0xAF) || b == 0x81);
}

// Whether the UTF-8 text holds а..я or ё anywhere.
bool HasRussianLowerCase(std::string_view text) {
    // Every byte offset is tried, not only character starts; i + 1 < size keeps the pair inside
    // the text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        if ((a == 0xD0 && b >= 0xB0 && b <= 0xBF) || (a == 0xD1 && ((b >= 0x80 && b <= 0x8F) || b == 0x91)))
            return true;
    }
    return false;
}

// Marks after which a capital may open a quotation or a new clause rather
// than name something.
bool OpensQuotation(const Token& token) {
    return IsOpeningMark(token) ||
           (token.kind == TokenKind::Punctuation && (token.text == ":" || token.text == ";"));
}

// Empty readings give false, so a token without readings is never a candidate.
bool AllGuessed(const std::vector<TokenReading>& readings) {
    return !readings.empty() && std::all_of(readings.begin(), readings.end(), [](const TokenReading& r) {
        return r.source == ReadingSource::Guess;
    });
}

bool HasNoun(const std::vector<TokenReading>& readings) {
    return std::any_of(readings.begin(), readings.end(),
                       [](const TokenReading& r) { return r.upos == "NOUN"; });
}

}  // namespace

void ProposeProperNouns(std::vector<Token>& tokens) {
    // Cheap test first: most lines have no guessed capitalised word.
    const auto candidate = [](const Token& token) {
        return token.kind == TokenKind::Word && StartsWithRussianCapital(token.text) &&
               HasRussianLowerCase(token.text) && AllGuessed(token.Readings()) &&
               HasNoun(token.Readings());
    };
    if (std::none_of(tokens.begin(), tokens.end(), candidate)) return;

    const std::vector<std::size_t> starts = SentenceStarts(tokens);
    std::size_t nextStart = 0;  // index into `starts`
    bool firstWordPending = true;
    const Token* previous = nullptr;  // the last token that is not white space
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (nextStart < starts.size() && starts[nextStart] == i) {
            ++nextStart;
            firstWordPending = true;
            previous = nullptr;
        }
        if (token.kind == TokenKind::Paragraph) {
            firstWordPending = true;
            previous = nullptr;
            continue;
        }
        if (IsBlankToken(token)) continue;
        // After "Он сказал: Москва" the colon makes "Москва" an opening word, so it is left alone.
        const bool opening = firstWordPending || previous == nullptr || OpensQuotation(*previous);
        // Punctuation before the first word, such as an opening quote, does not clear
        // firstWordPending, so the word after it still counts as sentence-initial.
        if (token.kind == TokenKind::Word || token.kind == TokenKind::Number) firstWordPending = false;
        previous = &token;
        if (opening || !candidate(token)) continue;
        // Readings are copied out of the shared set before editing, so other tokens that share it
        // keep their noun readings.
        if (token.sharedReadings) {
            token.readings = token.sharedReadings->readings;
            token.sharedReadings = nullptr;
        }
        for (TokenReading& reading : token.readings) {
            if (reading.upos != "NOUN") continue;
            reading.upos = "PROPN";
            // The lemma goes through the 1251 encoding because CapitalisedName works on that form,
            // and then comes back to UTF-8.
            reading.lemma = Cp1251ToUtf8(CapitalisedName(Utf8ToCp1251(reading.lemma)));
        }
    }
}

}  // namespace lexova
