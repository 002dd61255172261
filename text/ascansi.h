// Code pages 866 ("Asc") and 1251 ("Ansi") as the engine uses them, case
// folding of Russian words, and the character classes of the corpus tokenizer.
//
// These converters are the engine's partial tables: they map the Russian
// letters and leave every other byte alone. Text files use the complete
// converters of text/text_codec.h instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexova {

// One byte of code page 1251 to 866 by the table of AnsiToAsc.
unsigned char AnsiToAscByte(unsigned char byte);
// One byte of code page 866 to 1251 by the table of AscToAnsi.
unsigned char AscToAnsiByte(unsigned char byte);

// Code page 1251 to 866 in place, up to the first zero byte; returns `text`.
char* AnsiToAsc(char* text);
// Code page 866 to 1251 in place, up to the first zero byte; returns `text`.
char* AscToAnsi(char* text);

// Converts every byte of a short string (cut to `capacity` first) from 866 to 1251.
void ShortAscToAnsi(std::string& text, std::size_t capacity);
// Converts every byte of a short string (cut to `capacity` first) from 1251 to 866.
void ShortAnsiToAsc(std::string& text, std::size_t capacity);
// Converts a long string from 1251 to 866 up to its first zero byte.
void LongAnsiToAsc(std::string& text);

// Folds А..Я to а..я and Ё, ё to е (code page 1251); other bytes unchanged.
void LowerRussian(std::string& text);
// True when every byte is a digit 0..9; true for the empty text.
bool IsAllDigits(std::string_view text);

// The tokenizer's character classes (code page 1251 bytes).
bool IsLowerLetter(unsigned char byte);           // а..я (0xE0..0xFF)
bool IsUpperLetterOrHyphen(unsigned char byte);   // "-" and А..Я (0xC0..0xDF)
bool IsDigitChar(unsigned char byte);             // 0..9
bool IsWordChar(unsigned char byte);              // any of the three classes

}  // namespace lexova
