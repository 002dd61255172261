// Fixed-capacity text helpers.
//
// Engine text is std::string holding code-page-1251 bytes. Where a field has a
// capacity that shows in results (a stem of at most 40 letters, a snapshot mark
// of 7), assignments go through these helpers so that longer text is cut
// exactly as a fixed-capacity string would cut it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexova {

// Returns at most the first `capacity` bytes of `text`.
inline std::string Cut(std::string_view text, std::size_t capacity) {
    return std::string(text.substr(0, capacity));
}

// Assigns `text` to `target`, cut to `capacity` bytes.
inline void AssignCut(std::string& target, std::string_view text, std::size_t capacity) {
    target.assign(text.substr(0, capacity));
}

// Appends `text` to `target` as far as `capacity` allows.
inline void AppendCut(std::string& target, std::string_view text, std::size_t capacity) {
    if (target.size() >= capacity) {
        target.resize(capacity);
        return;
    }
    target.append(text.substr(0, capacity - target.size()));
}

// Cuts `target` in place to `capacity` bytes.
inline void CutInPlace(std::string& target, std::size_t capacity) {
    if (target.size() > capacity) target.resize(capacity);
}

// The byte at 1-based position `pos`, or 0 ("no letter") when it does not exist.
inline unsigned char LetterAt(std::string_view text, std::size_t pos) {
    return (pos >= 1 && pos <= text.size()) ? static_cast<unsigned char>(text[pos - 1]) : 0;
}

// The last byte, or 0 for an empty text.
inline unsigned char LastLetter(std::string_view text) {
    return text.empty() ? 0 : static_cast<unsigned char>(text.back());
}

// The byte `back` places before the last one (0: last), or 0 when it does not exist.
inline unsigned char LetterFromEnd(std::string_view text, std::size_t back) {
    return back < text.size() ? static_cast<unsigned char>(text[text.size() - 1 - back]) : 0;
}

// Whether `text` ends with `tail` (both may be short strings or views).
inline bool EndsWith(std::string_view text, std::string_view tail) { return text.ends_with(tail); }

}  // namespace lexova
