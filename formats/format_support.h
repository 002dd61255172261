// Helpers shared by the format writers and readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexova::format_support {

// The lines of a text without their line ends (LF or CR LF); a final line
// end does not start another line.
std::vector<std::string_view> SplitLines(std::string_view text);

// `text` cut at every `separator`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The line end the options ask for.
inline std::string_view LineEnd(bool crlf) { return crlf ? "\r\n" : "\n"; }

// Appends `text` with each character of `specials` written as a backslash
// and the letter at the same place in `letters` (a backslash itself must be
// one of the specials).
void AppendEscaped(std::string& out, std::string_view text, std::string_view specials,
                   std::string_view letters);

// The inverse of AppendEscaped; false on a backslash not followed by one of
// `letters`.
bool Unescape(std::string_view text, std::string& out, std::string_view specials,
              std::string_view letters);

// "line N: " for reader errors.
std::string AtLine(std::size_t number);

}  // namespace lexova::format_support
