// Code-page-1251 text written in UTF-8 source.
//
// The engine compares bytes of code page 1251, while our sources are UTF-8.
// Two compile-time converters:
//
//     if (CurrentEntry.mark == W("мо")) ...   // std::string_view of 1251 bytes
//     case Ch("ж"): ...                        // one 1251 byte, usable in switch
//
// Only ASCII, А..я, Ё, ё and є are accepted; anything else fails to compile.
#pragma once

#include <cstddef>
#include <string_view>

namespace lexova {

template <std::size_t N>
struct Cp1251Text {
    char data[N]{};
    std::size_t size = 0;
};

template <std::size_t N>
consteval Cp1251Text<N> ToCp1251(const char (&utf8)[N]) {
    Cp1251Text<N> text{};
    std::size_t i = 0;
    while (i + 1 < N) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            text.data[text.size++] = static_cast<char>(b);
            ++i;
            continue;
        }
        unsigned cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        unsigned char out = 0;
        if (cp >= 0x410 && cp <= 0x44F) {
            out = static_cast<unsigned char>(0xC0 + (cp - 0x410));
        } else if (cp == 0x401) {
            out = 0xA8;
        } else if (cp == 0x451) {
            out = 0xB8;
        } else if (cp == 0x454) {
            out = 0xBA;
        } else {
            throw "unsupported character in a code-page-1251 literal";
        }
        text.data[text.size++] = static_cast<char>(out);
        i += 2;
    }
    return text;
}

// One code-page-1251 byte from a one-character UTF-8 literal.
template <std::size_t N>
consteval char Ch(const char (&utf8)[N]) {
    return ToCp1251(utf8).data[0];
}

}  // namespace lexova

// A std::string_view of the code-page-1251 bytes of a UTF-8 literal, with static storage.
#define W(utf8_literal)                                                           \
    ([]() -> std::string_view {                                                   \
        static constexpr auto lexova_cp1251_ = ::lexova::ToCp1251(utf8_literal);  \
        return std::string_view(lexova_cp1251_.data, lexova_cp1251_.size);        \
    }())
