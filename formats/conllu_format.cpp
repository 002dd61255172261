// CoNLL-U: one block per sentence, with "# sent_id" and "# text" comments
// ("# newpar" before the first sentence after a paragraph mark), ten
// columns per token. LEMMA, UPOS and FEATS come from the reading a model
// chose, else from the first reading; a token without readings has its own
// text (a word lowered) as LEMMA and NUM, PUNCT or X as UPOS. XPOS, HEAD,
// DEPREL and DEPS are "_". MISC holds, in this order: SpaceAfter=No when the
// next token follows without a blank; ByteRange=START:END, the token's byte
// offsets in the input; Best=N when a model chose reading N; and every
// reading as ReadingN=LEMMA;UPOS;FEATS;SOURCE;SCORE;WORDING (N from 1, the
// features joined by "+" instead of "|", "_" for none, SCORE empty when
// unknown; "\" "|" ";" inside a text written \\ \p \s). Tokens of white
// space only (a tab) are left out. Text that is not valid UTF-8 is written
// with U+FFFD.
#include <charconv>

#include "formats/format_support.h"
#include "formats/format_writer.h"
#include "formats/sentences.h"

namespace lexova {

namespace {

using format_support::AppendNumber;
using format_support::AtLine;
using format_support::LineEnd;
using format_support::Split;
using format_support::SplitLines;

// Characters a MISC value cannot hold, and the letters that stand for them
// after a backslash.
const format_support::Escapes& MiscEscapes() {
    static const format_support::Escapes escapes("\\|;\t\n\r", "\\pstnr");
    return escapes;
}

// A text in a MISC value: UTF-8, with the separators escaped.
void AppendMiscText(std::string& out, std::string_view text) {
    if (IsValidUtf8(text)) {
        MiscEscapes().Append(out, text);
        return;
    }
    std::string valid;
    AppendValidUtf8(valid, text);
    MiscEscapes().Append(out, valid);
}

bool UnescapeMisc(std::string_view text, std::string& out) {
    return MiscEscapes().Unescape(text, out);
}

// A FORM or LEMMA column: UTF-8 without tabs or line ends.
void AppendColumn(std::string& out, std::string_view text) {
    const std::size_t from = out.size();
    AppendValidUtf8(out, text);
    for (std::size_t i = from; i < out.size(); ++i)
        if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r') out[i] = ' ';
}

std::string_view BareUpos(TokenKind kind) {
    switch (kind) {
        case TokenKind::Number: return "NUM";
        case TokenKind::Punctuation: return "PUNCT";
        default: return "X";
    }
}

// Every reading as "|ReadingN=LEMMA;UPOS;FEATS;SOURCE;SCORE;WORDING".
void AppendReadings(std::string& out, const std::vector<TokenReading>& readings) {
    for (std::size_t r = 0; r < readings.size(); ++r) {
        const TokenReading& reading = readings[r];
        out += "|Reading";
        AppendNumber(out, r + 1);
        out += '=';
        AppendMiscText(out, reading.lemma);
        out += ';';
        AppendMiscText(out, reading.upos);
        out += ';';
        if (reading.feats.empty()) {
            out += '_';
        } else {
            for (char c : reading.feats) out += c == '|' ? '+' : c;
        }
        out += ';';
        out.append(ReadingSourceName(reading.source));
        out += ';';
        if (reading.probability) out += FormatProbability(*reading.probability);
        out += ';';
        AppendMiscText(out, reading.wording);
    }
}

// Marks the readings' text this writer left in shared readings.
constexpr char kRenderedBy = 'c';

class ConlluWriter : public FormatWriter {
public:
    explicit ConlluWriter(const WriterOptions& options) : end_(LineEnd(options.crlf)) {}

    void WriteLine(std::span<const Token> tokens, std::string& out) override {
        const std::vector<std::size_t> starts = SentenceStarts(tokens);
        std::size_t nextStart = 0;
        std::vector<const Token*> words;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (nextStart < starts.size() && starts[nextStart] == i) {
                ++nextStart;
                Sentence(words, out);
                words.clear();
            }
            if (tokens[i].kind == TokenKind::Paragraph) {
                // The mark stands before the next sentence.
                Sentence(words, out);
                words.clear();
                paragraphPending_ = true;
            } else if (!IsBlankToken(tokens[i])) {
                words.push_back(&tokens[i]);
            }
        }
        Sentence(words, out);
    }

private:
    void Sentence(const std::vector<const Token*>& words, std::string& out) {
        if (words.empty()) return;
        if (paragraphPending_) {
            out += "# newpar";
            out.append(end_);
            paragraphPending_ = false;
        }
        out += "# sent_id = ";
        AppendNumber(out, ++sentence_);
        out.append(end_);
        out += "# text = ";
        for (std::size_t k = 0; k < words.size(); ++k) {
            AppendColumn(out, words[k]->text);
            if (k + 1 < words.size() && words[k]->end != words[k + 1]->begin) out += ' ';
        }
        out.append(end_);
        for (std::size_t k = 0; k < words.size(); ++k) {
            const Token& token = *words[k];
            const TokenReading* shown = ShownReading(token);
            AppendNumber(out, k + 1);
            out += '\t';
            AppendColumn(out, token.text);
            out += '\t';
            AppendColumn(out, shown ? std::string_view(shown->lemma) : BareLemma(token));
            out += '\t';
            out.append(shown ? std::string_view(shown->upos) : BareUpos(token.kind));
            out += "\t_\t";
            if (shown && !shown->feats.empty()) out.append(shown->feats);
            else out += '_';
            out += "\t_\t_\t_\t";
            const bool glued = k + 1 < words.size() && token.end == words[k + 1]->begin;
            if (glued) out += "SpaceAfter=No|";
            out += "ByteRange=";
            AppendNumber(out, token.begin);
            out += ':';
            AppendNumber(out, token.end);
            if (token.best) {
                out += "|Best=";
                AppendNumber(out, *token.best + 1);
            }
            format_support::AppendReadingsText(out, token, &kRenderedBy, AppendReadings);
            out.append(end_);
        }
        out.append(end_);
    }

