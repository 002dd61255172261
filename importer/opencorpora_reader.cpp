/*
 * Reads an OpenCorpora dictionary folder into an OpenCorporaSource: the suffix and tag tables from
 * JSON string arrays converted to code page 1251, the paradigms from a binary array of 16-bit ids,
 * and the words from a DAWG whose keys are walked in byte order and grouped into lexemes by
 * paradigm and stem. ReadOpenCorpora runs these steps in that order, because paradigm ids are
 * checked against the table sizes and word keys against the paradigms. Each reader checks its
 * input's bounds and reports the first failure as "FILE: what", leaving its output empty. Helpers
 * rebuild a form's text and tag from a lexeme.
 */
#include "importer/opencorpora_reader.h"

#include "text/cp1251_literal.h"
#include "text/text_codec.h"
#include "text/whole_file.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace lexova::importer {

namespace {

// The longest key the walk accepts; the source's longest is 42 bytes.
constexpr std::size_t kMaxKeyLength = 255;
// The most keys the walk accepts, so that a damaged file cannot keep it busy
// for long; the source has about five million.
constexpr std::size_t kMaxKeyCount = 64u * 1024u * 1024u;

std::string Message(std::string_view fileName, std::string_view what) {
    std::string text(fileName);
    text += ": ";
    text += what;
    return text;
}

// Little-endian, byte `pos` lowest: bytes 01 02 00 00 give 0x0201 = 513. There is no bounds check
// here, so the caller must already know that pos + 3 is inside `bytes`.
std::uint32_t ReadU32(std::string_view bytes, std::size_t pos) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + 3])) << 24;
}

// Same little-endian order on two bytes: 0x34 0x12 gives 0x1234. The caller checks that pos + 1 is
// in range.
std::uint16_t ReadU16(std::string_view bytes, std::size_t pos) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[pos]) |
                                      static_cast<unsigned char>(bytes[pos + 1]) << 8);
}

// At least four upper-case hex digits, padded with zeros: 0x41 prints as "0041". Longer values
// print in full, and the buffer has room for any unsigned.
std::string Hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04X", value);
    return buffer;
}

// Code point -> code page 1251 byte for the characters the source uses:
// ASCII, А..я, Ё, ё. Returns -1 for anything else.
int CodePointTo1251(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    // А..я are contiguous in both encodings, so a single offset maps them: U+0430 (а) gives 0xC0 +
    // 0x20 = 0xE0.
    if (cp >= 0x410 && cp <= 0x44F) return static_cast<int>(0xC0 + (cp - 0x410));
    // Ё and ё stand apart from the other letters in both encodings and need their own cases.
    if (cp == 0x401) return 0xA8;
    if (cp == 0x451) return 0xB8;
    return -1;
}

// Reads one of the source's files whole; false with `error` naming it.
bool ReadSourceFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    // The system error code is not passed on; the message only says whether opening or reading
    // failed.
    int systemError = 0;
    switch (ReadWholeFile(path, bytes, systemError)) {
        case WholeFileRead::Done: return true;
        case WholeFileRead::CannotOpen: error = Message(path.string(), "cannot be opened"); break;
        case WholeFileRead::ReadError: error = Message(path.string(), "cannot be read"); break;
    }
    return false;
}

// ---- The DAWG: units and guide, every access checked.

class Dawg {
public:
    // Layout: a 32-bit unit count, that many 32-bit units, a 32-bit guide count, then two bytes
    // per guide entry, with the file ending exactly at the guide's end. The counts are held in 64
    // bits so that 4 + count * 4 cannot overflow. Example: 3 units and 3 guide entries need 4 + 12
    // + 4 + 6 = 26 bytes.
    bool Load(std::string_view bytes, std::string_view fileName, std::string& error) {
        if (bytes.size() < 4) {
            error = Message(fileName, "too short for the unit count");
            return false;
        }
        const std::uint64_t unitCount = ReadU32(bytes, 0);
        const std::uint64_t unitsEnd = 4 + unitCount * 4;
        // The test `unitsEnd + 4 > size` also catches a missing guide count. Zero units are
        // refused because every walk starts at unit 0.
        if (unitCount == 0 || unitsEnd + 4 > bytes.size()) {
            error = Message(fileName, "the unit count " + std::to_string(unitCount) +
                                          " does not fit the file size " +
                                          std::to_string(bytes.size()));
            return false;
        }
        const std::uint64_t guideCount = ReadU32(bytes, unitsEnd);
        if (unitsEnd + 4 + guideCount * 2 != bytes.size()) {
            error = Message(fileName, "the guide count " + std::to_string(guideCount) +
                                          " does not fit the file size " +
                                          std::to_string(bytes.size()));
            return false;
        }
        units_.resize(unitCount);
        for (std::size_t i = 0; i < unitCount; ++i) units_[i] = ReadU32(bytes, 4 + 4 * i);
        // The units are copied, but guide_ is a view into the caller's bytes, which must outlive
        // this Dawg.
        guide_ = bytes.substr(unitsEnd + 4);
        return true;
    }

