/*
 * Converts text among code page 1251, code page 866 and UTF-8 through Unicode code points, using
 * two 128-entry tables for the upper byte halves. DecodeLine turns a raw line into 1251 bytes for
 * the engine. A character with no 1251 byte becomes a placeholder byte in the text plus one entry
 * in `opaque`, in the same order, and an accent or soft hyphen after a letter goes to `marks` with
 * its position. EncodeText writes the text back out, taking one opaque entry per placeholder
 * through a cursor the caller holds. GuessEncoding judges a file's head by byte-order marks, NUL
 * density, UTF-8 well-formedness and letter counts.
 */
#include "text/text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace lexova {

namespace {

// Upper halves (bytes 0x80..0xFF) of the two code pages as Unicode code points.
constexpr std::array<char16_t, 128> kCp866High = {
    // 0x80..0x9F: А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0..0xAF: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0..0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0..0xFF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ no-break space
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// 0 marks the one unassigned byte (0x98).
constexpr std::array<char16_t, 128> kCp1251High = {
    // 0x80..0x8F
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    // 0x90..0x9F
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    // 0xA0..0xAF
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    // 0xB0..0xBF
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0..0xFF: А..я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Searches the table entry by entry; index i gives byte 0x80 + i. Example: № (U+2116) is entry
// 0x39 of the 1251 table, so its byte is 0xB9. Code point 0 is refused so that the 0 marking the
// unassigned 1251 slot never matches.
int FindInHigh(const std::array<char16_t, 128>& table, char32_t codePoint) {
    if (codePoint == 0) return -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] == codePoint) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Example: ё is U+0451, which gives 0xC0 | 0x11 = 0xD1 and then 0x80 | 0x11 = 0x91.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads one well-formed UTF-8 character at `pos`. Returns its length (1..4)
// and sets `cp`, or 0 when the bytes there are not a well-formed character
// (stray continuation byte, truncated or overlong sequence, surrogate, or a
// value above U+10FFFF).
std::size_t ReadUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
    // `pos` must lie inside `text`, since the lead byte is read before any size check.
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5..0xFF only values above U+10FFFF, so
    // they fall to the rejecting branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Example: п is D0 BF, giving 0x10 << 6 | 0x3F = 0x43F, which is at least 0x80 and so
    // accepted. E0 80 80 gives 0, below 0x800, and is rejected as overlong.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    cp = value;
    return length;
}

// The one character of `opaque` (UTF-8), or false when it is a single stray byte.
bool OpaqueCodePoint(std::string_view opaque, char32_t& cp) {
    if (opaque.empty()) return false;
    std::size_t length = ReadUtf8(opaque, 0, cp);
    // An entry counts as one character only when a single well-formed sequence spans all of it.
    return length != 0 && length == opaque.size();
}

}  // namespace

char32_t Cp866ToUnicode(unsigned char byte) {
    return byte < 0x80 ? byte : kCp866High[byte - 0x80];
}

char32_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    char16_t cp = kCp1251High[byte - 0x80];
    // The unassigned slot reads as U+FFFD, the replacement character.
    return cp == 0 ? 0xFFFD : cp;
}

int UnicodeToCp866(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    // А..п run without a gap from 0x80 and р..я from 0xE0, so they skip the table search; р
    // (U+0440) gives 0xE0.
    if (codePoint >= 0x0410 && codePoint <= 0x043F) return static_cast<int>(0x80 + (codePoint - 0x0410));
    if (codePoint >= 0x0440 && codePoint <= 0x044F) return static_cast<int>(0xE0 + (codePoint - 0x0440));
    return FindInHigh(kCp866High, codePoint);
}

int UnicodeToCp1251(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    // А..я run without a gap from 0xC0, so я (U+044F) gives 0xC0 + 0x3F = 0xFF.
    if (codePoint >= 0x0410 && codePoint <= 0x044F) return static_cast<int>(0xC0 + (codePoint - 0x0410));
    return FindInHigh(kCp1251High, codePoint);
}

bool IsInWordMark(char32_t codePoint) {
    // Combining acute, combining grave and soft hyphen.
    return codePoint == 0x0301 || codePoint == 0x0300 || codePoint == 0x00AD;
}

