// A capitalised word that only the guesser by analogy reads is taken for a
// proper noun inside a sentence, and only there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/proper_nouns.h"
#include "tests/support/token_text.h"

namespace lexova {
namespace {

TokenReading Reading(const std::string& lemma, const std::string& upos, ReadingSource source) {
    TokenReading reading;
    reading.lemma = lemma;
    reading.upos = upos;
    reading.wording = upos == "VERB" ? "Verb" : "Noun";
    reading.source = source;
    return reading;
}

// The tokens of `line`, every word with a guessed noun reading whose lemma
// is the word lowered (the test words are made up for it).
std::vector<Token> GuessedLine(std::string_view line) {
    std::vector<Token> tokens = testing::TokensOf(line);
    for (Token& token : tokens) {
        if (token.kind != TokenKind::Word) continue;
        token.readings = {Reading("кудрызов", "NOUN", ReadingSource::Guess),
                          Reading("кудрызовать", "VERB", ReadingSource::Guess)};
    }
    return tokens;
}

Token& WordAt(std::vector<Token>& tokens, std::string_view text) {
    for (Token& token : tokens)
        if (token.text == text) return token;
    ADD_FAILURE() << "no token " << text;
    return tokens.front();
}

TEST(ProposeProperNouns, OnlyACapitalisedGuessInsideASentenceBecomesAName) {
    struct Case {
        const char* line;
        const char* word;
        bool proper;
    };
    const Case cases[] = {
        {"Вчера приехал Кудрызов домой.", "Кудрызов", true},
        {"Кудрызов приехал.", "Кудрызов", false},              // the first word of the line
        {"Он спал. Кудрызов приехал.", "Кудрызов", false},     // the first of its sentence
        {"Он сказал: Кудрызов приехал.", "Кудрызов", false},   // after a colon
        {"Он читал «Кудрызов» вчера.", "Кудрызов", false},     // a quotation's first word
        {"— Кудрызов, иди.", "Кудрызов", false},               // direct speech
        {"Вчера приехал кудрызов домой.", "кудрызов", false},  // lower case
        {"Вчера приехал КУДРЫЗОВ домой.", "КУДРЫЗОВ", false},  // capitals only: an abbreviation
        {"Вчера приехали Петров и Кудрызов.", "Кудрызов", true},
    };
    for (const Case& c : cases) {
        std::vector<Token> tokens = GuessedLine(c.line);
        ProposeProperNouns(tokens);
        const Token& word = WordAt(tokens, c.word);
        ASSERT_EQ(word.Readings().size(), 2u) << c.line;
        const TokenReading& noun = word.Readings()[0];
        EXPECT_EQ(noun.upos, c.proper ? "PROPN" : "NOUN") << c.line;
        EXPECT_EQ(noun.lemma, c.proper ? "Кудрызов" : "кудрызов") << c.line;
        // The other readings stay as they were; the wording is the text format's.
        EXPECT_EQ(word.Readings()[1].upos, "VERB") << c.line;
        EXPECT_EQ(noun.wording, "Noun") << c.line;
    }
}

TEST(ProposeProperNouns, LeavesWordsTheDictionaryOrTheRulesRead) {
    for (ReadingSource source : {ReadingSource::Dictionary, ReadingSource::UnknownWord}) {
        std::vector<Token> tokens = testing::TokensOf("Вчера приехал Кудрызов.");
        Token& word = WordAt(tokens, "Кудрызов");
        word.readings = {Reading("кудрызов", "NOUN", ReadingSource::Guess),
                         Reading("кудрызов", "NOUN", source)};
        ProposeProperNouns(tokens);
        EXPECT_EQ(word.readings[0].upos, "NOUN");
        EXPECT_EQ(word.readings[1].upos, "NOUN");
    }
}

TEST(ProposeProperNouns, CopiesSharedReadingsInsteadOfChangingThem) {
    SharedReadings shared;
    shared.readings = {Reading("кудрызов", "NOUN", ReadingSource::Guess)};
    std::vector<Token> tokens = testing::TokensOf("Вчера приехал Кудрызов.");
    Token& word = WordAt(tokens, "Кудрызов");
    word.sharedReadings = &shared;
    ProposeProperNouns(tokens);
    EXPECT_EQ(word.sharedReadings, nullptr);
    ASSERT_EQ(word.readings.size(), 1u);
    EXPECT_EQ(word.readings[0].upos, "PROPN");
    EXPECT_EQ(shared.readings[0].upos, "NOUN");  // another token may hold them
}

}  // namespace
}  // namespace lexova