    std::size_t size() const { return units_.size(); }

    // Bit 8 of a unit marks a node that ends a key. Callers only pass 0 or an index returned by
    // Follow, and both are in range.
    bool HasValue(std::uint32_t index) const { return (units_[index] >> 8) & 1u; }

    // Label of the guide's first child / next sibling of node `index` (0: none).
    unsigned char Child(std::uint32_t index) const {
        // Each node owns two guide bytes: the label of its first child, then the label of its next
        // sibling. A node past the guide's end reads as having neither, so the walk stops there
        // instead of reading out of bounds.
        const std::size_t at = 2 * std::size_t{index};
        return at + 1 < guide_.size() ? static_cast<unsigned char>(guide_[at]) : 0;
    }
    unsigned char Sibling(std::uint32_t index) const {
        const std::size_t at = 2 * std::size_t{index};
        return at + 1 < guide_.size() ? static_cast<unsigned char>(guide_[at + 1]) : 0;
    }

    // The transition from `index` by `label`; false when there is none.
    bool Follow(std::uint32_t index, unsigned char label, std::uint32_t& next) const {
        const std::uint32_t unit = units_[index];
        // The offset is the unit's bits above bit 9, shifted left by 8 when bit 9 is set (bit 9
        // moved down by 6 is 8) and by 0 otherwise.
        const std::uint32_t offset = (unit >> 10) << ((unit & (1u << 9)) >> 6);
        const std::uint32_t candidate = index ^ offset ^ label;
        // The candidate is checked against the unit count before it is read, so a damaged unit
        // cannot index past units_.
        if (candidate >= units_.size()) return false;
        // The candidate's low byte must equal the label and its top bit must be clear; anything
        // else means there is no such transition.
        if ((units_[candidate] & 0x800000FFu) != label) return false;
        next = candidate;
        return true;
    }

private:
    std::vector<std::uint32_t> units_;
    std::string_view guide_;
};

}  // namespace

// The prefix table is fixed rather than read from a file: id 0 is the empty prefix, followed by
// two others. ParseParadigms bounds prefix ids by this count of three.
std::vector<std::string> OpenCorporaPrefixes() {
    return {std::string(), std::string(W("по")), std::string(W("наи"))};
}

// Only the first blank splits, so the form part may contain further blanks. A tag with no blank is
// all lexeme part. Both views point into `tag`.
void SplitTag(std::string_view tag, std::string_view& lexemePart, std::string_view& formPart) {
    const std::size_t blank = tag.find(' ');
    if (blank == std::string_view::npos) {
        lexemePart = tag;
        formPart = {};
    } else {
        lexemePart = tag.substr(0, blank);
        formPart = tag.substr(blank + 1);
    }
}

std::string FormText(const OpenCorporaSource& source, const Lexeme& lexeme, std::size_t k) {
    // The paradigm is looked up at forms[k], not at k: after SplitJoinedLexemes a lexeme's k-th
    // form can be any form of its paradigm.
    const std::uint16_t form = lexeme.forms[k];
    std::string text = source.prefixes[source.PrefixId(lexeme.paradigm, form)];
    text += lexeme.stem;
    text += source.suffixes[source.SuffixId(lexeme.paradigm, form)];
    return text;
}

std::string_view FormTag(const OpenCorporaSource& source, const Lexeme& lexeme, std::size_t k) {
    return source.tags[source.TagId(lexeme.paradigm, lexeme.forms[k])];
}

