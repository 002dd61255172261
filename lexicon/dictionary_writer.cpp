/*
 * Turns key-sorted records into the two bytes of a keyed dictionary file and encodes the prefix
 * tables. Write validates every record first (key bytes, strict key order, payload size and each
 * entry in it) and only then lays the data out, so on any refusal no index or data bytes come
 * back. The data holds each key converted to code page 866, a 0xFF, then the payload, and the
 * whole file is XOR-scrambled by position. The index holds one little-endian 32-bit offset per
 * record into the data before scrambling. The two public WriteKeyedFile overloads differ only in
 * whether the dictionary kind's extra rules apply.
 */
#include "lexicon/dictionary_writer.h"

#include <limits>
#include <optional>

#include "dictionary/entry_codec.h"
#include "text/ascansi.h"
#include "text/text_codec.h"

namespace lexova {

namespace {

constexpr std::size_t kMaxKeyLength = 40;
constexpr std::size_t kMaxMarks = 6;

// Unsigned byte order, a proper prefix first.
int CompareBytes(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string Describe(std::size_t number, std::string_view key) {
    return "record " + std::to_string(number) + " (key \"" + Cp1251ToUtf8(key) + "\")";
}

// What is wrong with a key, or nothing.
std::optional<std::string> CheckKey(std::string_view key) {
    if (key.empty()) return "the key is empty";
    if (key.size() > kMaxKeyLength) {
        return "the key has " + std::to_string(key.size()) + " bytes, more than " +
               std::to_string(kMaxKeyLength);
    }
    for (char c : key) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b == 0) return std::string("the key contains a zero byte");
        // The reader compares keys after converting them back to 1251, so
        // every byte must survive the way there and back ("ё" does not).
        if (AscToAnsiByte(AnsiToAscByte(b)) != b) {
            // Spells the byte as two upper-case hex digits from its high and low nibble, e.g. 0x1F
            // gives "1F".
            return "the key contains the byte 0x" + std::string(1, "0123456789ABCDEF"[b >> 4]) +
                   std::string(1, "0123456789ABCDEF"[b & 15]) +
                   ", which code page 866 cannot store for the reader (fold \"ё\" to \"е\")";
        }
    }
    return std::nullopt;
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool IsLatinLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What is wrong with one entry's bytes, or nothing.
std::optional<std::string> CheckEntry(std::optional<DictionaryKind> kind, std::string_view bytes) {
    const char ff = static_cast<char>(0xFF);
    // Any entry must carry its four head bytes before DecodeEntry reads it; an empty entry, such
    // as one produced by a payload starting with the separator, is refused here.
    if (bytes.size() < 4) return std::string("an entry is shorter than its four head bytes");
    if (bytes.substr(0, 4).find(ff) != std::string_view::npos) {
        return std::string("an entry has the byte 0xFF in its four head bytes");
    }
    RawEntry entry;
    DecodeEntry(bytes, entry);
    if (entry.marks.size() > kMaxMarks) {
        return "an entry has " + std::to_string(entry.marks.size()) +
               " mark characters, more than 6";
    }
    for (const RawTag& field : entry.tags) {
        const std::string tagName = "tag " + std::to_string(field.tag);
        switch (field.tag) {
            case entry_tag::kBaseText:
                if (field.value.size() > 40) return tagName + " is longer than 40 characters";
                break;
            case entry_tag::kCodeList: {
                std::size_t limit = 40;
                // A delta code list containing ";" gets one byte less room, because the reader
                // appends a character to it.
                if (kind == DictionaryKind::Delta && field.value.find(';') != std::string::npos) {
                    limit = 39;
                }
                if (field.value.size() > limit) {
                    return tagName + " is longer than " + std::to_string(limit) + " characters";
                }
                break;
            }
            case entry_tag::kRemark:
                if (field.value.size() > 25) return tagName + " is longer than 25 characters";
                break;
            case entry_tag::kPrefixSetRow:
                if (!IsDigits(field.value)) return tagName + " is not a decimal number";
                break;
            case entry_tag::kShortScheme:
                if (field.value.size() > 1 ||
                    (field.value.size() == 1 && !IsLatinLetter(field.value[0]))) {
                    return tagName + " is not one Latin letter";
                }
                break;
            case entry_tag::kStress2:
            case entry_tag::kIndexByte2:
                if (field.value.size() > 1) return tagName + " holds more than one byte";
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

// What is wrong with a payload, or nothing.
std::optional<std::string> CheckPayload(std::optional<DictionaryKind> kind,
                                        std::string_view payload) {
    // An absent kind is not Stem, so kind-free writes get the larger delta limit of 4089 bytes.
    std::size_t limit = kind == DictionaryKind::Stem ? kStemPayloadLimit : kDeltaPayloadLimit;
    if (payload.size() > limit) {
        return "the payload has " + std::to_string(payload.size()) + " bytes, more than " +
               std::to_string(limit);
    }
    if (payload.find(std::string_view("\xFF\xFF\xFF", 3)) != std::string_view::npos) {
        return std::string("the payload has three 0xFF bytes in a row");
    }
    const std::string_view separator("\xFF\xFF", 2);
    std::string_view rest = payload;
    // Entries are split on two 0xFF bytes: "abcd\xFF\xFFefgh" checks "abcd" and "efgh". A trailing
    // separator leaves rest empty, so no empty entry follows, and an empty payload checks nothing.
    while (!rest.empty()) {
        std::size_t cut = rest.find(separator);
        std::string_view bytes = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 2);
        if (auto problem = CheckEntry(kind, bytes)) return problem;
    }
    return std::nullopt;
}

void AppendInt32(std::string& out, std::uint32_t value) {
    // Little-endian: 0x00000105 becomes the bytes 05 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool Write(std::optional<DictionaryKind> kind, const std::vector<KeyedRecordOut>& records,
           std::string& indexBytes, std::string& dataBytes, std::string& error) {
    indexBytes.clear();
    dataBytes.clear();
    error.clear();

    // Check every record and the order of the keys.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const KeyedRecordOut& record = records[i];
        if (auto problem = CheckKey(record.key)) {
            error = Describe(i, record.key) + ": " + *problem;
            return false;
        }
        if (i > 0 && CompareBytes(records[i - 1].key, record.key) >= 0) {
            error = Describe(i, record.key) + ": the key is not greater than the key \"" +
                    Cp1251ToUtf8(records[i - 1].key) + "\" before it (keys must be unique and sorted)";
            return false;
        }
        if (auto problem = CheckPayload(kind, record.payload)) {
            error = Describe(i, record.key) + ": " + *problem;
            return false;
        }
    }

    // Lay the records out: key in 866, 0xFF, payload; one more 0xFF at the end.
    std::string data;
    for (const KeyedRecordOut& record : records) {
        // The offset of each record must fit a signed 32-bit value before it goes into the index.
        if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            error = "the data file would be larger than 2 GiB";
            indexBytes.clear();
            return false;
        }
        // The offset points to the record's key in the data. With key "ab" and payload "wxyz"
        // first, the next record's offset is 2 + 1 + 4 = 7.
        AppendInt32(indexBytes, static_cast<std::uint32_t>(data.size()));
        // CheckKey has already ensured that every key byte survives the trip to 866 and back.
        for (char c : record.key) data.push_back(static_cast<char>(AnsiToAscByte(static_cast<unsigned char>(c))));
        data.push_back(static_cast<char>(0xFF));
        data.append(record.payload);
    }
    // A final 0xFF after the last payload marks the end of the data.
    data.push_back(static_cast<char>(0xFF));

    // Scramble by absolute position.
    for (std::size_t p = 0; p < data.size(); ++p) {
        // The key byte depends on the position in the whole file, not in the record: byte 9 uses
        // ScrambleKey[1]. Applying the same XOR again restores the plain bytes.
        data[p] = static_cast<char>(static_cast<unsigned char>(data[p]) ^ ScrambleKey[p % 8]);
    }
    dataBytes = std::move(data);
    return true;
}

}  // namespace

bool WriteKeyedFile(const std::vector<KeyedRecordOut>& records, std::string& indexBytes,
                    std::string& dataBytes, std::string& error) {
    // Checks keys, order and entries with only the rules that do not depend on a dictionary kind.
    return Write(std::nullopt, records, indexBytes, dataBytes, error);
}

bool WriteKeyedFile(DictionaryKind kind, const std::vector<KeyedRecordOut>& records,
                    std::string& indexBytes, std::string& dataBytes, std::string& error) {
    return Write(kind, records, indexBytes, dataBytes, error);
}

std::string EncodePrefixTable(const std::vector<std::uint32_t>& rows, std::size_t rowCount) {
    // Rows past the end of `rows` stay zero, and entries beyond `rowCount` are ignored.
    std::string bytes(rowCount * 4, '\0');
    for (std::size_t r = 0; r < rows.size() && r < rowCount; ++r) {
        // Each row is stored little-endian in four bytes: rows {0x02000001} with rowCount 2 gives
        // 01 00 00 00 followed by four zero bytes, since the mask drops bit 25.
        std::uint32_t word = rows[r] & 0x01FFFFFFu;  // bits 25..31 stay clear
        for (std::size_t b = 0; b < 4; ++b) {
            bytes[4 * r + b] = static_cast<char>((word >> (8 * b)) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace lexova
