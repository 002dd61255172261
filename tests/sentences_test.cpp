// Sentence boundaries within a line: abbreviations, initials, numbers,
// direct speech.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/sentences.h"
#include "tests/support/token_text.h"

namespace lexova {
namespace {

// The sentences of a line, each as its tokens joined by blanks where the
// text had a blank.
std::vector<std::string> Sentences(std::string_view line) {
    // SentenceStarts returns, in order, the index of the first token of each sentence, and this
    // helper turns those indexes back into text.
    const std::vector<Token> tokens = testing::TokensOf(line);
    const std::vector<std::size_t> starts = SentenceStarts(tokens);
    std::vector<std::string> sentences;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        // A sentence runs up to the next start, or to the end of the tokens for the last one. For
        // example, starts {0, 3} over 5 tokens give the ranges [0,3) and [3,5).
        const std::size_t end = s + 1 < starts.size() ? starts[s + 1] : tokens.size();
        std::string text;
        for (std::size_t i = starts[s]; i < end; ++i) {
            // A blank goes in only where the previous token's end offset differs from this token's
            // begin. So "т.д." stays joined while "т. д." keeps its blank, and the expected
            // strings can be written as the source text.
            if (i > starts[s] && tokens[i - 1].end != tokens[i].begin) text += ' ';
            text += tokens[i].text;
        }
        sentences.push_back(text);
    }
    return sentences;
}

// One input line and the exact sentences it must split into, in order.
struct Case {
    const char* line;
    std::vector<std::string> sentences;
};

TEST(SentenceStarts, CutsWhereASentenceEndsAndNowhereElse) {
    const Case cases[] = {
        // Plain ends, runs of marks, a lower-case continuation.
        {"Он пришёл. Она ушла.", {"Он пришёл.", "Она ушла."}},
        {"Что?! Нет... Да!", {"Что?!", "Нет...", "Да!"}},
        {"Ну… и что же… Ничего.", {"Ну… и что же…", "Ничего."}},
        {"Зачем? затем.", {"Зачем? затем."}},
        // Abbreviations.
        {"Это, т. е. почти всё, было. Потом нет.", {"Это, т. е. почти всё, было.", "Потом нет."}},
        {"Яблоки, груши и т.д. Потом сливы.", {"Яблоки, груши и т.д.", "Потом сливы."}},
        {"Яблоки, груши и т. д. Потом сливы.", {"Яблоки, груши и т. д.", "Потом сливы."}},
        {"Мы жили в г. Москва и в г. Тверь.", {"Мы жили в г. Москва и в г. Тверь."}},
        {"Это было в 1990 г. Потом всё изменилось.", {"Это было в 1990 г.", "Потом всё изменилось."}},
        {"Дом на ул. Ленина, см. Рис. 3.", {"Дом на ул. Ленина, см. Рис. 3."}},
        {"Т. е. так.", {"Т. е. так."}},
        // Initials.
        {"Стихи написал А. С. Пушкин в Болдине.", {"Стихи написал А. С. Пушкин в Болдине."}},
        {"Пушкин А.С. Стихи.", {"Пушкин А.С. Стихи."}},
        // Numbers.
        {"Поезд уходит в 6.00 утра. Не опоздай.", {"Поезд уходит в 6.00 утра.", "Не опоздай."}},
        {"Цена выросла на 3,5 процента. 2014 год был хуже.",
         {"Цена выросла на 3,5 процента.", "2014 год был хуже."}},
        // Direct speech.
        {"«Иди сюда!» — крикнул он.", {"«Иди сюда!» — крикнул он."}},
        {"— Привет! — сказал он. — Как дела?", {"— Привет! — сказал он.", "— Как дела?"}},
        {"Он сказал: «Пойдём». Потом ушёл.", {"Он сказал: «Пойдём».", "Потом ушёл."}},
        {"Она спросила: «Куда?» Он молчал.", {"Она спросила: «Куда?»", "Он молчал."}},
        {"Он ушёл. \"Куда?\" — спросила она.", {"Он ушёл.", "\"Куда?\" — спросила она."}},
        {"Всё (почти всё.) Кончилось.", {"Всё (почти всё.)", "Кончилось."}},
        // A mark at the end of the line, none at all.
        {"Конец.", {"Конец."}},
        {"Глава первая", {"Глава первая"}},
    };
    // The line is streamed into the failure, so a mismatch names the case that broke.
    for (const Case& c : cases) EXPECT_EQ(Sentences(c.line), c.sentences) << c.line;
}

TEST(SentenceStarts, AParagraphMarkStartsASentenceAndBelongsToNone) {
    // Paragraph marks are added by hand as default-constructed Tokens with only their kind set, so
    // their offsets play no part.
    std::vector<Token> tokens = testing::TokensOf("Один. два");
    Token mark;
    mark.kind = TokenKind::Paragraph;
    tokens.insert(tokens.begin(), mark);
    // After the first insertion shifts everything by one, index 3 falls between "." and "два",
    // which gives the order in the comment below.
    tokens.insert(tokens.begin() + 3, mark);
    // mark, Один, ., mark, два
    EXPECT_EQ(SentenceStarts(tokens), (std::vector<std::size_t>{1, 4}));
    // A list of nothing but marks gives no sentences, the same as an empty list.
    EXPECT_TRUE(SentenceStarts(std::vector<Token>{mark}).empty());
    EXPECT_TRUE(SentenceStarts(std::vector<Token>{}).empty());
}

}  // namespace
}  // namespace lexova