std::string LemmaOf(const OpenCorporaSource& source, const Lexeme& lexeme) {
    // The first listed form is the lemma; an empty lexeme gives an empty text instead of reading
    // forms[0].
    return lexeme.forms.empty() ? std::string() : FormText(source, lexeme, 0);
}

std::vector<LexemeForm> FormsOf(const OpenCorporaSource& source, const Lexeme& lexeme) {
    std::vector<LexemeForm> forms;
    forms.reserve(lexeme.forms.size());
    for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
        LexemeForm form;
        form.text = FormText(source, lexeme, k);
        // The two tag views point into source.tags, so the returned forms must not outlive
        // `source`.
        SplitTag(FormTag(source, lexeme, k), form.lexemeTag, form.formTag);
        forms.push_back(std::move(form));
    }
    return forms;
}

// ---- JSON

bool ParseJsonStringArray(std::string_view text, std::string_view fileName,
                          std::vector<std::string>& out, std::string& error) {
    // `out` is emptied at the start and on every failure, so a caller never sees part of an array.
    out.clear();
    std::size_t pos = 0;
    const auto fail = [&](std::string_view what) {
        // The message names the byte where parsing stopped; for a bad escape it is moved back to
        // the backslash.
        error = Message(fileName, std::string(what) + " at byte " + std::to_string(pos));
        out.clear();
        return false;
    };
    const auto skipBlanks = [&] {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
    };
    const auto hexDigits = [&](std::size_t at, unsigned& value) {
        if (at + 4 > text.size()) return false;
        value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const char c = text[i];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        return true;
    };

    // Step 1: a byte-order mark is allowed, then "[".
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    skipBlanks();
    if (pos >= text.size() || text[pos] != '[') return fail("expected \"[\"");
    ++pos;
    skipBlanks();
    // "[]", with or without blanks inside, is valid and gives no strings.
    if (pos < text.size() && text[pos] == ']') {
        ++pos;
    } else {
        // Step 2: strings separated by commas, up to "]".
        for (;;) {
            skipBlanks();
            if (pos >= text.size() || text[pos] != '"') return fail("expected a string");
            ++pos;
            std::string value;
            for (;;) {
                if (pos >= text.size()) return fail("unterminated string");
                const unsigned char b = static_cast<unsigned char>(text[pos]);
                char32_t cp = 0;
                if (b == '"') {
                    ++pos;
                    break;
                }
                // Raw control bytes are refused inside strings; JSON requires them to be escaped.
                if (b < 0x20) return fail("control character in a string");
                if (b == '\\') {
                    if (pos + 1 >= text.size()) return fail("unterminated string");
                    const char e = text[pos + 1];
                    pos += 2;
                    switch (e) {
                        case '"': cp = '"'; break;
                        case '\\': cp = '\\'; break;
                        case '/': cp = '/'; break;
                        case 'b': cp = '\b'; break;
                        case 'f': cp = '\f'; break;
                        case 'n': cp = '\n'; break;
                        case 'r': cp = '\r'; break;
                        case 't': cp = '\t'; break;
                        case 'u': {
                            unsigned value = 0;
                            if (!hexDigits(pos, value)) return fail("bad \\u escape");
                            pos += 4;
                            cp = value;
                            break;
                        }
                        // pos goes back to the backslash so the error points at the escape.
                        default: pos -= 2; return fail("bad escape");
                    }
                } else if (b < 0x80) {
                    cp = b;
                    ++pos;
                } else {
                    // UTF-8 sequence of two to four bytes.
                    std::size_t length = 0;
                    // The lead byte gives the sequence length and the code point's top bits.
                    // Example: "а" is D0 B0, so length = 2 and cp = 0x10; then (0x10 << 6) | 0x30
                    // = 0x430, which CodePointTo1251 maps to 0xE0.
                    if ((b & 0xE0) == 0xC0) { length = 2; cp = b & 0x1F; }
                    else if ((b & 0xF0) == 0xE0) { length = 3; cp = b & 0x0F; }
                    else if ((b & 0xF8) == 0xF0) { length = 4; cp = b & 0x07; }
                    else return fail("bad UTF-8");
                    // The length is checked before any continuation byte is read.
                    if (pos + length > text.size()) return fail("bad UTF-8");
                    for (std::size_t i = 1; i < length; ++i) {
                        const unsigned char c = static_cast<unsigned char>(text[pos + i]);
                        if ((c & 0xC0) != 0x80) return fail("bad UTF-8");
                        cp = (cp << 6) | (c & 0x3F);
                    }
                    pos += length;
                }
                // Every character, escaped or raw, becomes exactly one code-page-1251 byte. One
                // character outside ASCII and the Cyrillic letters fails the whole file.
                const int byte = CodePointTo1251(cp);
                if (byte < 0) {
                    return fail("character U+" + Hex(static_cast<unsigned>(cp)) +
                                " has no code-page-1251 form");
                }
                value.push_back(static_cast<char>(byte));
            }
            out.push_back(std::move(value));
            skipBlanks();
            // After a comma the loop requires another string, so a trailing comma such as ["a",]
            // fails there.
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < text.size() && text[pos] == ']') {
                ++pos;
                break;
            }
            return fail("expected \",\" or \"]\"");
        }
    }
    // Step 3: nothing but blanks after the array.
    skipBlanks();
    if (pos != text.size()) return fail("unexpected text after the array");
    return true;
}

