// Complete conversion of text files between code page 866 ("Dos"), code page
// 1251 ("Win") and UTF-8, for the corpus run. No character of an input file
// is turned into another: a character that code page 1251 cannot hold is
// carried through as an opaque placeholder and written back as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexova {

enum class TextFormat : int { Dos = 0, Win = 1, Utf8 = 2 };

// The placeholder byte for a character without a code-page-1251 form (0x98 is
// unassigned in 1251). It is not a word character, so the tokenizer takes it
// as a one-character token.
inline constexpr unsigned char kOpaqueByte = 0x98;

// Whether a character written inside a word belongs to it without being a
// letter: a combining stress accent (U+0301 acute, U+0300 grave) or a soft
// hyphen (U+00AD). After a letter such a character is kept with the word as
// written and left out of the word that analysis reads.
bool IsInWordMark(char32_t codePoint);

// An in-word mark kept out of a line's text: it stood right before text[at]
// (at == text.size(): at the end), after a letter.
struct InWordMark {
    std::size_t at = 0;
    std::string utf8;  // the character
};

// A line as the engine sees it: code-page-1251 bytes, with each character that
// has no 1251 form replaced by kOpaqueByte; `opaque` keeps those characters,
// in order, as UTF-8. In-word marks after a letter are not in `text`:
// `marks` keeps them, in order.
struct DecodedLine {
    std::string text;
    std::vector<std::string> opaque;
    std::vector<InWordMark> marks;
};

// Decodes one line (without its line break) from `format`.
void DecodeLine(TextFormat format, std::string_view raw, DecodedLine& line);

// Encodes code-page-1251 text into `format`. Each kOpaqueByte takes the next
// character of `opaque` (UTF-8), written in the target format where it has a
// form there. Returns the number of characters that the target format could
// not hold (written as "?").
std::size_t EncodeText(TextFormat format, std::string_view text,
                       const std::vector<std::string>& opaque, std::size_t& opaqueNext,
                       std::string& out);

// Single characters: Unicode code point of a byte in 866 / 1251 (every byte
// has one in 866; 0x98 has none in 1251 and gives 0xFFFD).
char32_t Cp866ToUnicode(unsigned char byte);
char32_t Cp1251ToUnicode(unsigned char byte);
// Byte of a code point in 866 / 1251, or -1 when the code page has none.
int UnicodeToCp866(char32_t codePoint);
int UnicodeToCp1251(char32_t codePoint);

// The encoding the first bytes of a text most likely have: a byte-order
// mark, NUL bytes (UTF-16), valid UTF-8 with characters above ASCII, or
// else the code page whose frequent lower-case letters it holds (а..п are
// 0xA0..0xAF in 866, р..я are 0xF0..0xFF in 1251). Unknown for text that
// every format reads alike (nothing above ASCII) or that none explains.
// `complete` says `head` is the whole text; otherwise a character cut at its
// end does not count against UTF-8.
enum class LikelyEncoding { Unknown, Utf8, Utf16, Cp866, Cp1251 };
LikelyEncoding GuessEncoding(std::string_view head, bool complete);

// Whether a text of the likely encoding is misread when read as `format`
// (UTF-16 is misread as anything).
bool ReadsWrongly(LikelyEncoding likely, TextFormat format);

// "UTF-8", "UTF-16", "code page 866", "code page 1251" ("" for Unknown).
const char* EncodingName(LikelyEncoding likely);
// The format that reads a text of the likely encoding (Utf8 for UTF-16,
// which no format reads: it is to be converted to UTF-8 first).
TextFormat FormatReading(LikelyEncoding likely);

// UTF-8 <-> 1251 for whole texts that are known to fit (lexicons, arguments,
// words): characters without a 1251 form become "?" and are counted in
// `unmapped` when given.
std::string Utf8ToCp1251(std::string_view utf8, std::size_t* unmapped = nullptr);

// A word as typed or written (UTF-8) in code page 1251, as analysis reads it:
// in-word marks after a letter left out, other characters without a 1251
// form given as "?" (counted in `unmapped` when given).
std::string Utf8WordToCp1251(std::string_view utf8, std::size_t* unmapped = nullptr);
std::string Cp1251ToUtf8(std::string_view text);

}  // namespace lexova
