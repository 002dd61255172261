/*
 * Writes and checks the text manifest of a built dictionary. MeasureDictionaryFiles streams the
 * six files to get each one's size and CRC-32C. DictionaryIdentityOf hashes those facts, and
 * FormatManifest writes "key: value" lines closed by a CRC-32C of all the text before that last
 * line. ParseManifest checks in a fixed order: line shape, format version, self-checksum, version
 * range, counts, file lines, then identity. WriteManifestOfFiles measures the files on disk and
 * writes the result.
 */
#include "dictionary/manifest.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "dictionary/checksum.h"
#include "dictionary/dictionary.h"

namespace lexova {

namespace {

constexpr std::string_view kHeading = "# Lexova dictionary\n";
constexpr std::string_view kSelfCheckKey = "manifest-crc32c: ";

// Fills from the lowest digit leftward; digits beyond `digits` are dropped. For example, Hex(0x1F,
// 8) gives "0000001f".
std::string Hex(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

// A whole decimal or hexadecimal number, nothing around it.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value, int base = 10) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be consumed, so "12x" or "12 " fail. from_chars accepts no leading
    // blanks or '+'.
    return error == std::errc() && end == text.data() + text.size();
}

// One "file:" value: "NAME SIZE crc32c:XXXXXXXX".
bool ParseFileLine(std::string_view value, DictionaryFileFacts& facts) {
    // For example "NAME 1234 crc32c:0a1b2c3d". The name ends at the first blank and the size at
    // the second.
    const std::size_t blank1 = value.find(' ');
    if (blank1 == std::string_view::npos) return false;
    const std::size_t blank2 = value.find(' ', blank1 + 1);
    if (blank2 == std::string_view::npos) return false;
    const std::string_view crc = value.substr(blank2 + 1);
    // 15 is the 7 letters of "crc32c:" plus exactly 8 hexadecimal digits.
    if (!crc.starts_with("crc32c:") || crc.size() != 15) return false;
    facts.name = std::string(value.substr(0, blank1));
    return ParseNumber(value.substr(blank1 + 1, blank2 - blank1 - 1), facts.size) &&
           ParseNumber(crc.substr(7), facts.crc32c, 16);
}

}  // namespace

std::string DictionaryIdentityOf(const std::array<DictionaryFileFacts, 6>& files) {
    // FNV-1a over the names, sizes and checksums in file order.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    };
    for (const DictionaryFileFacts& file : files) {
        for (char c : file.name) mix(static_cast<unsigned char>(c));
        // A zero byte ends each name, so a name cannot run into the size bytes that follow and
        // hash the same as another split.
        mix(0);
        // The size goes in as 8 bytes and the CRC as 4, lowest byte first, so the hash does not
        // depend on host byte order.
        for (int shift = 0; shift < 64; shift += 8)
            mix(static_cast<unsigned char>(file.size >> shift));
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<unsigned char>(file.crc32c >> shift));
    }
    return Hex(hash, 16);
}

// The same facts as MeasureDictionaryFiles gives, but taken from bytes already in memory.
DictionaryFileFacts FileFactsOf(const char* name, std::string_view bytes) {
    return DictionaryFileFacts{name, bytes.size(), Crc32c(bytes.data(), bytes.size())};
}

std::string FormatManifest(const DictionaryManifest& m) {
    // A line break in `source` would split its line. The parser would then see a line without ": "
    // and report the manifest damaged.
    std::string source = m.source;
    for (char& c : source)
        if (c == '\n' || c == '\r') c = ' ';
    std::string text(kHeading);
    text += "format-version: " + std::to_string(m.formatVersion) + "\n";
    text += "source: " + source + "\n";
    text += "stem-records: " + std::to_string(m.stemRecords) + "\n";
    text += "stem-entries: " + std::to_string(m.stemEntries) + "\n";
    text += "delta-records: " + std::to_string(m.deltaRecords) + "\n";
    text += "delta-entries: " + std::to_string(m.deltaEntries) + "\n";
    text += "prefix-rows-1: " + std::to_string(m.prefixRows1) + "\n";
    text += "prefix-rows-2: " + std::to_string(m.prefixRows2) + "\n";
    for (const DictionaryFileFacts& file : m.files)
        text += "file: " + file.name + " " + std::to_string(file.size) +
                " crc32c:" + Hex(file.crc32c, 8) + "\n";
    text += "identity: " + m.identity + "\n";
    // The checksum covers every byte before this line, heading included. ParseManifest recomputes
    // it over exactly text[0, selfCheckAt).
    text += std::string(kSelfCheckKey) + Hex(Crc32c(text.data(), text.size()), 8) + "\n";
    return text;
}