// ---- paradigms.array

bool ParseParadigms(std::string_view bytes, std::string_view fileName, std::size_t suffixCount,
                    std::size_t tagCount, std::size_t prefixCount,
                    std::vector<std::uint16_t>& data, std::vector<std::uint32_t>& start,
                    std::string& error) {
    // Layout: a 16-bit paradigm count, then for each paradigm a 16-bit length and that many 16-bit
    // ids. The first third are suffix ids, the second third tag ids and the last third prefix ids,
    // one of each per form. Example: length 6 means two forms, with suffix ids at 0..1, tag ids at
    // 2..3 and prefix ids at 4..5.
    data.clear();
    start.clear();
    const auto fail = [&](const std::string& what) {
        error = Message(fileName, what);
        data.clear();
        start.clear();
        return false;
    };
    if (bytes.size() < 2) return fail("too short for the paradigm count");
    const std::size_t count = ReadU16(bytes, 0);
    data.reserve(bytes.size() / 2);
    // `start` gets one entry per paradigm plus a closing entry equal to data.size(), so paradigm
    // p's ids are data[start[p] .. start[p + 1]).
    start.reserve(count + 1);
    std::size_t pos = 2;
    for (std::size_t p = 0; p < count; ++p) {
        const std::string which = "paradigm " + std::to_string(p);
        if (pos + 2 > bytes.size()) return fail(which + " is cut off");
        const std::size_t length = ReadU16(bytes, pos);
        pos += 2;
        // Zero is refused and the length must divide by 3, so each form has all three ids.
        if (length == 0 || length % 3 != 0) {
            return fail(which + " has length " + std::to_string(length) +
                        ", not a positive multiple of 3");
        }
        if (pos + 2 * length > bytes.size()) return fail(which + " is cut off");
        const std::size_t n = length / 3;
        start.push_back(static_cast<std::uint32_t>(data.size()));
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint16_t value = ReadU16(bytes, pos + 2 * i);
            // Each id is checked here against its table's size, so later lookups by id stay inside
            // the tables without checking again.
            const std::size_t limit = i < n ? suffixCount : i < 2 * n ? tagCount : prefixCount;
            if (value >= limit) {
                const char* kind = i < n ? "suffix" : i < 2 * n ? "tag" : "prefix";
                return fail(which + " has " + kind + " id " + std::to_string(value) +
                            " out of range (" + std::to_string(limit) + ")");
            }
            data.push_back(value);
        }
        pos += 2 * length;
    }
    // Bytes left after the last paradigm mean the count and the file disagree, and the file is
    // refused.
    if (pos != bytes.size()) {
        return fail(std::to_string(bytes.size() - pos) + " bytes after the last paradigm");
    }
    start.push_back(static_cast<std::uint32_t>(data.size()));
    return true;
}

// ---- DAWG walk

