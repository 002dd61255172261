// The machine-readable output formats of annotated text, written from token
// values one input line at a time (a sentence never spans two lines, so a
// line's output is complete when the line is).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "formats/token.h"

namespace lexova {

enum class OutputFormat {
    Text,    // the corpus format, one line per token (written by the corpus run itself)
    Tsv,     // one reading per row, a blank line after every sentence
    Jsonl,   // one JSON object per token
    Conllu,  // CoNLL-U, one sentence per block
    Lemmas,  // the text as lemmas
};

// "text", "tsv", "jsonl", "conllu", "lemmas".
std::string_view OutputFormatName(OutputFormat format);
bool ParseOutputFormat(std::string_view name, OutputFormat& format);

struct WriterOptions {
    bool crlf = false;           // end lines with CR LF
    bool lemmaPerLine = false;   // lemmas: one token per line instead of one line per input line
};

// Writes tokens in one format. A writer keeps what runs across lines (the
// number of the next sentence, a pending paragraph mark, whether the header
// is written), so one writer serves one output from its start.
class FormatWriter {
public:
    virtual ~FormatWriter() = default;
    // Appends the output of one input line's tokens (UTF-8) to `out`.
    virtual void WriteLine(std::span<const Token> tokens, std::string& out) = 0;
    // Appends the output of the tokens of a part of an input line too long
    // to be held whole, `lineEnds` on its last part. A part is written as a
    // line of its own (its end ends a sentence) unless the format keeps one
    // output line per input line.
    virtual void WriteLinePart(std::span<const Token> tokens, bool /*lineEnds*/,
                               std::string& out) {
        WriteLine(tokens, out);
    }
};

// A writer of `format`; null for OutputFormat::Text.
std::unique_ptr<FormatWriter> MakeFormatWriter(OutputFormat format, const WriterOptions& options);

// Readers of the formats give tokens back. Each returns false with `error`
// ("line N: what is wrong") on text it cannot read; `sentenceStarts`, when
// given, receives the index of each sentence's first token.
bool ReadTsv(std::string_view text, std::vector<Token>& tokens, std::string& error,
             std::vector<std::size_t>* sentenceStarts = nullptr);
bool ReadJsonl(std::string_view text, std::vector<Token>& tokens, std::string& error,
               std::vector<std::size_t>* sentenceStarts = nullptr);
bool ReadConllu(std::string_view text, std::vector<Token>& tokens, std::string& error,
                std::vector<std::size_t>* sentenceStarts = nullptr);

// The text format read into tokens: the token, its kind, and for each
// reading its lemma and its wording without the final separator (the text
// format carries no part of speech, features or source).
bool ReadTextFormat(std::string_view text, std::vector<Token>& tokens, std::string& error);

}  // namespace lexova