void DecodeLine(TextFormat format, std::string_view raw, DecodedLine& line) {
    // All three outputs are cleared, so one DecodedLine can be reused. Each raw byte yields at
    // most one text byte, which is why the reserve is raw.size().
    line.text.clear();
    line.opaque.clear();
    line.marks.clear();
    line.text.reserve(raw.size());
    const char opaqueByte = static_cast<char>(kOpaqueByte);

    // Whether the text so far ends in a letter (Russian or Latin).
    const auto afterLetter = [&] {
        // Reads the last text byte as 1251: а..я and А..Я from 0xC0, Ё and ё, or an ASCII letter.
        if (line.text.empty()) return false;
        const auto last = static_cast<unsigned char>(line.text.back());
        return last >= 0xC0 || last == 0xA8 || last == 0xB8 || (last >= 'a' && last <= 'z') ||
               (last >= 'A' && last <= 'Z');
    };

    // Appends one character by its code point: its 1251 byte, or the placeholder;
    // an in-word mark after a letter goes to the marks.
    const auto put = [&](char32_t cp) {
        // The mark's position is the text length, just past the letter it follows. For мо followed
        // by U+0301 the text is 2 bytes and the mark is stored at 2. With no letter before it the
        // character takes the normal path: the soft hyphen has its 1251 byte 0xAD, while the
        // accents become placeholders.
        if (IsInWordMark(cp) && afterLetter()) {
            std::string utf8;
            AppendUtf8(utf8, cp);
            line.marks.push_back({line.text.size(), std::move(utf8)});
            return;
        }
        int byte = UnicodeToCp1251(cp);
        if (byte >= 0) {
            line.text.push_back(static_cast<char>(byte));
        } else {
            line.text.push_back(opaqueByte);
            std::string utf8;
            AppendUtf8(utf8, cp);
            line.opaque.push_back(std::move(utf8));
        }
    };

    switch (format) {
        case TextFormat::Win:
            for (char c : raw) {
                // A raw byte equal to the placeholder still gets its own one-byte entry, so each
                // placeholder in the text has exactly one entry in `opaque`.
                if (static_cast<unsigned char>(c) == kOpaqueByte) {
                    // The unassigned byte itself: kept as it was.
                    line.text.push_back(opaqueByte);
                    line.opaque.emplace_back(1, c);
                } else if (static_cast<unsigned char>(c) == 0xAD) {
                    put(0x00AD);  // the soft hyphen
                } else {
                    line.text.push_back(c);
                }
            }
            break;
        case TextFormat::Dos:
            // Every 866 byte has a code point; box drawing and other characters with no 1251 byte
            // become placeholders.
            for (char c : raw) put(Cp866ToUnicode(static_cast<unsigned char>(c)));
            break;
        case TextFormat::Utf8: {
            std::size_t pos = 0;
            while (pos < raw.size()) {
                char32_t cp = 0;
                std::size_t length = ReadUtf8(raw, pos, cp);
                if (length == 0) {
                    // A malformed byte is kept as it stood.
                    line.text.push_back(opaqueByte);
                    line.opaque.emplace_back(1, raw[pos]);
                    // Decoding resumes at the next byte, so one bad byte costs exactly one
                    // placeholder.
                    ++pos;
                } else {
                    put(cp);
                    pos += length;
                }
            }
            break;
        }
    }
}