bool ForEachDawgKey(std::string_view bytes, std::string_view fileName,
                    const std::function<bool(std::string_view key)>& visit, std::string& error) {
    // The walk visits every key in ascending byte order, depth first, because children and
    // siblings are taken in label order. It stops with false as soon as `visit` returns false,
    // with `error` left as `visit` set it.
    Dawg dawg;
    if (!dawg.Load(bytes, fileName, error)) return false;

    // The path from the root: stack[0] is the root, stack[i] the node reached
    // by key[i - 1].
    std::vector<std::uint32_t> stack;
    std::string key;
    stack.reserve(kMaxKeyLength + 1);
    key.reserve(kMaxKeyLength);
    // The walk always starts at unit 0, which Load guarantees exists.
    stack.push_back(0);
    std::size_t keys = 0;

    // follow refuses a missing transition, a node already on the path (a cycle would make the walk
    // endless) and a key longer than kMaxKeyLength. Only after all three checks does it extend
    // both key and stack, so the two stay in step.
    const auto follow = [&](unsigned char label) {
        std::uint32_t next = 0;
        if (!dawg.Follow(stack.back(), label, next)) {
            error = Message(fileName, "broken transition " + std::to_string(label) +
                                          " from unit " + std::to_string(stack.back()));
            return false;
        }
        // This is a linear search over the path, which holds at most kMaxKeyLength + 1 nodes.
        if (std::find(stack.begin(), stack.end(), next) != stack.end()) {
            error = Message(fileName, "a key runs into a loop at unit " + std::to_string(next));
            return false;
        }
        if (key.size() >= kMaxKeyLength) {
            error = Message(fileName, "a key is longer than " + std::to_string(kMaxKeyLength) +
                                          " bytes");
            return false;
        }
        key.push_back(static_cast<char>(label));
        stack.push_back(next);
        return true;
    };
    // Goes down the first children until a node that ends a key.
    const auto findTerminal = [&] {
        // A node that ends no key must have a child, or no key could end below it. Reaching one
        // without a child is an error, not an empty branch.
        while (!dawg.HasValue(stack.back())) {
            const unsigned char child = dawg.Child(stack.back());
            if (child == 0) {
                error = Message(fileName, "unit " + std::to_string(stack.back()) +
                                              " ends no key and has no child");
                return false;
            }
            if (!follow(child)) return false;
        }
        return true;
    };

    // An empty dictionary, whose root ends no key and has no child, visits nothing and succeeds.
    if (!dawg.HasValue(0) && dawg.Child(0) == 0) return true;  // no keys at all
    if (!findTerminal()) return false;
    for (;;) {
        // The count is raised before the visit, so at most kMaxKeyCount keys are visited.
        if (++keys > kMaxKeyCount) {
            error = Message(fileName, "more than " + std::to_string(kMaxKeyCount) + " keys");
            return false;
        }
        // `key` is the walk's own buffer; the view passed to `visit` is valid only during the
        // call.
        if (!visit(key)) return false;

        // Next key: the first child of this node, or else the next sibling
        // of the nearest node on the path that has one.
        const unsigned char child = dawg.Child(stack.back());
        if (child != 0) {
            if (!follow(child)) return false;
        } else {
            for (;;) {
                const unsigned char sibling = dawg.Sibling(stack.back());
                // Each pop climbs one level. When the root itself has been popped, every key has
                // been visited.
                stack.pop_back();
                if (stack.empty()) return true;
                const unsigned char current = static_cast<unsigned char>(key.back());
                key.pop_back();
                if (sibling != 0) {
                    // Siblings come in label order; anything else would loop.
                    if (sibling <= current) {
                        error = Message(fileName, "sibling labels out of order at unit " +
                                                      std::to_string(stack.back()));
                        return false;
                    }
                    if (!follow(sibling)) return false;
                    break;
                }
            }
        }
        // The child or sibling just reached may itself end a key, as when one key extends another.
        // findTerminal then stops at once and that key is visited next.
        if (!findTerminal()) return false;
    }
}

bool DecodeWordKey(std::string_view key, WordKey& out) {
    // A word key is the word, a 0x01 byte, then four bytes that must each have bit 0 set; any
    // other key is refused.
    if (key.size() < 5 || key[key.size() - 5] != '\x01') return false;
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(key[key.size() - 4 + i]));
    };
    for (std::size_t i = 0; i < 4; ++i) {
        if ((byte(i) & 1u) == 0) return false;
    }
    // `out.word` is a view into `key` and lives only as long as the key.
    out.word = key.substr(0, key.size() - 5);
    // The paradigm and the form are each built from two bytes that hold 7 bits apiece, so each is
    // at most 14 bits. Example: bytes 0x03 and 0x05 give paradigm (1 << 7) | 2 = 130.
    out.paradigm = static_cast<std::uint16_t>(((byte(0) >> 1) << 7) | (byte(1) >> 1));
    out.form = static_cast<std::uint16_t>(((byte(2) >> 1) << 7) | (byte(3) >> 1));
    return true;
}

