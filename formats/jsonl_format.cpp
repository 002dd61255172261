// JSON Lines: one object per token,
//
//   {"token":"окне","kind":"word","start":0,"end":8,"sentence":1,
//    "readings":[{"lemma":"окно","pos":"NOUN","features":{"Animacy":"Inan",...},
//                 "wording":"Noun, Prep, Sg, Neutr, Unanim","source":"dictionary"}]}
//
// with "score" in a reading a model scored and "best" (the index of the
// chosen reading) in a token a model disambiguated. start and end are byte
// offsets in the input; sentence numbers the sentences of the output from 1
// (a paragraph mark has none).
#include <charconv>

#include "formats/format_support.h"
#include "formats/format_writer.h"
#include "formats/json.h"
#include "formats/sentences.h"

namespace lexova {

namespace {

using format_support::AppendNumber;
using format_support::AtLine;
using format_support::LineEnd;
using format_support::Split;
using format_support::SplitLines;

// Turns a "Name=Value|Name=Value" feature string into a JSON object: "Case=Prep|Number=Sing" gives
// {"Case":"Prep","Number":"Sing"}, and an empty string gives {}.
void AppendFeatures(std::string& out, std::string_view feats) {
    out += '{';
    bool first = true;
    while (!feats.empty()) {
        const auto bar = feats.find('|');
        const std::string_view pair = feats.substr(0, bar);
        // After the last pair `bar` is npos, so the view is emptied to end the loop instead of
        // taking substr(npos + 1).
        feats = bar == std::string_view::npos ? std::string_view() : feats.substr(bar + 1);
        const auto equals = pair.find('=');
        // A pair with no '=' is dropped and writes no comma, because `first` only changes once a
        // pair has been written.
        if (equals == std::string_view::npos) continue;
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, pair.substr(0, equals));
        out += ':';
        AppendJsonString(out, pair.substr(equals + 1));
    }
    out += '}';
}

// The array of a token's readings.
void AppendReadings(std::string& out, const std::vector<TokenReading>& readings) {
    out += '[';
    for (std::size_t r = 0; r < readings.size(); ++r) {
        const TokenReading& reading = readings[r];
        if (r) out += ',';
        out += "{\"lemma\":";
        AppendJsonString(out, reading.lemma);
        out += ",\"pos\":";
        AppendJsonString(out, reading.upos);
        out += ",\"features\":";
        AppendFeatures(out, reading.feats);
        out += ",\"wording\":";
        AppendJsonString(out, reading.wording);
        out += ",\"source\":\"";
        // The source and kind names are fixed words, so they are written between literal quotes
        // without JSON escaping.
        out.append(ReadingSourceName(reading.source));
        out += '"';
        // A reading without a probability gets no "score" key, and ReadReading turns a missing key
        // back into no probability.
        if (reading.probability) {
            out += ",\"score\":";
            out += FormatProbability(*reading.probability);
        }
        out += '}';
    }
    out += ']';
}

// Marks the readings' text this writer left in shared readings.
constexpr char kRenderedBy = 'j';

// Writes each token as one JSON object followed by the line end chosen in the options. sentence_
// lives in the writer, so sentence numbers keep rising across calls and input lines instead of
// restarting at each line.
class JsonlWriter : public FormatWriter {
public:
    explicit JsonlWriter(const WriterOptions& options) : end_(LineEnd(options.crlf)) {}

    void WriteLine(std::span<const Token> tokens, std::string& out) override {
        // Sentences are found within this line only. Each start bumps the counter just before its
        // token is written, so the first sentence of the first line is numbered 1.
        const std::vector<std::size_t> starts = SentenceStarts(tokens);
        std::size_t nextStart = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            // `starts` is ascending, so one cursor walks it alongside i in a single pass.
            if (nextStart < starts.size() && starts[nextStart] == i) {
                ++nextStart;
                ++sentence_;
            }
            Write(tokens[i], out);
        }
    }

private:
    void Write(const Token& token, std::string& out) {
        out += "{\"token\":";
        AppendJsonString(out, token.text);
        out += ",\"kind\":\"";
        out.append(TokenKindName(token.kind));
        out += "\",\"start\":";
        AppendNumber(out, token.begin);
        out += ",\"end\":";
        AppendNumber(out, token.end);
        // Paragraph marks are never sentence starts and carry no "sentence" key; ReadJsonl in turn
        // demands the key only on other kinds.
        if (token.kind != TokenKind::Paragraph) {
            out += ",\"sentence\":";
            AppendNumber(out, sentence_);
        }
        out += ",\"readings\":";
        // AppendReadings is passed as the function that renders the array, and kRenderedBy's
        // address as the tag for text kept in shared readings.
        format_support::AppendReadingsText(out, token, &kRenderedBy, AppendReadings);
        // "best" appears only on a disambiguated token, and ReadJsonl checks that it indexes one
        // of the readings.
        if (token.best) {
            out += ",\"best\":";
            AppendNumber(out, *token.best);
        }
        out += '}';
        out.append(end_);
    }

    std::string_view end_;
    // Starts at 0 and is raised before the first token of each sentence, so written numbers begin
    // at 1.
    std::uint64_t sentence_ = 0;
};