namespace {

// The UTF-8 form of every code page 1251 byte (at most 3 bytes each), built once.
struct Utf8Forms {
    std::array<std::array<char, 4>, 256> bytes{};
    // Every Cp1251ToUnicode value is below U+10000, so each length is 1..3 and at least the last
    // byte of each four-byte slot is spare.
    std::array<std::uint8_t, 256> length{};
};

const Utf8Forms& Cp1251Utf8Forms() {
    // A function-local static is built once, on first use, even when several threads call this.
    static const Utf8Forms forms = [] {
        Utf8Forms f;
        for (std::size_t b = 0; b < 256; ++b) {
            std::string utf8;
            AppendUtf8(utf8, Cp1251ToUnicode(static_cast<unsigned char>(b)));
            std::copy(utf8.begin(), utf8.end(), f.bytes[b].begin());
            f.length[b] = static_cast<std::uint8_t>(utf8.size());
        }
        return f;
    }();
    return forms;
}

// Appends the UTF-8 form of a run of 1251 bytes without placeholders.
void AppendRunAsUtf8(std::string_view run, std::string& out) {
    const Utf8Forms& forms = Cp1251Utf8Forms();
    const std::size_t start = out.size();
    out.resize(start + 3 * run.size() + 1);  // one spare byte: every form is copied as four
    char* to = out.data() + start;
    for (char c : run) {
        const auto b = static_cast<unsigned char>(c);
        // Example: я (0xFF) is D1 8F. Four bytes are copied but `to` moves on by only 2, and the
        // next form overwrites the extra bytes. For n three-byte forms the last copy ends at 3n +
        // 1, which is the size reserved.
        std::memcpy(to, forms.bytes[b].data(), 4);
        to += forms.length[b];
    }
    // Drops the spare byte and any unused reserve.
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace

std::size_t EncodeText(TextFormat format, std::string_view text,
                       const std::vector<std::string>& opaque, std::size_t& opaqueNext,
                       std::string& out) {
    // Counts the characters written as ? because the target has no form for them; this count is
    // the return value.
    std::size_t unmapped = 0;

    // UTF-8: the text up to its first placeholder is written from a table,
    // the rest character by character below.
    if (format == TextFormat::Utf8) {
        // No opaque entry is needed before the first placeholder, so the table gives the exact
        // output there.
        const std::size_t opaqueAt = text.find(static_cast<char>(kOpaqueByte));
        const std::size_t end = opaqueAt == std::string_view::npos ? text.size() : opaqueAt;
        AppendRunAsUtf8(text.substr(0, end), out);
        if (end == text.size()) return unmapped;
        text.remove_prefix(end);
    }

    // Writes one code point in the target format, or "?" when it has no form.
    const auto putCodePoint = [&](char32_t cp) {
        int byte = -1;
        switch (format) {
            case TextFormat::Utf8:
                AppendUtf8(out, cp);
                return;
            case TextFormat::Win:
                byte = UnicodeToCp1251(cp);
                break;
            case TextFormat::Dos:
                byte = UnicodeToCp866(cp);
                break;
        }
        if (byte >= 0) {
            out.push_back(static_cast<char>(byte));
        } else {
            out.push_back('?');
            ++unmapped;
        }
    };

    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b != kOpaqueByte) {
            // Win text is already 1251 and is copied unchanged. For Dos and UTF-8, the unassigned
            // byte becomes U+FFFD, which 866 lacks, so in Dos it is written as ?.
            if (format == TextFormat::Win) {
                out.push_back(c);
            } else {
                putCodePoint(Cp1251ToUnicode(b));
            }
            continue;
        }
        // A placeholder: the next kept character, or the bare byte when none is left.
        if (opaqueNext >= opaque.size()) {
            if (format == TextFormat::Win) {
                out.push_back(c);
            } else {
                out.push_back('?');
                ++unmapped;
            }
            continue;
        }
        const std::string& kept = opaque[opaqueNext++];
        char32_t cp = 0;
        // A kept single character goes out in the target form, or as ? when Win or Dos has none.
        // Example: U+0301 becomes CC 81 in UTF-8 and ? in 1251.
        if (OpaqueCodePoint(kept, cp)) {
            putCodePoint(cp);
        } else if (format == TextFormat::Utf8 ||
                   (format == TextFormat::Win && kept.size() == 1 &&
                    static_cast<unsigned char>(kept[0]) == kOpaqueByte)) {
            // A stray byte goes back where it has the same meaning: a malformed
            // UTF-8 byte into UTF-8, the unassigned 1251 byte into 1251.
            out.append(kept);
        } else {
            out.push_back('?');
            ++unmapped;
        }
    }
    return unmapped;
}

