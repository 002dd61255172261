// The output formats: each writer's output reads back into the tokens it
// was given, is well formed (JSON that parses, valid CoNLL-U), and the text
// format reads into the same tokens.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "formats/format_writer.h"
#include "formats/json.h"
#include "tests/support/token_text.h"

namespace lexova {
namespace {

// Builds a TokenReading by aggregate initialisation, so the arguments must follow the order of its
// fields. The source defaults to Dictionary and the probability, which the writers show as the
// score, to none.
TokenReading Reading(std::string lemma, std::string upos, std::string feats, std::string wording,
                     ReadingSource source = ReadingSource::Dictionary,
                     std::optional<double> probability = std::nullopt) {
    return {std::move(lemma), std::move(upos), std::move(feats), std::move(wording), source,
            probability};
}

// Two input lines: every kind of token, readings from both sources, scores
// and a chosen reading, characters the formats must escape, a paragraph mark.
std::vector<std::vector<Token>> Sample() {
    // Spaces between words give no token here, while the tab does, so the indices run 0 Стали, 1
    // 1990-х, 2 ",", 3 люди, 4 ".", 5 tab, 6 Они, 7 |, 8 ;, 9 12, 10 Хфыв, 11 !.
    std::vector<Token> first = testing::TokensOf("Стали 1990-х, люди.\tОни|; 12 Хфыв!");
    // Стали 1990-х , люди . \t Они | ; 12 Хфыв !
    first[0].readings = {
        Reading("сталь", "NOUN", "Animacy=Inan|Case=Gen|Gender=Fem|Number=Sing",
                "Noun, Gen, Sg, Fem, Unanim", ReadingSource::Dictionary, 0.25),
        Reading("стать", "VERB",
                "Aspect=Perf|Gender=Masc|Mood=Ind|Number=Plur|Tense=Past|VerbForm=Fin|Voice=Act",
                "Verb, Indic, Past, Pl", ReadingSource::Dictionary, 0.75)};
    // Chooses the second reading, стать. JSON Lines writes it as 1, and CoNLL-U counts from one
    // and writes Best=2.
    first[0].best = 1;
    first[1].readings = {Reading("1990-й", "ADJ", "Case=Gen|Number=Plur", "Adj, Full, Gen, Pl",
                                 ReadingSource::UnknownWord)};
    first[3].readings = {Reading("человек", "NOUN", "Animacy=Anim|Case=Nom|Gender=Masc|Number=Plur",
                                 "Noun, Nom, Pl, Masc, Anim")};
    // The second reading holds ';', '|' and '\', which CoNLL-U uses as separators inside its MISC
    // column, so a writer that fails to escape them cannot read its own output back.
    first[6].readings = {Reading("они", "PRON", "Case=Nom|Number=Plur", "Pron, Nom, Pl"),
                         Reading("о;н|и\\", "X", "", "")};
    // A zero-width paragraph mark at byte 60, the offset TokensOf gives the second line, put in
    // front of that line's tokens; second[1] is then Сталь and second[3] is Нет.
    Token mark;
    mark.kind = TokenKind::Paragraph;
    mark.begin = mark.end = 60;
    std::vector<Token> second = testing::TokensOf("    Сталь. Нет", 60);
    second.insert(second.begin(), mark);
    // The proper-noun reading keeps its capital in the lemma, unlike the common noun beside it.
    second[1].readings = {Reading("сталь", "NOUN", "Animacy=Inan|Case=Nom|Gender=Fem|Number=Sing",
                                  "Noun, Nom, Sg, Fem, Unanim"),
                          Reading("Сталь", "PROPN",
                                  "Animacy=Anim|Case=Nom|Gender=Fem|NameType=Sur|Number=Sing",
                                  "Noun, Nom, Sg, Fem, Anim")};
    second[3].readings = {Reading("нет", "PART", "", "Particle")};
    return {first, second};
}

// One writer takes every line in turn and appends to the same string, so anything it counts across
// calls goes on from line to line; the third sentence's "sent_id = 3" depends on this.
std::string Write(OutputFormat format, const std::vector<std::vector<Token>>& lines,
                  WriterOptions options = {}) {
    auto writer = MakeFormatWriter(format, options);
    std::string out;
    for (const auto& line : lines) writer->WriteLine(line, out);
    return out;
}

std::vector<Token> Flat(const std::vector<std::vector<Token>>& lines) {
    std::vector<Token> all;
    for (const auto& line : lines) all.insert(all.end(), line.begin(), line.end());
    return all;
}

// A small CoNLL-U validator: blocks of comments and ten-column rows, ids
// from 1, a UD part of speech, features sorted Name=Value, "# text" that
// the forms and SpaceAfter=No give back.
void ExpectValidConllu(const std::string& text) {
    // The 17 universal part-of-speech tags; column 4 of every row must be one of them.
    static const std::set<std::string> kUpos = {"ADJ",  "ADP",  "ADV",   "AUX",   "CCONJ", "DET",
                                                "INTJ", "NOUN", "NUM",   "PART",  "PRON",  "PROPN",
                                                "PUNCT", "SCONJ", "SYM", "VERB", "X"};
    ASSERT_FALSE(text.empty());
    // The text must end in a newline, so every line found below has its own '\n' and `end` is
    // never npos.
    ASSERT_EQ(text.substr(text.size() - 2), "\n\n") << "the last sentence must end with a blank line";
    std::size_t lineNumber = 0, expectedId = 1;
    std::string sentenceText, rebuilt;
    bool spaceAfter = false, inSentence = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string at = "line " + std::to_string(lineNumber) + ": " + line;
        // A blank line ends a sentence: the forms joined again must equal its "# text" comment,
        // and the ids start again from 1.
        if (line.empty()) {
            ASSERT_TRUE(inSentence) << at << " (an empty sentence)";
            EXPECT_EQ(rebuilt, sentenceText) << at;
            inSentence = false;
            expectedId = 1;
            rebuilt.clear();
            sentenceText.clear();
            continue;
        }
        // Comments are allowed only before a sentence's first row, that is, while the next id is
        // still 1.
        if (line[0] == '#') {
            ASSERT_EQ(expectedId, 1u) << at << " (a comment inside a sentence)";
            // Nine is the length of "# text = ", so the rest of the line is the sentence.
            if (line.rfind("# text = ", 0) == 0) sentenceText = line.substr(9);
            continue;
        }
        inSentence = true;
        std::vector<std::string> columns;
        std::size_t from = 0;
        // Splits the row on tabs; the piece after the last tab is taken when find returns npos.
        while (true) {
            const std::size_t tab = line.find('\t', from);
            columns.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        ASSERT_EQ(columns.size(), 10u) << at;
        EXPECT_EQ(columns[0], std::to_string(expectedId++)) << at;
        for (const std::string& column : columns) EXPECT_FALSE(column.empty()) << at;
        EXPECT_TRUE(kUpos.count(columns[3])) << at;
        // Each feature must be Name=Value with both sides non-empty. Names must rise strictly, so
        // a repeated name fails too. `previous` starts empty, which any name follows; after the
        // last pair `f` passes the size and ends the loop.
        if (columns[5] != "_") {
            std::string previous;
            std::size_t f = 0;
            while (f <= columns[5].size()) {
                std::size_t bar = columns[5].find('|', f);
                if (bar == std::string::npos) bar = columns[5].size();
                const std::string pair = columns[5].substr(f, bar - f);
                const auto equals = pair.find('=');
                ASSERT_NE(equals, std::string::npos) << at;
                ASSERT_GT(equals, 0u) << at;
                ASSERT_LT(equals + 1, pair.size()) << at;
                EXPECT_LT(previous, pair.substr(0, equals)) << at << " (features not sorted)";
                previous = pair.substr(0, equals);
                f = bar + 1;
            }
        }
        // A space goes before a form unless the row before it carried SpaceAfter=No. For "Хфыв!"
        // the row of Хфыв has it, so "!" is joined straight on.
        if (!rebuilt.empty() && spaceAfter) rebuilt += ' ';
        rebuilt += columns[1];
        spaceAfter = columns[9].find("SpaceAfter=No") == std::string::npos;
    }
    EXPECT_FALSE(inSentence) << "the last sentence is not ended";
}

TEST(Formats, EachFormatReadsBackIntoTheTokensWritten) {
    const auto lines = Sample();
    const std::vector<Token> all = Flat(lines);

    struct Format {
        OutputFormat format;
        // The last parameter collects the index of each sentence's first token among the tokens
        // read.
        bool (*read)(std::string_view, std::vector<Token>&, std::string&,
                     std::vector<std::size_t>*);
    };
    for (const Format& f : {Format{OutputFormat::Tsv, ReadTsv}, Format{OutputFormat::Jsonl, ReadJsonl},
                            Format{OutputFormat::Conllu, ReadConllu}}) {
        for (bool crlf : {false, true}) {
            const std::string name(OutputFormatName(f.format));
            // The first option is set from `crlf`, so each format is read back with both kinds of
            // line ending.
            const std::string text = Write(f.format, lines, {crlf, false});
            std::vector<Token> back;
            std::vector<std::size_t> starts;
            std::string error;
            ASSERT_TRUE(f.read(text, back, error, &starts)) << name << ": " << error << "\n" << text;
            // What each format leaves out: offsets (tsv), tokens of white
            // space and the place of a paragraph mark (CoNLL-U).
            std::vector<Token> expected;
            // Taken by value so that the offsets of the expected copy can be cleared.
            for (Token token : all) {
                if (f.format == OutputFormat::Conllu && IsBlankToken(token)) continue;
                if (f.format == OutputFormat::Tsv ||
                    (f.format == OutputFormat::Conllu && token.kind == TokenKind::Paragraph))
                    token.begin = token.end = 0;
                expected.push_back(token);
            }
            ASSERT_EQ(back.size(), expected.size()) << name << "\n" << text;
            for (std::size_t i = 0; i < back.size(); ++i)
                EXPECT_EQ(back[i], expected[i]) << name << ": token " << i << " '" << expected[i].text
                                                << "'\n" << text;
            // Sentences: "Стали 1990-х, люди." / "\tОни|; 12 Хфыв!" / "Сталь." / "Нет".
            const std::vector<std::size_t> sentences =
                f.format == OutputFormat::Conllu ? std::vector<std::size_t>{0, 5, 12, 14}
                                                 : std::vector<std::size_t>{0, 5, 13, 15};
            EXPECT_EQ(starts, sentences) << name << "\n" << text;
        }
    }
}

// JSON Lines writes one object per token, so the count of lines must equal the 16 tokens of the
// sample.
TEST(Formats, JsonLinesParseAndCarryScoresAndTheChoice) {
    const std::string text = Write(OutputFormat::Jsonl, Sample());
    std::size_t start = 0, count = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        JsonValue value;
        std::string error;
        ASSERT_TRUE(ParseJson(text.substr(start, end - start), value, error)) << error;
        if (count == 0) {
            EXPECT_EQ(value.Find("token")->text, "Стали");
            // JsonValue keeps a number as the text it was written in, so the best index and the
            // score are compared as strings.
            EXPECT_EQ(value.Find("best")->text, "1");
            EXPECT_EQ(value.Find("readings")->items[1].Find("score")->text, "0.75");
            EXPECT_EQ(value.Find("readings")->items[1].Find("features")->Find("Aspect")->text, "Perf");
            // Стали is five Cyrillic letters of two bytes each in UTF-8, so from byte 0 it ends at
            // byte 10.
            EXPECT_EQ(value.Find("end")->text, "10");
        }
        ++count;
        start = end + 1;
    }
    EXPECT_EQ(count, Flat(Sample()).size());
}

TEST(Formats, CoNLLUIsValidAndTakesTheChosenReading) {
    const std::string text = Write(OutputFormat::Conllu, Sample());
    ExpectValidConllu(text);
    EXPECT_NE(text.find("# text = Стали 1990-х, люди.\n"), std::string::npos) << text;
    // The chosen reading fills the lemma, part-of-speech and feature columns; the
    // language-specific part of speech stays "_".
    EXPECT_NE(text.find("1\tСтали\tстать\tVERB\t_\tAspect=Perf|"), std::string::npos) << text;
    // The other readings go into MISC with ';' between lemma, part of speech and features, and '+'
    // in place of the features' '|'.
    EXPECT_NE(text.find("Best=2|Reading1=сталь;NOUN;Animacy=Inan+Case=Gen"), std::string::npos)
        << text;
    // A word without readings gets its lower-cased text as its lemma and the part of speech X. It
    // carries SpaceAfter=No because "!" follows it directly.
    EXPECT_NE(text.find("\tхфыв\tX\t_\t_\t_\t_\t_\tSpaceAfter=No|ByteRange="), std::string::npos)
        << text;
    // The paragraph mark becomes "# newpar" before the sentence that follows it.
    EXPECT_NE(text.find("# newpar\n# sent_id = 3\n# text = Сталь.\n"), std::string::npos) << text;
}

TEST(Formats, TsvHasAHeaderAndOneRowPerReading) {
    // Each token without readings gets one row whose lemma is its own text, with source "none" and
    // an empty score and best. A blank line ends the input line.
    const std::string text = Write(OutputFormat::Tsv, {testing::TokensOf("да 7")});
    EXPECT_EQ(text,
              "id\ttoken\tlemma\tpos\tfeatures\twording\tsource\tscore\tbest\n"
              "1\tда\tда\tX\t_\t\tnone\t\t\n"
              "2\t7\t7\tNUM\t_\t\tnone\t\t\n"
              "\n");
    std::vector<Token> tokens;
    std::string error;
    // The reader counts a row's fields and names the nine it needs.
    EXPECT_FALSE(ReadTsv("1\tда\tда\n", tokens, error));
    EXPECT_EQ(error, "line 1: 3 fields, not 9");
    EXPECT_FALSE(ReadTsv("1\tда\tда\tX\t_\t\thunch\t\t\n", tokens, error));
    EXPECT_EQ(error, "line 1: the source is 'hunch', not dictionary, rule, guess or none");
}

TEST(Formats, LemmasKeepTheLinesOrGoOnePerLine) {
    const auto lines = Sample();
    // Lemmas are joined by single spaces whatever the white space between the words was. Стали
    // takes the chosen reading (стать), Они and Сталь their first reading, and the paragraph mark
    // writes nothing.
    EXPECT_EQ(Write(OutputFormat::Lemmas, lines),
              "стать 1990-й , человек . они | ; 12 хфыв !\nсталь . нет\n");
    // With the second option set, each lemma stands on its own line, and a blank line follows the
    // end of each sentence.
    EXPECT_EQ(Write(OutputFormat::Lemmas, {lines[1]}, {false, true}), "сталь\n.\n\nнет\n\n");
    // A word without readings is its own lemma without its stress accent,
    // as in the text format's line; a character without a 1251 form stays.
    Token accented;
    // U+0301 is the combining stress accent and is dropped; U+4E2D has no form in code page 1251
    // and is kept as it is.
    accented.text = "Хфы\u0301в\u4e2d";
    accented.end = accented.text.size();
    EXPECT_EQ(Write(OutputFormat::Lemmas, {{accented}}), "хфыв\u4e2d\n");
}

TEST(Formats, TheTextFormatReadsIntoTokens) {
    const std::string text =
        "PRG PRG []\n"
        "Стали сталь [Noun, Gen, Sg, Fem, Unanim, ] стать [Verb, Indic, Past, Pl, ] \n"
        ", , [,]\n"
        "- - [-]\n"
        "12 12 [число]\n"
        "Хфыв хфыв [??]\n"
        "лучше  [Adj, Compar ] \n";
    std::vector<Token> tokens;
    std::string error;
    ASSERT_TRUE(ReadTextFormat(text, tokens, error)) << error;
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_EQ(tokens[0].kind, TokenKind::Paragraph);
    ASSERT_EQ(tokens[1].readings.size(), 2u);
    EXPECT_EQ(tokens[1].readings[0].wording, "Noun, Gen, Sg, Fem, Unanim");
    EXPECT_EQ(tokens[1].readings[1].lemma, "стать");
    EXPECT_EQ(tokens[2].kind, TokenKind::Punctuation);
    EXPECT_EQ(tokens[3].kind, TokenKind::Punctuation);
    EXPECT_EQ(tokens[4].kind, TokenKind::Number);
    EXPECT_EQ(tokens[5].kind, TokenKind::Word);
    EXPECT_TRUE(tokens[5].readings.empty());
    EXPECT_EQ(tokens[6].readings[0].lemma, "");
    EXPECT_EQ(tokens[6].readings[0].wording, "Adj, Compar");
    // A bracket that is never closed makes the line fail, and the error names that line.
    EXPECT_FALSE(ReadTextFormat("слово лемма [Noun\n", tokens, error));
    EXPECT_EQ(error, "line 1: the readings are not LEMMA [FEATURES] ...");
}

TEST(Json, ReadsWhatItWritesAndRefusesBrokenText) {
    std::string out;
    AppendJsonString(out, std::string("a\"\\\n\x01 б\xFF", 9));
    EXPECT_EQ(out, "\"a\\\"\\\\\\n\\u0001 б\xEF\xBF\xBD\"");
    JsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(out, value, error)) << error;
    EXPECT_EQ(value.text, "a\"\\\n\x01 б\xEF\xBF\xBD");
    ASSERT_TRUE(ParseJson(R"({"a":[1,-2.5e3,true,null,"\ud83d\ude00\u00e9"]})", value, error));
    EXPECT_EQ(value.Find("a")->items[1].text, "-2.5e3");
    EXPECT_EQ(value.Find("a")->items[4].text, "\xF0\x9F\x98\x80\xC3\xA9");
    // Refused in order: a trailing comma, a missing comma, a lone surrogate, a leading zero, a
    // missing colon, an unclosed array, a raw control character in a string, a cut-off literal,
    // and text after the value.
    for (const char* bad : {"{\"a\":1,}", "[1 2]", "\"\\ud800\"", "01", "{\"a\" 1}", "[", "\"\x01\"",
                            "tru", "{} {}"}) {
        EXPECT_FALSE(ParseJson(bad, value, error)) << bad;
    }
    // A hundred nested arrays are refused for depth, with the error placed at byte 65 among the
    // opening brackets.
    EXPECT_FALSE(ParseJson(std::string(100, '[') + std::string(100, ']'), value, error));
    EXPECT_EQ(error, "nesting too deep at byte 65");
}

}  // namespace
}  // namespace lexova
