// The text as lemmas: every token's lemma (the chosen reading's, else the
// first reading's; a token without readings as the text format shows it),
// separated by blanks with one output line per input line, or one token per
// line with a blank line after every sentence. Paragraph marks and tokens of
// white space only are left out.
#include "formats/format_support.h"
#include "formats/format_writer.h"
#include "formats/sentences.h"

namespace lexova {

namespace {

using format_support::LineEnd;

class LemmasWriter : public FormatWriter {
public:
    explicit LemmasWriter(const WriterOptions& options)
        : end_(LineEnd(options.crlf)), perLine_(options.lemmaPerLine) {}

    void WriteLine(std::span<const Token> tokens, std::string& out) override {
        WriteLinePart(tokens, true, out);
    }

    // The parts of a long input line make one output line.
    void WriteLinePart(std::span<const Token> tokens, bool lineEnds, std::string& out) override {
        if (perLine_) {
            TokenPerLine(tokens, out);
            return;
        }
        for (const Token& token : tokens) {
            if (token.kind == TokenKind::Paragraph || IsBlankToken(token)) continue;
            if (lineHasLemma_) out += ' ';
            lineHasLemma_ = true;
            Lemma(token, out);
        }
        if (!lineEnds) return;
        out.append(end_);
        lineHasLemma_ = false;
    }

private:
    void TokenPerLine(std::span<const Token> tokens, std::string& out) {
        const std::vector<std::size_t> starts = SentenceStarts(tokens);
        std::size_t nextStart = 0;
        bool inSentence = false;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (nextStart < starts.size() && starts[nextStart] == i) {
                ++nextStart;
                if (inSentence) out.append(end_);
                inSentence = false;
            }
            const Token& token = tokens[i];
            if (token.kind == TokenKind::Paragraph || IsBlankToken(token)) continue;
            Lemma(token, out);
            out.append(end_);
            inSentence = true;
        }
        if (inSentence) out.append(end_);
    }

    static void Lemma(const Token& token, std::string& out) {
        if (const TokenReading* shown = ShownReading(token)) out += shown->lemma;
        else out += BareLemma(token);
    }

    std::string_view end_;
    bool perLine_;
    bool lineHasLemma_ = false;  // the output line under way has a lemma
};

}  // namespace

std::unique_ptr<FormatWriter> MakeLemmasWriter(const WriterOptions& options) {
    return std::make_unique<LemmasWriter>(options);
}

}  // namespace lexova