ManifestStatus ParseManifest(std::string_view text, DictionaryManifest& m, std::string& problem) {
    m = DictionaryManifest{};
    problem.clear();
    const auto damaged = [&](const std::string& what) {
        problem = what;
        return ManifestStatus::Damaged;
    };

    // Lines "key: value"; the first that has a key of each kind counts.
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    // Once the checksum line is seen, any later line is rejected. The checksum line itself is
    // still stored among `fields`.
    std::size_t selfCheckAt = std::string_view::npos;  // where the last line starts
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // Every line, the last included, must end in '\n'; otherwise the text is treated as
        // truncated.
        if (end == std::string_view::npos) return damaged("its last line is cut short");
        const std::string_view line = text.substr(at, end - at);
        if (selfCheckAt != std::string_view::npos)
            return damaged("it has lines after its checksum");
        if (line.starts_with(kSelfCheckKey)) selfCheckAt = at;
        // Empty lines and lines starting with '#' (such as the heading) are skipped.
        if (!line.empty() && line[0] != '#') {
            const std::size_t colon = line.find(": ");
            if (colon == std::string_view::npos) return damaged("a line is not 'key: value'");
            fields.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
        at = end + 1;
    }
    // Returns the first field with `key`; later duplicates are ignored.
    const auto find = [&](std::string_view key) -> const std::string_view* {
        for (const auto& field : fields)
            if (field.first == key) return &field.second;
        return nullptr;
    };

    const std::string_view* version = find("format-version");
    if (version == nullptr || !ParseNumber(*version, m.formatVersion))
        return damaged("it has no format version");
    // A missing checksum line is accepted only as an Old manifest of format 1.
    if (selfCheckAt == std::string_view::npos) {
        if (m.formatVersion == 1) {
            problem =
                "it was written by an older Lexova (format 1), without the sizes and "
                "checksums that prove the files";
            return ManifestStatus::Old;
        }
        return damaged("its checksum line is missing");
    }
    std::uint32_t stated = 0;
    // The stated value runs from after the key to just before the final '\n', which ends the last
    // line.
    const std::string_view statedText = text.substr(
        selfCheckAt + kSelfCheckKey.size(), text.size() - 1 - selfCheckAt - kSelfCheckKey.size());
    if (statedText.size() != 8 || !ParseNumber(statedText, stated, 16))
        return damaged("its checksum line is malformed");
    if (Crc32c(text.data(), selfCheckAt) != stated)
        return damaged("its text does not match its checksum (changed or damaged)");
    // Newer is reported only after the checksum holds, so damaged text is not mistaken for a newer
    // format.
    if (m.formatVersion > kDictionaryFormatVersion) {
        problem = "it has format " + std::string(*version) + ", newer than this Lexova reads (" +
                  std::to_string(kDictionaryFormatVersion) + ")";
        return ManifestStatus::Newer;
    }
    if (m.formatVersion != kDictionaryFormatVersion)
        return damaged("its format version " + std::string(*version) + " is not one Lexova knows");

    const std::string_view* source = find("source");
    if (source == nullptr) return damaged("it has no source line");
    m.source = std::string(*source);
    const std::pair<const char*, std::uint64_t*> counts[] = {
        {"stem-records", &m.stemRecords},   {"stem-entries", &m.stemEntries},
        {"delta-records", &m.deltaRecords}, {"delta-entries", &m.deltaEntries},
        {"prefix-rows-1", &m.prefixRows1},  {"prefix-rows-2", &m.prefixRows2}};
    for (const auto& [key, value] : counts) {
        const std::string_view* field = find(key);
        if (field == nullptr || !ParseNumber(*field, *value))
            return damaged(std::string("its ") + key + " line is missing or malformed");
    }
    // File facts are stored by their slot in kDictionaryFiles, not by their order in the text.
    // This matters because DictionaryIdentityOf hashes in slot order.
    std::array<bool, 6> seen{};
    for (const auto& [key, value] : fields) {
        if (key != "file") continue;
        DictionaryFileFacts facts;
        if (!ParseFileLine(value, facts)) return damaged("a file line is malformed");
        std::size_t slot = 0;
        while (slot < kDictionaryFiles.size() && facts.name != kDictionaryFiles[slot]) ++slot;
        if (slot == kDictionaryFiles.size() || seen[slot])
            return damaged("its file lines do not name the six files once each");
        seen[slot] = true;
        m.files[slot] = facts;
    }
    for (std::size_t slot = 0; slot < seen.size(); ++slot)
        if (!seen[slot])
            return damaged(std::string("it has no line for ") + kDictionaryFiles[slot]);
    const std::string_view* identity = find("identity");
    if (identity == nullptr) return damaged("it has no identity");
    m.identity = std::string(*identity);
    // The identity is recomputed from the parsed file lines and must match the stated one exactly.
    if (m.identity != DictionaryIdentityOf(m.files))
        return damaged("its identity does not follow from its file lines");
    return ManifestStatus::Sound;
}

// `files` is filled slot by slot, so on failure the earlier slots are already overwritten.
bool MeasureDictionaryFiles(const std::filesystem::path& directory,
                            std::array<DictionaryFileFacts, 6>& files, std::string& problem) {
    std::vector<char> buffer(1 << 16);
    for (std::size_t slot = 0; slot < kDictionaryFiles.size(); ++slot) {
        const std::filesystem::path path = directory / kDictionaryFiles[slot];
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            problem = path.string() + ": cannot open: " + std::strerror(errno);
            return false;
        }
        DictionaryFileFacts facts{kDictionaryFiles[slot], 0, 0};
        std::size_t got = 0;
        // The running checksum is passed back in with each 64 KiB block, and the size is summed
        // from what fread returns.
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
            facts.size += got;
            facts.crc32c = Crc32c(buffer.data(), got, facts.crc32c);
        }
        const bool failed = std::ferror(file) != 0;
        // errno is saved before fclose, which may change it.
        const int readError = errno;
        std::fclose(file);
        if (failed) {
            problem = path.string() + ": read error: " + std::strerror(readError);
            return false;
        }
        files[slot] = facts;
    }
    return true;
}

bool WriteManifestOfFiles(const std::filesystem::path& directory, const std::string& source,
                          std::string& problem) {
    DictionaryManifest manifest;
    manifest.source = source;
    if (!MeasureDictionaryFiles(directory, manifest.files, problem)) return false;
    manifest.identity = DictionaryIdentityOf(manifest.files);
    const std::string text = FormatManifest(manifest);
    // trunc replaces any existing manifest.
    std::ofstream file(directory / kManifestFile, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing first flushes the data, so a failed flush shows in the stream state checked next.
    file.close();
    if (!file) {
        problem = (directory / kManifestFile).string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace lexova
