/*
 * Maps Russian letters between code pages 1251 and 866 byte by byte and leaves every other byte as
 * it is. It also folds 1251 text to lower case and sorts bytes into the tokenizer's classes. The
 * whole-string converters all apply the two single-byte tables and differ only in where they stop:
 * at the first zero byte, or after the string is cut to a capacity.
 */
#include "text/ascansi.h"

namespace lexova {

// ё becomes е, so a round trip loses the difference, and Ё (0xA8) is left unchanged. Example: п is
// 0xEF and goes to 0xAF, which AscToAnsiByte turns back into 0xEF.
unsigned char AnsiToAscByte(unsigned char byte) {
    if (byte == 0xB8) return 0xA5;                      // ё -> е
    if (byte >= 0xC0 && byte <= 0xEF) return byte - 0x40;  // А..п
    if (byte >= 0xF0) return byte - 0x10;               // р..я
    return byte;
}

unsigned char AscToAnsiByte(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0xAF) return byte + 0x40;  // А..п
    if (byte >= 0xE0 && byte <= 0xEF) return byte + 0x10;  // р..я
    return byte;
}

char* AnsiToAsc(char* text) {
    for (char* p = text; *p != '\0'; ++p) {
        *p = static_cast<char>(AnsiToAscByte(static_cast<unsigned char>(*p)));
    }
    return text;
}

char* AscToAnsi(char* text) {
    for (char* p = text; *p != '\0'; ++p) {
        *p = static_cast<char>(AscToAnsiByte(static_cast<unsigned char>(*p)));
    }
    return text;
}

// Cutting comes first, so bytes past `capacity` are dropped without being converted.
void ShortAscToAnsi(std::string& text, std::size_t capacity) {
    if (text.size() > capacity) text.resize(capacity);
    for (char& c : text) c = static_cast<char>(AscToAnsiByte(static_cast<unsigned char>(c)));
}

void ShortAnsiToAsc(std::string& text, std::size_t capacity) {
    if (text.size() > capacity) text.resize(capacity);
    for (char& c : text) c = static_cast<char>(AnsiToAscByte(static_cast<unsigned char>(c)));
}

void LongAnsiToAsc(std::string& text) {
    // The conversion ends at the first zero byte, as the zero-terminated form does.
    for (char& c : text) {
        if (c == '\0') break;
        c = static_cast<char>(AnsiToAscByte(static_cast<unsigned char>(c)));
    }
}

void LowerRussian(std::string& text) {
    for (char& c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        // Capitals sit exactly 0x20 below their small letters, so А (0xC0) becomes а (0xE0).
        if (b >= 0xC0 && b <= 0xDF) {
            c = static_cast<char>(b + 0x20);
        } else if (b == 0xA8 || b == 0xB8) {
            c = static_cast<char>(0xE5);
        }
    }
}

bool IsAllDigits(std::string_view text) {
    for (char c : text) {
        if (!IsDigitChar(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// ё (0xB8) falls outside this class and the other two, so IsWordChar is false for it.
bool IsLowerLetter(unsigned char byte) { return byte >= 0xE0; }

bool IsUpperLetterOrHyphen(unsigned char byte) {
    return byte == '-' || (byte >= 0xC0 && byte <= 0xDF);
}

bool IsDigitChar(unsigned char byte) { return byte >= '0' && byte <= '9'; }

bool IsWordChar(unsigned char byte) {
    return IsLowerLetter(byte) || IsUpperLetterOrHyphen(byte) || IsDigitChar(byte);
}

}  // namespace lexova