// ---- Lexemes

bool RebuildLexemes(std::string_view dawgBytes, std::string_view fileName,
                    OpenCorporaSource& source, std::string& error) {
    // Lexemes are rebuilt by grouping keys on (paradigm, stem). Each group must hold every form of
    // its paradigm, and the lexemes come out ordered by the walk position of their lemma keys,
    // which makes the order depend only on the file.
    source.lexemes.clear();
    source.keyCount = 0;

    // A lexeme under construction: how many of its forms were seen, and the
    // position of its lemma key in the walk.
    struct Building {
        std::uint16_t paradigm;
        std::string stem;
        std::uint32_t seen = 0;
        // The maximum value means no key with form 0 has been seen yet; step 3 relies on it.
        std::uint32_t lemmaKey = std::numeric_limits<std::uint32_t>::max();
    };
    std::vector<Building> building;
    // The lookup key is the paradigm as two little-endian bytes followed by the stem. Because the
    // paradigm part always has two bytes, keys of different paradigms cannot collide.
    std::unordered_map<std::string, std::uint32_t> byKey;  // paradigm bytes + stem -> index
    byKey.reserve(1u << 18);
    building.reserve(1u << 18);
    std::string lookup;
    std::uint32_t keyNumber = 0;

    const auto visit = [&](std::string_view key) {
        WordKey word;
        if (!DecodeWordKey(key, word)) {
            error = Message(fileName, "key " + std::to_string(keyNumber) +
                                          " is not a word with its paradigm and form");
            return false;
        }
        const auto where = [&] {
            return "key " + std::to_string(keyNumber) + " (paradigm " +
                   std::to_string(word.paradigm) + ", form " + std::to_string(word.form) + ")";
        };
        if (word.paradigm >= source.ParadigmCount()) {
            error = Message(fileName, where() + ": no such paradigm");
            return false;
        }
        // Form numbers are positions inside the paradigm, so they are bounded by its size before
        // any id is looked up.
        if (word.form >= source.ParadigmSize(word.paradigm)) {
            error = Message(fileName, where() + ": no such form in the paradigm");
            return false;
        }
        // Step 1: the stem is the word without the form's prefix and suffix.
        const std::string& prefix = source.prefixes[source.PrefixId(word.paradigm, word.form)];
        const std::string& suffix = source.suffixes[source.SuffixId(word.paradigm, word.form)];
        // The size is tested first, so both substr calls stay inside the word. The word must start
        // with the prefix and end with the suffix, otherwise the stem would be meaningless.
        if (word.word.size() < prefix.size() + suffix.size() ||
            word.word.substr(0, prefix.size()) != prefix ||
            word.word.substr(word.word.size() - suffix.size()) != suffix) {
            error = Message(fileName,
                            where() + ": the word does not have the form's prefix and suffix");
            return false;
        }
        const std::string_view stem =
            word.word.substr(prefix.size(), word.word.size() - prefix.size() - suffix.size());

        // Step 2: find or start the lexeme (paradigm, stem).
        lookup.clear();
        lookup.push_back(static_cast<char>(word.paradigm & 0xFF));
        lookup.push_back(static_cast<char>(word.paradigm >> 8));
        lookup.append(stem);
        // A new (paradigm, stem) gets the next index into `building`. An existing one returns its
        // index, so all forms of a lexeme count toward the same entry.
        auto [it, added] = byKey.try_emplace(lookup, static_cast<std::uint32_t>(building.size()));
        if (added) building.push_back(Building{word.paradigm, std::string(stem)});
        Building& lexeme = building[it->second];
        ++lexeme.seen;
        if (word.form == 0) lexeme.lemmaKey = keyNumber;
        ++keyNumber;
        return true;
    };
    if (!ForEachDawgKey(dawgBytes, fileName, visit, error)) {
        source.lexemes.clear();
        return false;
    }
    // A DAWG with no keys passes the walk but gives no source, so it is refused here.
    if (keyNumber == 0) {
        error = Message(fileName, "holds no words");
        return false;
    }
    // The map is no longer needed, and its memory is freed before the lexemes are built.
    byKey = {};

    // Step 3: every lexeme must have its lemma and all its forms; keys are
    // unique, so counting them is enough.
    for (const Building& lexeme : building) {
        // The stem is converted to UTF-8 only for the message; the source itself stays in code
        // page 1251.
        const std::string what = "the lexeme of paradigm " + std::to_string(lexeme.paradigm) +
                                 " with stem \"" + Cp1251ToUtf8(lexeme.stem) + "\"";
        if (lexeme.lemmaKey == std::numeric_limits<std::uint32_t>::max()) {
            error = Message(fileName, what + " has no lemma");
            return false;
        }
        if (lexeme.seen != source.ParadigmSize(lexeme.paradigm)) {
            error = Message(fileName, what + " has " + std::to_string(lexeme.seen) + " of the " +
                                          std::to_string(source.ParadigmSize(lexeme.paradigm)) +
                                          " forms of its paradigm");
            return false;
        }
    }

    // Step 4: lexemes in the order of their lemma keys.
    std::vector<std::uint32_t> order(building.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Lemma keys are distinct key numbers, so the order is total and the sort gives the same
    // result on every run without needing to be stable.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return building[a].lemmaKey < building[b].lemmaKey;
    });
    source.lexemes.reserve(building.size());
    for (std::uint32_t i : order) {
        Building& b = building[i];
        Lexeme lexeme;
        lexeme.paradigm = b.paradigm;
        lexeme.stem = std::move(b.stem);
        // A rebuilt lexeme lists all its paradigm's forms in paradigm order, with form 0, the
        // lemma, first.
        lexeme.forms.resize(source.ParadigmSize(b.paradigm));
        for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
            lexeme.forms[k] = static_cast<std::uint16_t>(k);
        }
        source.lexemes.push_back(std::move(lexeme));
    }
    source.keyCount = keyNumber;
    return true;
}