    std::string_view end_;
    std::uint64_t sentence_ = 0;
    bool paragraphPending_ = false;
};

bool ParseRange(std::string_view text, std::uint64_t& begin, std::uint64_t& end) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    auto parse = [](std::string_view part, std::uint64_t& value) {
        auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && error == std::errc() && stop == part.data() + part.size();
    };
    return parse(text.substr(0, colon), begin) && parse(text.substr(colon + 1), end);
}

bool ReadReading(std::string_view value, TokenReading& reading) {
    const std::vector<std::string_view> parts = Split(value, ';');
    if (parts.size() != 6) return false;
    std::string feats;
    if (!UnescapeMisc(parts[0], reading.lemma) || !UnescapeMisc(parts[1], reading.upos) ||
        !UnescapeMisc(parts[5], reading.wording))
        return false;
    reading.feats.clear();
    if (parts[2] != "_")
        for (char c : parts[2]) reading.feats += c == '+' ? '|' : c;
    if (!ParseReadingSource(parts[3], reading.source)) return false;
    return ParseProbability(parts[4], reading.probability);
}

}  // namespace

std::unique_ptr<FormatWriter> MakeConlluWriter(const WriterOptions& options) {
    return std::make_unique<ConlluWriter>(options);
}

bool ReadConllu(std::string_view text, std::vector<Token>& tokens, std::string& error,
                std::vector<std::size_t>* sentenceStarts) {
    tokens.clear();
    if (sentenceStarts) sentenceStarts->clear();
    const std::vector<std::string_view> lines = SplitLines(text);
    bool inSentence = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::string at = AtLine(n + 1);
        if (line.empty()) {
            inSentence = false;
            continue;
        }
        if (line.front() == '#') {
            if (line == "# newpar" || line.starts_with("# newpar ")) {
                Token mark;
                mark.kind = TokenKind::Paragraph;
                tokens.push_back(std::move(mark));
            }
            continue;
        }
        const std::vector<std::string_view> columns = Split(line, '\t');
        if (columns.size() != 10) {
            error = at + std::to_string(columns.size()) + " columns, not 10";
            return false;
        }
        if (columns[0].find_first_of("-.") != std::string_view::npos) continue;  // ranges, empty nodes
        Token token;
        token.text = std::string(columns[1]);
        std::size_t best = 0;
        if (columns[9] != "_") {
            for (std::string_view attribute : Split(columns[9], '|')) {
                const auto equals = attribute.find('=');
                if (equals == std::string_view::npos) continue;
                const std::string_view name = attribute.substr(0, equals);
                const std::string_view value = attribute.substr(equals + 1);
                if (name == "ByteRange") {
                    if (!ParseRange(value, token.begin, token.end)) {
                        error = at + "ByteRange is not START:END";
                        return false;
                    }
                } else if (name == "Best") {
                    auto [stop, problem] = std::from_chars(value.data(), value.data() + value.size(), best);
                    if (problem != std::errc() || stop != value.data() + value.size() || best == 0) {
                        error = at + "Best is not a reading number";
                        return false;
                    }
                } else if (name.starts_with("Reading")) {
                    TokenReading reading;
                    if (!ReadReading(value, reading)) {
                        error = at + "a reading is not LEMMA;UPOS;FEATS;SOURCE;SCORE;WORDING";
                        return false;
                    }
                    token.readings.push_back(std::move(reading));
                }
            }
        }
        if (best > 0) {
            if (best > token.readings.size()) {
                error = at + "Best names a reading the token does not have";
                return false;
            }
            token.best = best - 1;
        }
        if (!token.readings.empty()) token.kind = TokenKind::Word;
        else if (columns[3] == "PUNCT") token.kind = TokenKind::Punctuation;
        else if (columns[3] == "NUM") token.kind = TokenKind::Number;
        else token.kind = TokenKind::Word;
        if (!inSentence && sentenceStarts) sentenceStarts->push_back(tokens.size());
        inSentence = true;
        tokens.push_back(std::move(token));
    }
    return true;
}

}  // namespace lexova