// Accepts only a JSON number whose whole text parses as an unsigned 64-bit integer. "3.0" stops at
// the dot, "-1" has a sign that from_chars rejects for unsigned types, and a value past 2^64-1 is
// out of range; all three fail, as does a missing field (null).
bool ReadUnsigned(const JsonValue* value, std::uint64_t& number) {
    if (!value || value->type != JsonValue::Type::Number) return false;
    const std::string& text = value->text;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// Yields null for a missing field or one of another type, so callers test a single pointer.
const std::string* ReadString(const JsonValue* value) {
    return value && value->type == JsonValue::Type::String ? &value->text : nullptr;
}

// Fills `reading` from one element of "readings". On failure it sets `problem` and returns false,
// leaving `reading` partly filled; the caller then drops it.
bool ReadReading(const JsonValue& value, TokenReading& reading, std::string& problem) {
    // The comma expression sets the message and returns false in one statement, the pattern used
    // for every failure below.
    if (value.type != JsonValue::Type::Object) return problem = "a reading is not an object", false;
    const std::string* lemma = ReadString(value.Find("lemma"));
    const std::string* pos = ReadString(value.Find("pos"));
    const std::string* wording = ReadString(value.Find("wording"));
    const std::string* source = ReadString(value.Find("source"));
    const JsonValue* features = value.Find("features");
    if (!lemma || !pos || !wording || !source || !features ||
        features->type != JsonValue::Type::Object)
        return problem = "a reading lacks lemma, pos, features, wording or source", false;
    reading.lemma = *lemma;
    reading.upos = *pos;
    reading.wording = *wording;
    if (!ParseReadingSource(*source, reading.source))
        return problem = "the source '" + *source + "' is not dictionary, rule or guess", false;
    // Rebuilds the '|'-joined Name=Value string that AppendFeatures splits, in the order of
    // `features->members`: {"Case":"Prep","Number":"Sing"} gives "Case=Prep|Number=Sing".
    reading.feats.clear();
    for (const auto& [name, feature] : features->members) {
        if (feature.type != JsonValue::Type::String)
            return problem = "the feature " + name + " is not a string", false;
        if (!reading.feats.empty()) reading.feats += '|';
        reading.feats += name + "=" + feature.text;
    }
    // "score" is optional. When present it must be a JSON number that ParseProbability accepts,
    // which excludes non-finite values.
    if (const JsonValue* score = value.Find("score")) {
        if (score->type != JsonValue::Type::Number || !ParseProbability(score->text, reading.probability))
            return problem = "the score is not a number", false;
    }
    return true;
}

}  // namespace

std::unique_ptr<FormatWriter> MakeJsonlWriter(const WriterOptions& options) {
    return std::make_unique<JsonlWriter>(options);
}

// Reads JSON Lines back into tokens, one per non-empty line, and stops at the first bad line with
// `error` prefixed by AtLine of its 1-based number. When `sentenceStarts` is given, it receives
// the index of each token whose sentence number differs from that of the previous non-paragraph
// token.
bool ReadJsonl(std::string_view text, std::vector<Token>& tokens, std::string& error,
               std::vector<std::size_t>* sentenceStarts) {
    // Both outputs are cleared first, so a failed read leaves only the tokens before the bad line.
    tokens.clear();
    if (sentenceStarts) sentenceStarts->clear();
    const std::vector<std::string_view> lines = SplitLines(text);
    std::uint64_t lastSentence = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // Empty lines are skipped but still counted, so AtLine(n + 1) names the line as it stands
        // in `text`.
        if (lines[n].empty()) continue;
        const std::string at = AtLine(n + 1);
        JsonValue value;
        std::string problem;
        if (!ParseJson(lines[n], value, problem)) {
            error = at + problem;
            return false;
        }
        if (value.type != JsonValue::Type::Object) {
            error = at + "not an object";
            return false;
        }
        Token token;
        const std::string* tokenText = ReadString(value.Find("token"));
        const std::string* kind = ReadString(value.Find("kind"));
        const JsonValue* readings = value.Find("readings");
        // ParseTokenKind only runs when `kind` is a string, because || stops at the first failing
        // test.
        if (!tokenText || !kind || !ParseTokenKind(*kind, token.kind) ||
            !ReadUnsigned(value.Find("start"), token.begin) ||
            !ReadUnsigned(value.Find("end"), token.end) || !readings ||
            readings->type != JsonValue::Type::Array) {
            error = at + "a token needs token, kind (word, number, punct or paragraph), start, "
                         "end and readings";
            return false;
        }
        token.text = *tokenText;
        for (const JsonValue& item : readings->items) {
            TokenReading reading;
            if (!ReadReading(item, reading, problem)) {
                error = at + problem;
                return false;
            }
            token.readings.push_back(std::move(reading));
        }
        if (const JsonValue* best = value.Find("best")) {
            std::uint64_t index = 0;
            // The index must be below readings.size(), so a token with no readings can never carry
            // "best".
            if (!ReadUnsigned(best, index) || index >= token.readings.size()) {
                error = at + "best is not the index of one of the readings";
                return false;
            }
            token.best = static_cast<std::size_t>(index);
        }
        if (token.kind != TokenKind::Paragraph) {
            std::uint64_t sentence = 0;
            if (!ReadUnsigned(value.Find("sentence"), sentence)) {
                error = at + "a token needs its sentence number";
                return false;
            }
            // Only a change of number is recorded, not an increase: numbers 1,1,2,2,1 mark the
            // first 1, the first 2 and the last 1. Because lastSentence starts at 0, a first token
            // numbered 0 records no start. Paragraph marks leave lastSentence as it is.
            if (sentence != lastSentence && sentenceStarts)
                sentenceStarts->push_back(tokens.size());
            lastSentence = sentence;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

}  // namespace lexova
