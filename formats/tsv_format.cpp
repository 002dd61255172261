// Tab-separated values: a header row, then one row per reading (a token
// without readings gets one row with the source "none"), a blank line after
// every sentence. Columns:
//
//   id  token  lemma  pos  features  wording  source  score  best
//
// id numbers the tokens of a sentence from 1 (the rows of one token share
// it); features are UD FEATS or "_"; score is the model's probability or
// empty; best is "1" on the reading a model chose. A paragraph mark is the
// row "0 PRG PRG _ _ (empty) none (empty) (empty)" in a block of its own.
// Tabs, line ends and backslashes inside a field are written \t, \n, \r, \\.
#include <charconv>

#include "formats/format_support.h"
#include "formats/format_writer.h"
#include "formats/sentences.h"

namespace lexova {

namespace {

using format_support::AtLine;
using format_support::LineEnd;
using format_support::Split;
using format_support::SplitLines;

// The reader skips every line equal to this, so output that holds several headers reads back.
constexpr std::string_view kHeader = "id\ttoken\tlemma\tpos\tfeatures\twording\tsource\tscore\tbest";
constexpr std::size_t kColumns = 9;

// Characters a field cannot hold, and the letters that stand for them after a backslash.
const format_support::Escapes& FieldEscapes() {
    // Built once and shared by the writer and the reader, so whatever one escapes the other
    // undoes.
    static const format_support::Escapes escapes("\t\n\r\\", "tnr\\");
    return escapes;
}

void AppendEscaped(std::string& out, std::string_view text) { FieldEscapes().Append(out, text); }

bool Unescape(std::string_view field, std::string& out) {
    return FieldEscapes().Unescape(field, out);
}

// The part of speech a token without readings shows.
std::string_view BarePos(TokenKind kind) {
    // Only tokens without readings reach this, and a word the analysis does not know shows X.
    switch (kind) {
        case TokenKind::Number: return "NUM";
        case TokenKind::Punctuation: return "PUNCT";
        case TokenKind::Paragraph: return "_";
        default: return "X";
    }
}

class TsvWriter : public FormatWriter {
public:
    explicit TsvWriter(const WriterOptions& options) : end_(LineEnd(options.crlf)) {}

    void WriteLine(std::span<const Token> tokens, std::string& out) override {
        // The header goes out once per writer, before the first line it writes, however many lines
        // follow.
        if (!headerWritten_) {
            out.append(kHeader);
            out.append(end_);
            headerWritten_ = true;
        }
        // SentenceStarts gives the token indices where sentences begin. Each one restarts id at 1
        // and, when a sentence is open, first ends that sentence with a blank line.
        const std::vector<std::size_t> starts = SentenceStarts(tokens);
        std::size_t nextStart = 0;
        bool inSentence = false;
        std::size_t id = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            if (token.kind == TokenKind::Paragraph) {
                // A paragraph mark closes an open sentence and is followed by its own blank line,
                // so its row always stands in a block of its own, apart from any sentence's rows.
                if (inSentence) out.append(end_);
                inSentence = false;
                out += "0\tPRG\tPRG\t_\t_\t\tnone\t\t";
                out.append(end_);
                out.append(end_);
                continue;
            }
            if (nextStart < starts.size() && starts[nextStart] == i) {
                ++nextStart;
                if (inSentence) out.append(end_);
                inSentence = true;
                id = 0;
            }
            ++id;
            Row(token, id, out);
        }
        // The last sentence also gets its closing blank line.
        if (inSentence) out.append(end_);
    }

private:
    void Row(const Token& token, std::size_t id, std::string& out) {
        const std::vector<TokenReading>& readings = token.Readings();
        // A token without readings gets one row with BareLemma, BarePos, features _, an empty
        // wording, the source none, and an empty score and best. The reader tells these rows apart
        // by the source.
        if (readings.empty()) {
            Begin(token, id, out);
            AppendEscaped(out, BareLemma(token));
            out += '\t';
            out.append(BarePos(token.kind));
            out += "\t_\t\tnone\t\t";
            out.append(end_);
            return;
        }
        // Each reading gets its own row with the token's id and text repeated. For example, a
        // token with two readings and best = 1 gives two rows with the same id, and only the
        // second ends in 1.
        for (std::size_t r = 0; r < readings.size(); ++r) {
            const TokenReading& reading = readings[r];
            Begin(token, id, out);
            AppendEscaped(out, reading.lemma);
            out += '\t';
            AppendEscaped(out, reading.upos);
            out += '\t';
            // An empty features field is written _, which the reader turns back into empty.
            if (reading.feats.empty()) out += '_';
            else AppendEscaped(out, reading.feats);
            out += '\t';
            AppendEscaped(out, reading.wording);
            out += '\t';
            out.append(ReadingSourceName(reading.source));
            out += '\t';
            if (reading.probability) out += FormatProbability(*reading.probability);
            out += '\t';
            if (token.best && *token.best == r) out += '1';
            out.append(end_);
        }
    }

