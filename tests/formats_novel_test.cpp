// The output formats on a novel: each format written by `lexova annotate`
// reads back into the tokens and readings of the text format (with guesses
// by analogy, which the others make unasked), JSON Lines
// offsets point at the tokens in the input, and two threads write what one
// writes. Needs the default dictionary and the shared corpus; skipped
// without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "formats/format_writer.h"
#include "tests/support/test_paths.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;

const fs::path kNovel = testing::SharedDir() / "corpus" / "anna_karenina.txt";
const fs::path kDictionary = LEXOVA_BUILD_DICT_DIR;

std::string Annotate(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"--quiet", "--paragraphs", "--dict", kDictionary.string(),
                                     "--stdout"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(kNovel.string());
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    EXPECT_EQ(cli::RunAnnotate(args, io), 0) << err.str();
    return out.str();
}

// What every format keeps of a token: its text, kind and readings' lemmas
// and wordings. A proper noun's lemma is compared in lower case: the text
// format writes it so, the other formats capitalised.
struct Kept {
    std::string text;
    TokenKind kind;
    std::vector<std::pair<std::string, std::string>> readings;
    bool operator==(const Kept&) const = default;
};

std::vector<Kept> KeptOf(const std::vector<Token>& tokens, bool withoutBlanks) {
    std::vector<Kept> kept;
    for (const Token& token : tokens) {
        if (withoutBlanks && IsBlankToken(token)) continue;
        Kept k{token.text, token.kind, {}};
        for (const TokenReading& reading : token.readings) {
            std::string lemma = reading.lemma;
            if (reading.upos == "PROPN") {
                lemma = Utf8ToCp1251(lemma);
                for (char& c : lemma) {  // А..Я and Ё to а..я and ё
                    const auto byte = static_cast<unsigned char>(c);
                    if (byte >= 0xC0 && byte <= 0xDF) c = static_cast<char>(byte + 0x20);
                    if (byte == 0xA8) c = static_cast<char>(0xB8);
                }
                lemma = Cp1251ToUtf8(lemma);
            }
            k.readings.emplace_back(lemma, reading.wording);
        }
        kept.push_back(std::move(k));
    }
    return kept;
}

void ExpectSame(const std::vector<Kept>& got, const std::vector<Kept>& expected,
                const char* format) {
    ASSERT_EQ(got.size(), expected.size()) << format;
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].text, expected[i].text) << format << ": token " << i;
        ASSERT_EQ(got[i].kind, expected[i].kind) << format << ": token " << i << " " << got[i].text;
        ASSERT_EQ(got[i].readings, expected[i].readings) << format << ": token " << i << " "
                                                         << got[i].text;
    }
}

TEST(FormatsOnANovel, EveryFormatReadsBackIntoTheTextFormatsTokens) {
    if (!fs::exists(kDictionary / "manifest.txt") || !fs::exists(kNovel))
        GTEST_SKIP() << "needs the default dictionary and " << kNovel;
    std::string error;
    std::vector<Token> text, tsv, jsonl, conllu;
    // The other formats guess by analogy; the text format does when asked.
    ASSERT_TRUE(ReadTextFormat(Annotate({"--guess"}), text, error)) << error;
    ASSERT_GT(text.size(), 300000u);
    ASSERT_TRUE(ReadTsv(Annotate({"--format", "tsv"}), tsv, error)) << error;
    const std::string jsonlText = Annotate({"--format", "jsonl", "--jobs", "1"});
    ASSERT_TRUE(ReadJsonl(jsonlText, jsonl, error)) << error;
    ASSERT_TRUE(ReadConllu(Annotate({"--format", "conllu"}), conllu, error)) << error;

    const std::vector<Kept> expected = KeptOf(text, false);
    ExpectSame(KeptOf(tsv, false), expected, "tsv");
    ExpectSame(KeptOf(jsonl, false), expected, "jsonl");
    // CoNLL-U leaves out tokens of white space.
    std::vector<Kept> conlluExpected = KeptOf(text, true);
    ExpectSame(KeptOf(conllu, false), conlluExpected, "conllu");

    // The offsets of a token that stands on one line give its text back.
    const std::string novel = testing::ReadFileBytes(kNovel);
    std::size_t checked = 0;
    for (const Token& token : jsonl) {
        if (token.kind == TokenKind::Paragraph) continue;
        ASSERT_LE(token.end, novel.size());
        const std::string_view written(novel.data() + token.begin, token.end - token.begin);
        if (written.find('\n') != std::string_view::npos) continue;  // a word joined across lines
        ASSERT_EQ(written, token.text) << "at byte " << token.begin;
        ++checked;
    }
    EXPECT_GT(checked, 300000u);

    // Two threads write what one writes.
    EXPECT_EQ(Annotate({"--format", "jsonl", "--jobs", "2", "--chunk-size", "20000"}), jsonlText);
}

}  // namespace
}  // namespace lexova
