#include "dictionary/entry_codec.h"

#include "text/ascansi.h"

namespace lexova {

namespace {

constexpr char kFF = static_cast<char>(0xFF);

// Whether a tag's value is text (converted between the code pages).
bool IsTextTag(std::uint8_t tag) {
    return tag == entry_tag::kBaseText || tag == entry_tag::kCodeList ||
           tag == entry_tag::kRemark;
}

void AppendAsc(std::string& out, std::string_view text) {
    for (char c : text) out.push_back(static_cast<char>(AnsiToAscByte(static_cast<unsigned char>(c))));
}

std::string ToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) out.push_back(static_cast<char>(AscToAnsiByte(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace

std::string EncodeEntry(const RawEntry& entry) {
    std::string out;
    // Head: mark code, type number, stress code, index byte.
    out.push_back(static_cast<char>(entry.markCode));
    out.push_back(static_cast<char>(entry.typeNumber));
    out.push_back(static_cast<char>(entry.stressCode));
    out.push_back(static_cast<char>(entry.indexByte));
    // Mark characters in code page 866.
    for (const std::string& mark : entry.marks) AppendAsc(out, mark);
    // Tagged fields, each introduced by one 0xFF.
    for (const RawTag& field : entry.tags) {
        out.push_back(kFF);
        out.push_back(static_cast<char>(field.tag));
        if (IsTextTag(field.tag)) {
            AppendAsc(out, field.value);
        } else {
            out.append(field.value);
        }
    }
    return out;
}

std::string JoinEntries(const std::vector<std::string>& encodedEntries) {
    std::string out;
    for (std::size_t i = 0; i < encodedEntries.size(); ++i) {
        if (i > 0) {
            out.push_back(kFF);
            out.push_back(kFF);
        }
        out.append(encodedEntries[i]);
    }
    return out;
}

bool DecodeEntry(std::string_view bytes, RawEntry& entry) {
    entry = RawEntry{};
    if (bytes.size() < 4) return false;
    entry.markCode = static_cast<std::uint8_t>(bytes[0]);
    entry.typeNumber = static_cast<std::uint8_t>(bytes[1]);
    entry.stressCode = static_cast<std::uint8_t>(bytes[2]);
    entry.indexByte = static_cast<std::uint8_t>(bytes[3]);

    // Mark characters: from the fifth byte up to the first 0xFF or the end.
    std::size_t pos = 4;
    while (pos < bytes.size() && bytes[pos] != kFF) {
        entry.marks.push_back(ToAnsi(bytes.substr(pos, 1)));
        ++pos;
    }
    if (pos < bytes.size()) ++pos;  // the 0xFF after the marks

    // Tagged fields separated by single 0xFF bytes; an empty field has no tag.
    while (pos < bytes.size()) {
        std::size_t end = bytes.find(kFF, pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view field = bytes.substr(pos, end - pos);
        pos = end < bytes.size() ? end + 1 : end;
        if (field.empty()) continue;
        RawTag tag;
        tag.tag = static_cast<std::uint8_t>(field[0]);
        std::string_view value = field.substr(1);
        tag.value = IsTextTag(tag.tag) ? ToAnsi(value) : std::string(value);
        entry.tags.push_back(std::move(tag));
    }
    return true;
}

std::vector<RawEntry> DecodePayload(std::string_view payload) {
    std::vector<RawEntry> entries;
    const std::string_view separator("\xFF\xFF", 2);
    while (!payload.empty()) {
        // Split off the text before the first FF FF pair (or all of it).
        std::size_t cut = payload.find(separator);
        std::string_view bytes = payload.substr(0, cut);
        payload = cut == std::string_view::npos ? std::string_view() : payload.substr(cut + 2);
        RawEntry entry;
        if (DecodeEntry(bytes, entry)) entries.push_back(std::move(entry));
    }
    return entries;
}

NameKind NameKindOfByte(std::string_view value) {
    if (value.size() != 1) return NameKind::None;
    const auto code = static_cast<unsigned char>(static_cast<unsigned char>(value[0]) & ~kNameInCapitals);
    return code < kNameKindCount ? static_cast<NameKind>(code) : NameKind::None;
}

bool NameInCapitalsOfByte(std::string_view value) {
    return NameKindOfByte(value) != NameKind::None &&
           (static_cast<unsigned char>(value[0]) & kNameInCapitals) != 0;
}

std::string NameKindByte(NameKind kind, bool inCapitals) {
    const auto code = static_cast<std::uint8_t>(kind);
    return std::string(1, static_cast<char>(inCapitals ? code | kNameInCapitals : code));
}

}  // namespace lexova
