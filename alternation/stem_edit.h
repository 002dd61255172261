// Letter tests and edits on a working stem, shared by the alternation rules
// and their inverse.
//
// Positions are counted from the end: L is the last letter, P the one before
// it, PP the one before P. A position that the stem does not have is "no
// letter" ('\0'): it is in no letter class, equals no letter, and changing or
// dropping it does nothing. Every edit keeps the stem within its capacity.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/entry.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova::stem_edit {

// Letters of an entry's mark that take part in the rules.
inline constexpr std::size_t kMarkLettersUsed = 7;

// True when `c` is a letter and one of `letters`.
inline bool OneOf(char c, std::string_view letters) {
    return c != '\0' && letters.find(c) != std::string_view::npos;
}

inline bool IsHissing(char c) { return OneOf(c, W("жцчшщ")); }
inline bool IsVelar(char c) { return OneOf(c, W("гкх")); }
// The vowels, with є.
inline bool IsVowel(char c) { return OneOf(c, W("аеиоуыэюяє")); }
inline bool IsConsonantSign(char c) { return OneOf(c, W("бвгджзйклмнпрстфхцчшщъь")); }

// The letter `back` places before the last one (0: the last), or '\0'.
inline char FromEnd(std::string_view w, std::size_t back) {
    return back < w.size() ? w[w.size() - 1 - back] : '\0';
}
inline char L(std::string_view w) { return FromEnd(w, 0); }
inline char P(std::string_view w) { return FromEnd(w, 1); }
inline char PP(std::string_view w) { return FromEnd(w, 2); }

// Replaces the letter `back` places before the last one, when it exists.
inline void SetFromEnd(std::string& w, std::size_t back, char x) {
    if (back < w.size()) w[w.size() - 1 - back] = x;
}
inline void SetL(std::string& w, char x) { SetFromEnd(w, 0, x); }
inline void SetP(std::string& w, char x) { SetFromEnd(w, 1, x); }
inline void SetPP(std::string& w, char x) { SetFromEnd(w, 2, x); }

// Removes the letter `back` places before the last one, when it exists.
inline void DropFromEnd(std::string& w, std::size_t back) {
    if (back < w.size()) w.erase(w.size() - 1 - back, 1);
}
inline void DropL(std::string& w) { DropFromEnd(w, 0); }
inline void DropP(std::string& w) { DropFromEnd(w, 1); }
inline void DropPP(std::string& w) { DropFromEnd(w, 2); }

// Removes the last `count` letters, as many of them as exist.
inline void DropLast(std::string& w, std::size_t count) {
    w.resize(w.size() - std::min(count, w.size()));
}

// Puts `x` in front of the letter `back` places before the last one; where
// the stem is too short to have that letter, at its start. Cut to capacity.
inline void InsertBefore(std::string& w, std::size_t back, std::string_view x) {
    std::size_t at = w.size() > back ? w.size() - 1 - back : 0;
    w.insert(at, x);
    CutInPlace(w, kStemCapacity);
}
// Insert x between P and L.
inline void Insert(std::string& w, std::string_view x) { InsertBefore(w, 0, x); }

// Appends `x` as far as the capacity allows.
inline void Append(std::string& w, std::string_view x) { AppendCut(w, x, kStemCapacity); }
inline void Append(std::string& w, char x) { Append(w, std::string_view(&x, 1)); }

// Replaces the last `count` letters by `tail`.
inline void ReplaceLast(std::string& w, std::size_t count, std::string_view tail) {
    DropLast(w, count);
    Append(w, tail);
}

// Stress scheme letters: Latin, or the Cyrillic look-alike where there is one.
inline bool StressA(char s) { return s == 'a' || s == Ch("а"); }
inline bool StressB(char s) { return s == 'b' || s == Ch("в"); }
inline bool StressC(char s) { return s == 'c' || s == Ch("с"); }
inline bool StressD(char s) { return s == 'd'; }
inline bool StressE(char s) { return s == 'e' || s == Ch("е"); }
inline bool StressF(char s) { return s == 'f'; }

// Makes `remark` (cut to its capacity) the current remark text. `remark` may
// be a view of the current remark text itself.
inline void MakeCurrentRemark(std::string_view remark) {
    std::string copy = Cut(remark, kRemarkCapacity);
    CurrentEntry.remark = std::move(copy);
}

}  // namespace lexova::stem_edit
