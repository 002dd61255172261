/*
 * Maps each output format to its name and to the writer that produces it, with the Text format
 * having no writer here, and holds the text helpers the format readers and writers share. The
 * helpers split text into lines and fields, escape and unescape special characters, and write
 * decimal numbers and "line N: " error prefixes. ParseOutputFormat goes through OutputFormatName,
 * so a name it accepts is always one that OutputFormatName returns.
 */
#include "formats/format_writer.h"

#include <charconv>

#include "formats/format_support.h"

namespace lexova {

// The factories that MakeFormatWriter chooses between, one per format that has a writer.
std::unique_ptr<FormatWriter> MakeTsvWriter(const WriterOptions& options);
std::unique_ptr<FormatWriter> MakeJsonlWriter(const WriterOptions& options);
std::unique_ptr<FormatWriter> MakeConlluWriter(const WriterOptions& options);
std::unique_ptr<FormatWriter> MakeLemmasWriter(const WriterOptions& options);

std::string_view OutputFormatName(OutputFormat format) {
    switch (format) {
        case OutputFormat::Text: return "text";
        case OutputFormat::Tsv: return "tsv";
        case OutputFormat::Jsonl: return "jsonl";
        case OutputFormat::Conllu: return "conllu";
        case OutputFormat::Lemmas: return "lemmas";
    }
    // Reached only with a value outside the listed enumerators, for example one made by a cast.
    return "text";
}

// Tries each format in turn and compares its name, so adding a format takes its case in
// OutputFormatName and its entry in this list; `format` is left unchanged when no name matches.
bool ParseOutputFormat(std::string_view name, OutputFormat& format) {
    for (OutputFormat f : {OutputFormat::Text, OutputFormat::Tsv, OutputFormat::Jsonl,
                           OutputFormat::Conllu, OutputFormat::Lemmas}) {
        if (OutputFormatName(f) == name) {
            format = f;
            return true;
        }
    }
    return false;
}

std::unique_ptr<FormatWriter> MakeFormatWriter(OutputFormat format, const WriterOptions& options) {
    switch (format) {
        case OutputFormat::Tsv: return MakeTsvWriter(options);
        case OutputFormat::Jsonl: return MakeJsonlWriter(options);
        case OutputFormat::Conllu: return MakeConlluWriter(options);
        case OutputFormat::Lemmas: return MakeLemmasWriter(options);
        case OutputFormat::Text: break;
    }
    // Both Text and an out-of-range value end here and get null, which callers must check for.
    return nullptr;
}

namespace format_support {

// Cuts at each LF and drops one CR just before it, so "a\r\nb\n" gives "a","b" and "a\n\nb" gives
// "a","","b"; a CR elsewhere stays in the line, and empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Always gives at least one part, n separators giving n+1 parts: "" gives one empty part and
// "a;;b" gives "a","","b".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Fills a byte-indexed table from the pairs in order; characters beyond the shorter string get no
// entry, and a zero entry means the byte is written as it is.
Escapes::Escapes(std::string_view specials, std::string_view letters)
    : specials_(specials), letters_(letters) {
    for (std::size_t i = 0; i < specials.size() && i < letters.size(); ++i)
        letterOf_[static_cast<unsigned char>(specials[i])] = letters[i];
}

// Copies each stretch of plain bytes in one append; with specials "\\|" and letters "\\p", "a|b"
// becomes "a\pb".
void Escapes::Append(std::string& out, std::string_view text) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char letter = letterOf_[static_cast<unsigned char>(text[i])];
        if (letter == 0) continue;
        out.append(text.substr(start, i - start));
        out += '\\';
        out += letter;
        start = i + 1;
    }
    out.append(text.substr(start));
}

// Clears `out` first; a trailing lone backslash fails because no letter follows it, and each
// letter maps back to the special at the same index.
bool Escapes::Unescape(std::string_view text, std::string& out) const {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        const std::size_t at = i + 1 < text.size() ? letters_.find(text[++i]) : std::string_view::npos;
        if (at == std::string_view::npos) return false;
        out += specials_[at];
    }
    return true;
}

// Twenty-four bytes hold the twenty digits of the largest 64-bit value, so to_chars cannot fail
// and its error is ignored.
void AppendNumber(std::string& out, std::uint64_t value) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    out.append(buffer, end);
}

std::string AtLine(std::size_t number) { return "line " + std::to_string(number) + ": "; }

}  // namespace format_support

}  // namespace lexova
