/*
 * Writes JSON strings and reads one JSON value into a JsonValue tree. Parser is a
 * recursive-descent reader over a string_view with a single cursor, pos_. Value dispatches on the
 * next character to Object, Array, String, a literal or Number, and containers call Value again
 * one level deeper. On the first problem, Fail stores a message and every caller returns false at
 * once. Parse then adds the cursor's byte offset to that message. Numbers are kept as the text
 * written, and strings are checked to be UTF-8 as they are copied.
 */
#include "formats/json.h"

#include <cstdint>

#include "formats/token.h"

namespace lexova {

namespace {

// Encodes one code point in one to four bytes: U+00E9 gives C3 A9, and U+1F600 gives F0 9F 98 80.
// The callers here pass no surrogates and nothing above U+10FFFF.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Holds the text and the cursor for a single parse; each method starts at pos_ and leaves it just
// past what it read, or where it failed.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // The whole text must be one value with only blanks around it, so "{} x" fails with the offset
    // of the x.
    bool Parse(JsonValue& value, std::string& error) {
        SkipBlanks();
        if (!Value(value, 0)) {
            error = error_ + " at byte " + std::to_string(pos_);
            return false;
        }
        SkipBlanks();
        if (pos_ != text_.size()) {
            error = "text after the value at byte " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    // Depth is 0 at the top and grows by one per container, so a value inside more than 64
    // containers fails; this bounds how deep Value, Object and Array call one another.
    static constexpr int kMaxDepth = 64;

    // Returns false so that a check can read `return Fail(...)`; pos_ stays where the problem was
    // found, and Parse reports that offset.
    bool Fail(const char* message) {
        error_ = message;
        return false;
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // The whole word must match; substr stops at the text's end, so "tru" at the end of the text
    // fails here.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return Fail("unknown literal");
        pos_ += word.size();
        return true;
    }

    // Any first character that is not a bracket, quote, t, f or n goes to Number, which reports
    // "not a value" when no digit follows.
    bool Value(JsonValue& value, int depth) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        if (pos_ >= text_.size()) return Fail("a value is missing");
        const char c = text_[pos_];
        if (c == '{') return Object(value, depth);
        if (c == '[') return Array(value, depth);
        if (c == '"') {
            value.type = JsonValue::Type::String;
            return String(value.text);
        }
        if (c == 't') {
            value.type = JsonValue::Type::Bool;
            value.boolean = true;
            return Literal("true");
        }
        if (c == 'f') {
            value.type = JsonValue::Type::Bool;
            value.boolean = false;
            return Literal("false");
        }
        if (c == 'n') {
            value.type = JsonValue::Type::Null;
            return Literal("null");
        }
        return Number(value);
    }

    // Members are kept in the order written, duplicates included; "{}" returns early, and a
    // trailing comma such as {"a":1,} fails because a name is expected next.
    bool Object(JsonValue& value, int depth) {
        value.type = JsonValue::Type::Object;
        ++pos_;
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            SkipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("a member name is missing");
            std::string key;
            if (!String(key)) return false;
            SkipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("':' is missing");
            ++pos_;
            SkipBlanks();
            JsonValue member;
            if (!Value(member, depth + 1)) return false;
            value.members.push_back(JsonMember{std::move(key), std::move(member)});
            SkipBlanks();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return Fail("',' or '}' is missing");
        }
    }

    // A trailing comma such as [1,] fails in Value, since ']' goes to Number and gives "not a
    // value".
    bool Array(JsonValue& value, int depth) {
        value.type = JsonValue::Type::Array;
        ++pos_;
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            SkipBlanks();
            JsonValue item;
            if (!Value(item, depth + 1)) return false;
            value.items.push_back(std::move(item));
            SkipBlanks();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return Fail("',' or ']' is missing");
        }
    }

    // Reads exactly four hex digits, high first, so "00e9" gives 0xE9; pos_ moves past each digit
    // read, even a bad one.
    bool Hex4(char32_t& cp) {
        if (pos_ + 4 > text_.size()) return Fail("a \\u escape is cut short");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            cp <<= 4;
            if (h >= '0' && h <= '9') cp |= static_cast<char32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') cp |= static_cast<char32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') cp |= static_cast<char32_t>(h - 'A' + 10);
            else return Fail("a bad \\u escape");
        }
        return true;
    }

    // Copies raw bytes one whole UTF-8 sequence at a time, and rejects bytes below 0x20 that are
    // not escaped, as JSON requires.
    bool String(std::string& out) {
        ++pos_;  // the opening quote
        while (true) {
            if (pos_ >= text_.size()) return Fail("a string is not closed");
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return Fail("a control character in a string");
            if (c != '\\') {
                const std::size_t length = ValidUtf8Length(text_, pos_);
                if (length == 0) return Fail("a string is not valid UTF-8");
                out.append(text_.substr(pos_, length));
                pos_ += length;
                continue;
            }
            if (++pos_ >= text_.size()) return Fail("an escape is cut short");
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    char32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        char32_t low = 0;
                        if (text_.substr(pos_, 2) != "\\u") return Fail("a lone surrogate");
                        pos_ += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail("a lone surrogate");
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    return Fail("an unknown escape");
            }
        }
    }

    // Checks the JSON number grammar and keeps the text. A leading zero ends the integer part, so
    // in "012" only "0" is read and the caller then fails on the 1; a lone "-" fails as "not a
    // value".
    bool Number(JsonValue& value) {
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '0') ++pos_;
        else if (!digits()) return Fail("not a value");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) return Fail("digits are missing after '.'");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digits()) return Fail("digits are missing in an exponent");
        }
        value.type = JsonValue::Type::Number;
        value.text.assign(text_.substr(start, pos_ - start));
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// Plain bytes are not copied one at a time: `run` marks the first byte not yet written, and flush
// appends run..pos before any replacement or escape is written.
void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const std::size_t size = text.size();
    std::size_t run = 0;  // the start of the bytes not yet appended
    std::size_t pos = 0;
    auto flush = [&] { out.append(text.data() + run, pos - run); };
    while (pos < size) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++pos;
            continue;
        }
        if (c >= 0x80) {
            // Two-byte sequences (Cyrillic) at once, the others checked.
            if (c >= 0xC2 && c <= 0xDF && pos + 1 < size &&
                (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
                pos += 2;
                continue;
            }
            if (const std::size_t length = ValidUtf8Length(text, pos)) {
                pos += length;
                continue;
            }
            // Each byte that starts no valid sequence becomes U+FFFD, one byte at a time: a lone
            // FF becomes EF BF BD and the next byte is checked afresh.
            flush();
            out += "\xEF\xBF\xBD";
            run = ++pos;
            continue;
        }
        flush();
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
        run = ++pos;
    }
    flush();
    out += '"';
}

// Scans the members in order and returns the first match, so a repeated key gives its first value.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

// Resets `value` first so that nothing from an earlier parse into the same object is kept or added
// to.
bool ParseJson(std::string_view text, JsonValue& value, std::string& error) {
    value = JsonValue();
    Parser parser(text);
    return parser.Parse(value, error);
}

}  // namespace lexova