    void Begin(const Token& token, std::size_t id, std::string& out) {
        format_support::AppendNumber(out, id);
        out += '\t';
        AppendEscaped(out, token.text);
        out += '\t';
    }

    std::string_view end_;
    bool headerWritten_ = false;
};

}  // namespace

std::unique_ptr<FormatWriter> MakeTsvWriter(const WriterOptions& options) {
    return std::make_unique<TsvWriter>(options);
}

bool ReadTsv(std::string_view text, std::vector<Token>& tokens, std::string& error,
             std::vector<std::size_t>* sentenceStarts) {
    tokens.clear();
    if (sentenceStarts) sentenceStarts->clear();
    const std::vector<std::string_view> lines = SplitLines(text);
    bool sentenceOpen = false;
    std::string currentId;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::string at = AtLine(n + 1);
        // A blank line ends the sentence, so a row after it starts a new token even when it has
        // the same id and text.
        if (line.empty()) {
            sentenceOpen = false;
            currentId.clear();
            continue;
        }
        if (line == kHeader) continue;
        const std::vector<std::string_view> fields = Split(line, '\t');
        // Exactly nine fields are needed, so a row with an unescaped tab inside a field is
        // refused.
        if (fields.size() != kColumns) {
            error = at + std::to_string(fields.size()) + " fields, not " +
                    std::to_string(kColumns);
            return false;
        }
        // Only fields 1 to 5 are unescaped, while id, source, score and best are compared as
        // written.
        std::string tokenText, lemma, pos, feats, wording;
        if (!Unescape(fields[1], tokenText) || !Unescape(fields[2], lemma) ||
            !Unescape(fields[3], pos) || !Unescape(fields[4], feats) ||
            !Unescape(fields[5], wording)) {
            error = at + "a bad escape (write \\t, \\n, \\r or \\\\)";
            return false;
        }
        if (feats == "_") feats.clear();
        const std::string_view source = fields[6];
        if (source == "none") {
            Token token;
            token.text = tokenText;
            // A paragraph row needs id 0, token PRG and pos _ all together. A readings-less token
            // written PRG gets pos X, NUM or PUNCT, so it stays a token.
            if (fields[0] == "0" && tokenText == "PRG" && pos == "_") {
                token.kind = TokenKind::Paragraph;
                token.text.clear();
                tokens.push_back(std::move(token));
                sentenceOpen = false;
                currentId.clear();
                continue;
            }
            // The kind comes back from the bare pos the writer wrote: NUM, PUNCT, or a word for
            // anything else. The TSV holds no offsets, so begin and end stay 0.
            token.kind = pos == "NUM"     ? TokenKind::Number
                         : pos == "PUNCT" ? TokenKind::Punctuation
                                          : TokenKind::Word;
            if (!sentenceOpen && sentenceStarts) sentenceStarts->push_back(tokens.size());
            sentenceOpen = true;
            currentId = std::string(fields[0]);
            tokens.push_back(std::move(token));
            continue;
        }
        TokenReading reading;
        reading.lemma = std::move(lemma);
        reading.upos = std::move(pos);
        reading.feats = std::move(feats);
        reading.wording = std::move(wording);
        if (!ParseReadingSource(source, reading.source)) {
            error = at + "the source is '" + std::string(source) +
                    "', not dictionary, rule, guess or none";
            return false;
        }
        if (!ParseProbability(fields[7], reading.probability)) {
            error = at + "the score '" + std::string(fields[7]) + "' is not a number";
            return false;
        }
        // A new token unless this row continues the token of the row before.
        const bool sameToken = sentenceOpen && fields[0] == currentId && !tokens.empty() &&
                               !tokens.back().readings.empty() && tokens.back().text == tokenText;
        // Example: in one sentence, the rows "3 стали … (best empty)" and then "3 стали … 1" make
        // one token with two readings and best 1. A row never joins a previous token that has no
        // readings.
        if (!sameToken) {
            Token token;
            token.text = tokenText;
            // A token with readings always reads back as a word.
            token.kind = TokenKind::Word;
            if (!sentenceOpen && sentenceStarts) sentenceStarts->push_back(tokens.size());
            sentenceOpen = true;
            currentId = std::string(fields[0]);
            tokens.push_back(std::move(token));
        }
        Token& token = tokens.back();
        // best is the index the reading gets by the push below, and when several rows of a token
        // hold 1, the last one wins.
        if (fields[8] == "1") token.best = token.readings.size();
        else if (!fields[8].empty()) {
            error = at + "the best column holds '" + std::string(fields[8]) + "', not 1 or nothing";
            return false;
        }
        token.readings.push_back(std::move(reading));
    }
    return true;
}

}  // namespace lexova