LikelyEncoding GuessEncoding(std::string_view head, bool complete) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    // FF FE and FE FF are the UTF-16 byte-order marks, and EF BB BF is the UTF-8 one.
    if (head.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF)))
        return LikelyEncoding::Utf16;
    if (head.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return LikelyEncoding::Utf8;
    // Text has no NUL bytes; UTF-16 has one in every other byte of ASCII.
    std::size_t nuls = 0, high = 0, cp866Letters = 0, cp1251Letters = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        const unsigned char b = at(i);
        nuls += b == 0;
        high += b >= 0x80;
        // These count а..п as 866 places them and р..я as 1251 does. By the two tables, the same
        // bytes in the other page are mostly not Russian letters, so the larger count points to
        // its own code page.
        cp866Letters += b >= 0xA0 && b <= 0xAF;
        cp1251Letters += b >= 0xF0;
    }
    // At least one NUL per 8 bytes, checked only on 8 bytes or more: 16 bytes with 2 NULs count as
    // UTF-16.
    if (head.size() >= 8 && nuls * 8 >= head.size()) return LikelyEncoding::Utf16;
    // Pure ASCII reads the same in every format, so nothing is guessed.
    if (high == 0) return LikelyEncoding::Unknown;
    bool validUtf8 = true;
    for (std::size_t pos = 0; pos < head.size();) {
        char32_t cp = 0;
        const std::size_t length = ReadUtf8(head, pos, cp);
        if (length == 0) {
            // A character cut at the end of a sample is no fault of the text.
            validUtf8 = !complete && head.size() - pos < 4 && at(pos) >= 0xC2;
            break;
        }
        pos += length;
    }
    // Well-formed UTF-8 with a high byte wins before any letter counting; equal counts give
    // Unknown.
    if (validUtf8) return LikelyEncoding::Utf8;
    if (cp866Letters > cp1251Letters) return LikelyEncoding::Cp866;
    if (cp1251Letters > cp866Letters) return LikelyEncoding::Cp1251;
    return LikelyEncoding::Unknown;
}

bool ReadsWrongly(LikelyEncoding likely, TextFormat format) {
    switch (likely) {
        case LikelyEncoding::Utf16:
            // No TextFormat reads UTF-16, so every format is wrong for it. Unknown is never
            // reported as wrong.
            return true;
        case LikelyEncoding::Utf8:
            return format != TextFormat::Utf8;
        case LikelyEncoding::Cp866:
            return format != TextFormat::Dos;
        case LikelyEncoding::Cp1251:
            return format != TextFormat::Win;
        case LikelyEncoding::Unknown:
            break;
    }
    return false;
}

const char* EncodingName(LikelyEncoding likely) {
    switch (likely) {
        case LikelyEncoding::Utf8:
            return "UTF-8";
        case LikelyEncoding::Utf16:
            return "UTF-16";
        case LikelyEncoding::Cp866:
            return "code page 866";
        case LikelyEncoding::Cp1251:
            return "code page 1251";
        case LikelyEncoding::Unknown:
            break;
    }
    return "";
}

TextFormat FormatReading(LikelyEncoding likely) {
    if (likely == LikelyEncoding::Cp866) return TextFormat::Dos;
    if (likely == LikelyEncoding::Cp1251) return TextFormat::Win;
    // UTF-16 and Unknown also get UTF-8.
    return TextFormat::Utf8;
}

std::string Utf8ToCp1251(std::string_view utf8, std::size_t* unmapped) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t missing = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        std::size_t length = ReadUtf8(utf8, pos, cp);
        // Each malformed byte and each character with no 1251 byte becomes one ?, and a malformed
        // byte advances the position by one.
        int byte = length == 0 ? -1 : UnicodeToCp1251(cp);
        pos += length == 0 ? 1 : length;
        if (byte >= 0) {
            out.push_back(static_cast<char>(byte));
        } else {
            out.push_back('?');
            ++missing;
        }
    }
    if (unmapped != nullptr) *unmapped = missing;
    return out;
}

std::string Utf8WordToCp1251(std::string_view utf8, std::size_t* unmapped) {
    // Unlike Utf8ToCp1251, decoding through DecodeLine moves accents and soft hyphens after
    // letters into marks, which are then discarded. Example: мо́ре, with U+0301 after о, gives
    // море with 0 unmapped here, but мо?ре with 1 there.
    DecodedLine line;
    DecodeLine(TextFormat::Utf8, utf8, line);
    std::size_t missing = 0;
    for (char& c : line.text) {
        // Only placeholders become ?, and each one counts as unmapped, including one made from a
        // malformed byte.
        if (static_cast<unsigned char>(c) != kOpaqueByte) continue;
        c = '?';
        ++missing;
    }
    if (unmapped != nullptr) *unmapped = missing;
    return line.text;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    // Reserves two UTF-8 bytes per input byte, the size of А..я; bytes such as № need three, and
    // the unassigned byte is written as U+FFFD.
    out.reserve(text.size() * 2);
    for (char c : text) AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace lexova
