// Helpers shared by the format writers and readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/token.h"

namespace lexova::format_support {

// The lines of a text without their line ends (LF or CR LF); a final line
// end does not start another line.
std::vector<std::string_view> SplitLines(std::string_view text);

// `text` cut at every `separator`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The line end the options ask for.
inline std::string_view LineEnd(bool crlf) { return crlf ? "\r\n" : "\n"; }

// Characters a field cannot hold, each written as a backslash and the
// letter at the same place in `letters` (a backslash itself must be one of
// the specials).
class Escapes {
public:
    Escapes(std::string_view specials, std::string_view letters);

    // Appends `text` escaped.
    void Append(std::string& out, std::string_view text) const;
    // The inverse; false on a backslash not followed by one of the letters.
    bool Unescape(std::string_view text, std::string& out) const;

private:
    std::string_view specials_, letters_;
    char letterOf_[256] = {};  // 0: not special
};

// Appends what `render(text, readings)` makes of a token's readings; for
// shared readings, the text kept with them when a writer of the kind
// `writer` made it last, else made now and kept there.
template <typename Render>
void AppendReadingsText(std::string& out, const Token& token, const void* writer, Render render) {
    const SharedReadings* shared = token.sharedReadings;
    if (!shared) {
        render(out, token.readings);
        return;
    }
    if (shared->renderedBy != writer) {
        shared->rendered.clear();
        render(shared->rendered, shared->readings);
        shared->renderedBy = writer;
    }
    out.append(shared->rendered);
}

// Appends a whole number in decimal.
void AppendNumber(std::string& out, std::uint64_t value);

// "line N: " for reader errors.
std::string AtLine(std::size_t number);

}  // namespace lexova::format_support