bool ReadOpenCorpora(const std::filesystem::path& dir, OpenCorporaSource& source,
                     std::string& error) {
    // The source is cleared first, and `fail` clears it again, so on failure the caller never sees
    // a partly filled source.
    source = OpenCorporaSource{};
    std::filesystem::path folder = dir;
    std::error_code ec;
    // The path may be the dictionary folder itself or a folder holding it under "dicts". With the
    // error_code overload, a filesystem error counts as "does not exist" instead of throwing.
    if (!std::filesystem::exists(folder / "words.dawg", ec) &&
        std::filesystem::exists(folder / "dicts" / "words.dawg", ec)) {
        folder /= "dicts";
    }
    const auto fail = [&] {
        source = OpenCorporaSource{};
        return false;
    };

    // Step 1: the two string tables and the prefixes.
    std::string bytes;
    const std::filesystem::path suffixesPath = folder / "suffixes.json";
    if (!ReadSourceFile(suffixesPath, bytes, error) ||
        !ParseJsonStringArray(bytes, suffixesPath.string(), source.suffixes, error)) {
        return fail();
    }
    const std::filesystem::path tagsPath = folder / "gramtab-opencorpora-int.json";
    if (!ReadSourceFile(tagsPath, bytes, error) ||
        !ParseJsonStringArray(bytes, tagsPath.string(), source.tags, error)) {
        return fail();
    }
    // The prefixes are set before the paradigms are parsed, because their count bounds every
    // paradigm's prefix ids.
    source.prefixes = OpenCorporaPrefixes();

    // Step 2: the paradigms.
    const std::filesystem::path paradigmsPath = folder / "paradigms.array";
    if (!ReadSourceFile(paradigmsPath, bytes, error) ||
        !ParseParadigms(bytes, paradigmsPath.string(), source.suffixes.size(),
                        source.tags.size(), source.prefixes.size(), source.paradigmData,
                        source.paradigmStart, error)) {
        return fail();
    }

    // Step 3: the words, grouped into lexemes.
    const std::filesystem::path wordsPath = folder / "words.dawg";
    // The words are read last because RebuildLexemes checks each key against the paradigms and the
    // prefix and suffix tables. The `bytes` buffer is reused, and nothing kept refers to an
    // earlier file's content.
    if (!ReadSourceFile(wordsPath, bytes, error) ||
        !RebuildLexemes(bytes, wordsPath.string(), source, error)) {
        return fail();
    }
    return true;
}

}  // namespace lexova::importer
