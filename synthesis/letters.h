// Letter sets of form synthesis (code page 1251). A byte outside а..я, and the
// "no letter" byte 0 that LetterAt gives for a missing position, is in none.
#pragma once

#include <string_view>

#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova::letters {

// а е и о у ы э ю я
constexpr bool IsVowel(unsigned char c) {
    switch (static_cast<char>(c)) {
        case Ch("а"): case Ch("е"): case Ch("и"): case Ch("о"): case Ch("у"):
        case Ch("ы"): case Ch("э"): case Ch("ю"): case Ch("я"):
            return true;
        default:
            return false;
    }
}

// ж ц ч ш щ
constexpr bool IsHissing(unsigned char c) {
    switch (static_cast<char>(c)) {
        case Ch("ж"): case Ch("ц"): case Ch("ч"): case Ch("ш"): case Ch("щ"):
            return true;
        default:
            return false;
    }
}

// к п с т ф х ц ч ш щ
constexpr bool IsVoiceless(unsigned char c) {
    switch (static_cast<char>(c)) {
        case Ch("к"): case Ch("п"): case Ch("с"): case Ch("т"): case Ch("ф"):
        case Ch("х"): case Ch("ц"): case Ch("ч"): case Ch("ш"): case Ch("щ"):
            return true;
        default:
            return false;
    }
}

// е и ю я
constexpr bool IsIotated(unsigned char c) {
    switch (static_cast<char>(c)) {
        case Ch("е"): case Ch("и"): case Ch("ю"): case Ch("я"):
            return true;
        default:
            return false;
    }
}

// A letter а..я that is neither a vowel nor a sign (ь, ъ).
constexpr bool IsConsonant(unsigned char c) {
    return c >= 0xE0 && !IsVowel(c) && c != static_cast<unsigned char>(Ch("ь")) &&
           c != static_cast<unsigned char>(Ch("ъ"));
}

inline bool EndsInVowel(std::string_view text) { return IsVowel(LastLetter(text)); }
inline bool EndsInHissing(std::string_view text) { return IsHissing(LastLetter(text)); }

}  // namespace lexova::letters
