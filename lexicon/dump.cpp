#include "lexicon/dump.h"

#include <ostream>

#include "dictionary/entry_codec.h"
#include "lexicon/lexicon.h"
#include "text/ascansi.h"
#include "text/text_codec.h"

namespace lexova {

namespace {

// One record of a loaded keyed file: its key (code page 1251) and payload.
struct StoredRecord {
    std::string key;
    std::string payload;
};

// The records of a keyed file in stored order. The loader has checked the
// offsets and the key terminators; the reads stay bounded all the same.
std::vector<StoredRecord> ReadRecords(const KeyedFile& file) {
    std::vector<StoredRecord> records;
    if (file.index.empty() || file.data.empty()) return records;
    const std::size_t end = file.data.size() - 1;  // the final byte is no record's
    auto plain = [&](std::size_t p) {
        return static_cast<unsigned char>(file.data[p] ^ ScrambleKey[p % 8]);
    };
    for (std::size_t k = 0; k < file.index.size(); ++k) {
        if (file.index[k] < 0) continue;
        std::size_t start = static_cast<std::size_t>(file.index[k]);
        std::size_t next = end;
        if (k + 1 < file.index.size() && file.index[k + 1] >= 0)
            next = std::min(end, static_cast<std::size_t>(file.index[k + 1]));
        if (start >= next) continue;
        StoredRecord record;
        std::size_t p = start;
        while (p < next && plain(p) != 0xFF) record.key.push_back(static_cast<char>(AscToAnsiByte(plain(p++))));
        for (++p; p < next; ++p) record.payload.push_back(static_cast<char>(plain(p)));
        records.push_back(std::move(record));
    }
    return records;
}

// Prints the entries of one keyed file.
bool DumpRecords(const KeyedFile& file, LexiconLineKind kind, std::ostream& out,
                 std::vector<std::string>& problems) {
    const char* name = kind == LexiconLineKind::Delta ? "delta" : "stem";
    bool exact = true;
    for (const StoredRecord& record : ReadRecords(file)) {
        std::vector<RawEntry> entries = DecodePayload(record.payload);
        const std::string keyText = Cp1251ToUtf8(record.key);
        // The compiler writes exactly the joined encodings of the entries.
        std::vector<std::string> encoded;
        for (const RawEntry& entry : entries) encoded.push_back(EncodeEntry(entry));
        if (JoinEntries(encoded) != record.payload) {
            problems.push_back(std::string(name) + " record '" + keyText +
                               "': its bytes are not laid out the way the compiler writes "
                               "them; its entries are printed as decoded");
            exact = false;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string line;
            std::string problem;
            if (FormatLexiconEntry(kind, record.key, entries[i], line, problem)) {
                out << line << "\n";
            } else {
                out << "# cannot be printed exactly (" << problem << "): " << line << "\n";
                problems.push_back(std::string(name) + " record '" + keyText + "', entry " +
                                   std::to_string(i + 1) + ": " + problem);
                exact = false;
            }
        }
    }
    return exact;
}

// Prints the non-zero rows of a prefix table.
template <std::size_t N>
bool DumpPrefixTable(const std::array<std::uint8_t, N>& table, int number, std::ostream& out,
                     std::vector<std::string>& problems) {
    bool exact = true;
    for (std::size_t row = 0; row < N / 4; ++row) {
        std::uint32_t bits = 0;
        for (std::size_t b = 0; b < 4; ++b)
            bits |= static_cast<std::uint32_t>(table[4 * row + b]) << (8 * b);
        if (bits == 0) continue;
        std::uint32_t known = bits & 0x01FFFFFFu;
        if (row == 0 || known != bits) {
            problems.push_back("prefix table " + std::to_string(number) + ", row " +
                               std::to_string(row) +
                               (row == 0 ? ": row 0 must accept no prefix"
                                         : ": bits above class 24 are set"));
            exact = false;
            out << "# cannot be printed exactly: ";
        }
        out << FormatPrefixRow(number, static_cast<std::int32_t>(row), known) << "\n";
    }
    return exact;
}

std::size_t CountEntries(const KeyedFile& file) {
    std::size_t count = 0;
    for (const auto& record : ReadRecords(file)) count += DecodePayload(record.payload).size();
    return count;
}

}  // namespace

bool DumpImages(const DictionaryImages& images, std::ostream& out,
                std::vector<std::string>& problems) {
    bool exact = true;
    out << "# Lexova lexicon printed from built dictionary files\n";
    out << "# stem dictionary: " << ReadRecords(images.stem).size() << " records, "
        << CountEntries(images.stem) << " entries\n";
    exact = DumpRecords(images.stem, LexiconLineKind::Entry, out, problems) && exact;
    out << "\n# delta dictionary: " << ReadRecords(images.delta).size() << " records, "
        << CountEntries(images.delta) << " entries\n";
    exact = DumpRecords(images.delta, LexiconLineKind::Delta, out, problems) && exact;
    out << "\n# prefix table 1\n";
    exact = DumpPrefixTable(images.prefixTable1, 1, out, problems) && exact;
    out << "\n# prefix table 2\n";
    exact = DumpPrefixTable(images.prefixTable2, 2, out, problems) && exact;
    return exact;
}

bool DumpDictionary(const std::filesystem::path& directory, std::ostream& out,
                    std::vector<std::string>& problems) {
    if (LoadDictionary(directory.string(), true) != 0) {
        problems.push_back("cannot load the dictionary in '" + directory.string() +
                           "': " + DictionaryError());
        FreeDictionary();
        return false;
    }
    std::shared_ptr<const DictionaryImages> images = CurrentDictionary();
    FreeDictionary();
    if (!images) {
        problems.push_back("the dictionary in " + directory.string() + " did not load");
        return false;
    }
    return DumpImages(*images, out, problems);
}

}  // namespace lexova
