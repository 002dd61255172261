#include "dictionary/dictionary.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/engine_state.h"
#include "dictionary/analogy_table.h"
#include "dictionary/checksum.h"
#include "dictionary/entry.h"
#include "dictionary/manifest.h"
#include "text/ascansi.h"
#include "text/whole_file.h"

namespace lexova {

namespace {

constexpr std::size_t kKeyCapacity = 255;
constexpr std::size_t kStemPayloadCapacity = 255;
constexpr std::size_t kDeltaPayloadCapacity = 4089;

// File images of this size or more go into huge pages (2 MB on x86-64 and
// most other systems that have them).
constexpr std::size_t kHugeImageBytes = std::size_t{1} << 20;
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Empties the work buffers, as a load that allocates them does.
void ResetWorkBuffers() {
    CurrentEntry.baseText.clear();
    CurrentEntry.codeList.clear();
    AnalysisEntry.hyphenHead.clear();
    AnalysisEntry.hyphenTail.clear();
    AnalysisEntry.headCopy.clear();
    AnalysisEntry.tailCopy.clear();
}

// Reads a whole file into `elements`, its bytes as they lie in the file; a
// trailing remainder shorter than one element is dropped. `facts` receives
// the size and checksum of all the bytes read. False with `problem` set when
// it cannot be opened or read.
template <typename Element, typename Allocator>
bool ReadFileImage(const std::filesystem::path& path, std::vector<Element, Allocator>& elements,
                   DictionaryFileFacts& facts, std::string& problem) {
    elements.clear();
    facts.size = 0;
    facts.crc32c = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        problem = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    // One read of the size the file has; a file that grows meanwhile is read on.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::is_regular_file(path, sizeError)
                                    ? std::filesystem::file_size(path, sizeError)
                                    : 0;
    const std::size_t expected = sizeError ? 0 : static_cast<std::size_t>(size);
    elements.resize(expected / sizeof(Element) + 1);
    std::size_t total = 0;  // bytes read
    bool failed = false;
    for (;;) {
        const std::size_t room = elements.size() * sizeof(Element);
        const std::size_t got =
            std::fread(reinterpret_cast<char*>(elements.data()) + total, 1, room - total, file);
        total += got;
        if (total < room) {
            if (std::ferror(file)) {
                problem = std::string("read error: ") + std::strerror(errno);
                failed = true;
            }
            break;
        }
        elements.resize(elements.size() + 65536 / sizeof(Element));
    }
    facts.size = total;
    facts.crc32c = Crc32c(elements.data(), total);
    elements.resize(total / sizeof(Element));
    std::fclose(file);
    return !failed;
}

using ImageData = std::vector<std::uint8_t, ImageAllocator<std::uint8_t>>;

// The plain byte at position p of a scrambled data file.
inline std::uint8_t Plain(const ImageData& data, std::size_t p) {
    return data[p] ^ ScrambleKey[p % 8];
}

// Says what is wrong with a keyed file as loaded, record by record: offsets
// inside the data and non-decreasing, a key terminator inside every record,
// keys of at most 255 bytes. Returns "" when nothing is. Slow; the load runs
// it only on a file that FindDamage has found damaged.
std::string DescribeDamage(const KeyedFile& file, const std::string& indexName,
                           const std::string& dataName) {
    const std::size_t count = file.index.size();
    if (count == 0) {
        // An empty dictionary has at most the data file's final byte.
        if (file.data.size() > 1)
            return indexName + ": empty, but " + dataName + " holds records";
        return "";
    }
    if (file.data.empty()) return dataName + ": empty, but " + indexName + " lists records";
    // The data file's final byte belongs to no record.
    const std::size_t end = file.data.size() - 1;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t offset = file.index[k];
        const auto where = [&] {
            return indexName + ": record " + std::to_string(k) + " (offset " +
                   std::to_string(offset) + ")";
        };
        if (offset < 0 || static_cast<std::size_t>(offset) >= end) {
            return where() + " lies outside " + dataName + " (" + std::to_string(file.data.size()) +
                   " bytes)";
        }
        const std::size_t start = static_cast<std::size_t>(offset);
        std::size_t next = end;
        if (k + 1 < count) {
            if (file.index[k + 1] < offset) {
                return where() + " comes after the offset " + std::to_string(file.index[k + 1]) +
                       " of the next record";
            }
            next = static_cast<std::size_t>(file.index[k + 1]);
            if (next > end) next = end;  // reported when the next record is checked
        }
        std::size_t p = start;
        while (p < next && Plain(file.data, p) != 0xFF) ++p;
        if (p >= next) {
            return dataName + ": record " + std::to_string(k) + " (offset " +
                   std::to_string(offset) + ") has no key terminator before its end";
        }
        if (p - start > kKeyCapacity) {
            return dataName + ": record " + std::to_string(k) + " has a key of " +
                   std::to_string(p - start) + " bytes, more than 255";
        }
    }
    return "";
}

// The key terminator 0xFF as it is stored at each file position modulo 8.
constexpr std::array<std::uint8_t, 8> kStoredTerminator = [] {
    std::array<std::uint8_t, 8> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>(0xFF ^ ScrambleKey[i]);
    return t;
}();

// Position of the first key terminator in [from, to) of scrambled data, or
// `to` when there is none. Looks at eight bytes at a time: positions that are
// a multiple of 8 start a word whose bytes line up with kStoredTerminator.
std::size_t FindTerminator(const std::uint8_t* data, std::size_t from, std::size_t to) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    std::uint64_t pattern;
    std::memcpy(&pattern, kStoredTerminator.data(), sizeof pattern);
    // The high bit of each byte of `word` that holds a terminator.
    const auto terminators = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        const std::uint64_t x = word ^ pattern;  // zero where a terminator is
        return ~(((x & kLow7) + kLow7) | x | kLow7);
    };
    // Byte offset inside a word of its first flagged byte, in memory order.
    const auto firstFlagged = [](std::uint64_t flags) -> std::size_t {
        if constexpr (std::endian::native == std::endian::little)
            return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
        else
            return static_cast<std::size_t>(std::countl_zero(flags)) / 8;
    };

    std::size_t p = from & ~std::size_t{7};
    if (from < to && p + 8 <= to) {
        // The word that holds `from`, without the bytes before it.
        const unsigned skipped = static_cast<unsigned>(from - p) * 8;
        std::uint64_t flags = terminators(p);
        if constexpr (std::endian::native == std::endian::little)
            flags &= ~std::uint64_t{0} << skipped;
        else
            flags &= ~std::uint64_t{0} >> skipped;
        if (flags != 0) return p + firstFlagged(flags);
        for (p += 8; p + 8 <= to; p += 8) {
            flags = terminators(p);
            if (flags != 0) return p + firstFlagged(flags);
        }
    } else {
        p = from;
    }
    // The bytes after the last whole word.
    for (; p < to; ++p)
        if (data[p] == kStoredTerminator[p % 8]) return p;
    return to;
}

// Checks a keyed file as loaded, as DescribeDamage does, without building
// any text for a sound file. Returns "" or what is wrong.
std::string FindDamage(const KeyedFile& file, const std::string& indexName,
                       const std::string& dataName) {
    const std::size_t count = file.index.size();
    const bool sound = [&] {
        if (count == 0) return file.data.size() <= 1;
        if (file.data.empty()) return false;
        // The data file's final byte belongs to no record.
        const std::size_t end = file.data.size() - 1;
        const std::int32_t* offsets = file.index.data();
        const std::uint8_t* data = file.data.data();
        for (std::size_t k = 0; k < count; ++k) {
            // The record lies inside the data and before the next one.
            const std::int32_t offset = offsets[k];
            if (offset < 0 || static_cast<std::size_t>(offset) >= end) return false;
            const std::size_t start = static_cast<std::size_t>(offset);
            std::size_t next = end;
            if (k + 1 < count) {
                if (offsets[k + 1] < offset) return false;
                next = std::min(static_cast<std::size_t>(offsets[k + 1]), end);
            }
            // Its key ends inside it, after at most 255 bytes.
            const std::size_t limit = std::min(next, start + kKeyCapacity + 1);
            if (FindTerminator(data, start, limit) == limit) return false;
        }
        return true;
    }();
    if (sound) return "";
    std::string problem = DescribeDamage(file, indexName, dataName);
    return problem.empty() ? indexName + ": damaged" : problem;
}

// Reads the index of a keyed file into `file` (its 32-bit offsets in the
// machine's order; a trailing remainder of under 4 bytes is dropped).
std::string ReadIndexFile(const std::filesystem::path& path, KeyedFile& file,
                          DictionaryFileFacts& facts) {
    std::string problem;
    if (!ReadFileImage(path, file.index, facts, problem)) return path.string() + ": " + problem;
    if constexpr (std::endian::native != std::endian::little) {
        for (std::int32_t& offset : file.index) {
            const auto v = static_cast<std::uint32_t>(offset);
            offset = static_cast<std::int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) |
                                               ((v << 8) & 0xFF0000u) | (v << 24));
        }
    }
    return "";
}

// Reads the data of a keyed file into `file`.
std::string ReadDataFile(const std::filesystem::path& path, KeyedFile& file,
                         DictionaryFileFacts& facts) {
    std::string problem;
    if (!ReadFileImage(path, file.data, facts, problem)) return path.string() + ": " + problem;
    return "";
}

// Loads a prefix table of exactly `table.size()` bytes (a longer file's rest is unused).
template <std::size_t N>
std::string LoadPrefixTable(const std::filesystem::path& path, std::array<std::uint8_t, N>& table,
                            DictionaryFileFacts& facts) {
    std::string problem;
    std::vector<std::uint8_t> bytes;
    if (!ReadFileImage(path, bytes, facts, problem)) return path.string() + ": " + problem;
    if (bytes.size() < N) {
        return path.string() + ": " + std::to_string(bytes.size()) +
               " bytes, shorter than its table of " + std::to_string(N) + " bytes";
    }
    std::copy(bytes.begin(), bytes.begin() + N, table.begin());
    return "";
}

// Code page 866 to 1251, one look-up per byte.
const std::array<std::uint8_t, 256>& AscToAnsiTable() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b)
            t[b] = AscToAnsiByte(static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

// Compares the stored key that starts at `start` (as a short string of 255,
// converted to code page 1251) with `sought` (at most 255 bytes): unsigned
// byte order, a proper prefix first. Decodes only as far as the first
// difference; on equality `terminator` is the position of the key's 0xFF.
int CompareStoredKey(const ImageData& data, std::size_t start,
                     std::string_view sought, std::size_t& terminator) {
    const std::array<std::uint8_t, 256>& toAnsi = AscToAnsiTable();
    std::size_t p = start;
    std::size_t length = 0;  // key bytes that count (at most 255)
    for (; p < data.size(); ++p) {
        const std::uint8_t plain = Plain(data, p);
        if (plain == 0xFF) break;
        if (length == kKeyCapacity) continue;   // bytes past the capacity do not count
        if (length == sought.size()) return 1;  // the sought key is a proper prefix
        const std::uint8_t x = toAnsi[plain];
        const auto y = static_cast<std::uint8_t>(sought[length]);
        if (x != y) return x < y ? -1 : 1;
        ++length;
    }
    terminator = p;
    return length == sought.size() ? 0 : -1;
}

}  // namespace

void* AllocateImageMemory(std::size_t bytes) {
    if (bytes < kHugeImageBytes) return ::operator new(bytes);
    // Whole huge pages, aligned to them.
    const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* block = ::operator new(rounded, std::align_val_t{kHugePageBytes});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: where huge pages are not to be had, small ones serve.
    static_cast<void>(::madvise(block, rounded, MADV_HUGEPAGE));
#endif
    return block;
}

void FreeImageMemory(void* block, std::size_t bytes) noexcept {
    if (bytes < kHugeImageBytes) {
        ::operator delete(block);
        return;
    }
    ::operator delete(block, std::align_val_t{kHugePageBytes});
}

namespace {

// A manifest is a few lines: a larger file is read no further (and is then
// not a sound manifest).
constexpr std::size_t kMaxManifestBytes = 1u << 20;

// Reads manifest.txt of `folder`; "" with `manifest` filled when it is sound,
// else what is wrong, naming the file.
std::string ReadManifest(const std::filesystem::path& path, DictionaryManifest& manifest) {
    std::string text;
    int systemError = 0;
    switch (ReadWholeFile(path, text, systemError, kMaxManifestBytes)) {
        case WholeFileRead::Done: break;
        case WholeFileRead::CannotOpen:
            return path.string() + ": cannot open: " + std::strerror(systemError) +
                   "; without it the dictionary files cannot be proven";
        case WholeFileRead::ReadError:
            return path.string() + ": read error: " + std::strerror(systemError);
    }
    std::string problem;
    if (ParseManifest(text, manifest, problem) != ManifestStatus::Sound)
        return path.string() + ": " + problem;
    return "";
}

// What is wrong with a file whose facts differ from the manifest's, or "".
std::string Disproof(const std::filesystem::path& path, const DictionaryFileFacts& found,
                     const DictionaryFileFacts& stated) {
    if (found.size != stated.size) {
        return path.string() + ": " + std::to_string(found.size) + " bytes, but " + kManifestFile +
               " gives " + std::to_string(stated.size) +
               ": the file is cut short, grown, or from another dictionary";
    }
    if (found.crc32c != stated.crc32c) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%08x, but %s gives %08x",
                      static_cast<unsigned>(found.crc32c), kManifestFile,
                      static_cast<unsigned>(stated.crc32c));
        return path.string() + ": its checksum is " + numbers +
               ": the file is damaged or from another dictionary";
    }
    return "";
}

// What to do about an unsound ending table.
constexpr const char* kAnalogyRemedy =
    "rebuild the dictionary with 'lexova compile', or remove the file to analyse without "
    "guessing by analogy";

// Reads and checks the whole ending table at `path`; "" when it is sound,
// else what is wrong, naming the file (`table` then stays null).
std::string LoadAnalogyTable(const std::filesystem::path& path, const std::string& identity,
                             std::shared_ptr<const AnalogyTable>& table) {
    table.reset();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return path.string() + ": cannot open: " + std::strerror(errno);
    // Read in one go at its size (and in pieces beyond it, should it grow).
    std::string bytes;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (!sizeError) bytes.resize(static_cast<std::size_t>(size));
    std::size_t have = std::fread(bytes.data(), 1, bytes.size(), file);
    bytes.resize(have);
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) return path.string() + ": read error: " + std::strerror(readError);
    std::string problem;
    table = AnalogyTable::Parse(bytes, identity, problem);
    if (!table) return path.string() + ": " + problem;
    return "";
}

// Checks the head of the ending table at `path` when it is there: "" when it
// is absent (`present` false) or its head is sound, else what is wrong,
// naming the file (found by reading it whole, so that damage is called
// damage).
std::string CheckAnalogyHead(const std::filesystem::path& path, const std::string& identity,
                             bool& present) {
    present = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (errno == ENOENT) return "";
        return path.string() + ": cannot open: " + std::strerror(errno);
    }
    present = true;
    char head[kAnalogyHeadBytes];
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) return path.string() + ": read error: " + std::strerror(readError);
    std::string problem;
    if (CheckAnalogyTableHead(std::string_view(head, got), identity, problem)) return "";
    std::shared_ptr<const AnalogyTable> table;
    const std::string whole = LoadAnalogyTable(path, identity, table);
    return whole.empty() ? path.string() + ": " + problem : whole;
}

// The load behind LoadDictionary (`requireProof`) and LoadUnprovenDictionary.
int Load(const std::string& directory, bool allocateBuffers, bool requireProof,
         std::string& unproven) {
    // Work buffers.
    if (allocateBuffers) ResetWorkBuffers();
    AnalysisEntry.particleTail.clear();

    // Nothing stays loaded from an earlier load, whatever this one gives.
    Dictionary.images.reset();
    Dictionary.error.clear();
    unproven.clear();

    const std::filesystem::path folder(directory);
    const auto pathOf = [&](const char* name) {
        return directory.empty() ? std::filesystem::path(name) : folder / name;
    };

    // Every file is tried, every problem reported.
    std::string problems;
    const auto note = [&](const std::string& problem) {
        if (problem.empty()) return;
        if (!problems.empty()) problems += "; ";
        problems += problem;
    };

    // The manifest says what the six files must be.
    DictionaryManifest manifest;
    const std::string manifestProblem = ReadManifest(pathOf(kManifestFile), manifest);
    const bool proven = manifestProblem.empty();
    if (!proven) {
        if (requireProof)
            note(manifestProblem);
        else
            unproven = manifestProblem;
    }

    // Read the six files in order.
    auto images = std::make_shared<DictionaryImages>();
    std::array<DictionaryFileFacts, 6> facts;
    for (std::size_t slot = 0; slot < facts.size(); ++slot)
        facts[slot].name = kDictionaryFiles[slot];
    const std::array<std::string, 6> readProblems = {
        LoadPrefixTable(pathOf(kPrefixTable1File), images->prefixTable1, facts[0]),
        LoadPrefixTable(pathOf(kPrefixTable2File), images->prefixTable2, facts[1]),
        ReadIndexFile(pathOf(kDeltaIndexFile), images->delta, facts[2]),
        ReadDataFile(pathOf(kDeltaDataFile), images->delta, facts[3]),
        ReadIndexFile(pathOf(kStemIndexFile), images->stem, facts[4]),
        ReadDataFile(pathOf(kStemDataFile), images->stem, facts[5])};

    // Each file read must be the one the manifest describes.
    std::array<bool, 6> usable{};
    for (std::size_t slot = 0; slot < facts.size(); ++slot) {
        if (!readProblems[slot].empty()) {
            note(readProblems[slot]);
            continue;
        }
        const std::string disproof =
            proven ? Disproof(pathOf(kDictionaryFiles[slot]), facts[slot], manifest.files[slot])
                   : "";
        if (!disproof.empty() && requireProof) {
            note(disproof);
            continue;
        }
        if (!disproof.empty()) unproven += (unproven.empty() ? "" : "; ") + disproof;
        usable[slot] = true;
    }
    // The keyed files must be sound inside, so that no search reads outside them.
    if (usable[2] && usable[3])
        note(FindDamage(images->delta, pathOf(kDeltaIndexFile).string(),
                        pathOf(kDeltaDataFile).string()));
    if (usable[4] && usable[5])
        note(FindDamage(images->stem, pathOf(kStemIndexFile).string(),
                        pathOf(kStemDataFile).string()));

    if (!problems.empty()) {
        Dictionary.error = std::move(problems);
        Dictionary.error += "; copy the whole dictionary again or rebuild it with 'lexova compile'";
        return -1;
    }
    images->identity = DictionaryIdentityOf(facts);
    if (requireProof) {
        bool present = false;
        note(CheckAnalogyHead(pathOf(kAnalogyFile), images->identity, present));
        if (!problems.empty()) {
            Dictionary.error = std::move(problems);
            Dictionary.error += "; ";
            Dictionary.error += kAnalogyRemedy;
            return -1;
        }
        if (present)
            images->analogy = std::make_shared<const AnalogyTableFile>(
                pathOf(kAnalogyFile).string(), images->identity);
    }
    Dictionary.images = std::move(images);
    return 0;
}

}  // namespace

int LoadDictionary(const std::string& directory, bool allocateBuffers) {
    std::string unproven;
    return Load(directory, allocateBuffers, true, unproven);
}

std::string CheckAnalogyTableFile(const std::string& directory, const std::string& identity,
                                  bool whole, bool& present) {
    const std::filesystem::path path =
        directory.empty() ? std::filesystem::path(kAnalogyFile)
                          : std::filesystem::path(directory) / kAnalogyFile;
    std::string problem = CheckAnalogyHead(path, identity, present);
    if (problem.empty() && present && whole) {
        std::shared_ptr<const AnalogyTable> table;
        problem = LoadAnalogyTable(path, identity, table);
    }
    if (problem.empty()) return "";
    return problem + "; " + kAnalogyRemedy;
}

int LoadUnprovenDictionary(const std::string& directory, std::string& unproven) {
    return Load(directory, true, false, unproven);
}

void FreeDictionary() {
    ResetWorkBuffers();
    ClearCompoundTable();
    CurrentEntry.pendingEntries.clear();
    CurrentEntry.remark.clear();
    AnalysisEntry.particleTail.clear();
    Dictionary.images.reset();
}

const std::string& DictionaryError() { return Dictionary.error; }

const std::string& DictionaryIdentity() {
    static const std::string kNone;
    return Dictionary.images ? Dictionary.images->identity : kNone;
}

bool FindRecord(DictionaryKind kind, std::string_view key, std::string& payload) {
    payload.clear();
    if (!Dictionary.images) return false;
    const KeyedFile& file = kind == DictionaryKind::Stem ? Dictionary.images->stem : Dictionary.images->delta;
    const auto& index = file.index;
    const ImageData& data = file.data;
    if (index.empty() || data.empty()) return false;

    const std::string_view sought = key.substr(0, kKeyCapacity);
    const std::size_t last = index.size() - 1;  // N
    const std::size_t end = data.size() - 1;    // E
    std::size_t lo = 0, hi = last, mid = last / 2;
    std::size_t terminator = 0;

    for (;;) {
        // Compare the stored key of record `mid` with the sought one.
        const int order =
            CompareStoredKey(data, static_cast<std::size_t>(index[mid]), sought, terminator);
        if (order == 0) break;

        // Move one bound and halve.
        const bool storedAfter = order > 0;
        if (storedAfter) {
            hi = mid;
        } else {
            lo = mid;
        }
        mid = lo + (hi - lo) / 2;
        if (mid == (storedAfter ? hi : lo)) {
            if (lo == hi) return false;
            lo = hi;
            mid = hi;
        }
    }

    // The payload runs from behind the terminator to the next record (or to
    // the byte before the data file's final byte).
    std::size_t next = mid == last ? end : static_cast<std::size_t>(index[mid + 1]);
    if (next > end) next = end;
    const std::size_t capacity = kind == DictionaryKind::Stem ? kStemPayloadCapacity
                                                              : kDeltaPayloadCapacity;
    const std::size_t from = terminator + 1;
    const std::size_t length = next > from ? std::min(next - from, capacity) : 0;
    payload.resize(length);
    for (std::size_t i = 0; i < length; ++i)
        payload[i] = static_cast<char>(Plain(data, from + i));
    return true;
}

AnalogyTableFile::AnalogyTableFile(std::string path, std::string identity)
    : path_(std::move(path)), identity_(std::move(identity)) {}

AnalogyTableFile::~AnalogyTableFile() = default;

const AnalogyTable* AnalogyTableFile::Table() const {
    std::call_once(once_, [this] {
        problem_ = LoadAnalogyTable(path_, identity_, table_);
        if (!problem_.empty()) problem_ += std::string("; ") + kAnalogyRemedy;
        read_.store(true, std::memory_order_release);
    });
    return table_.get();
}

int PrepareAnalogyTable() {
    if (!Dictionary.images || !Dictionary.images->analogy) return 0;
    if (Dictionary.images->analogy->Table()) return 0;
    Dictionary.error = Dictionary.images->analogy->Problem();
    return -1;
}

const AnalogyTable* CurrentAnalogyTable() {
    if (!Dictionary.images || !Dictionary.images->analogy) return nullptr;
    return Dictionary.images->analogy->Table();
}

std::string AnalogyTableProblem() {
    if (!Dictionary.images || !Dictionary.images->analogy) return "";
    return Dictionary.images->analogy->Problem();
}

std::shared_ptr<const DictionaryImages> CurrentDictionary() { return Dictionary.images; }

void AttachDictionary(std::shared_ptr<const DictionaryImages> images) {
    ResetWorkBuffers();
    AnalysisEntry.particleTail.clear();
    Dictionary.error.clear();
    Dictionary.images = std::move(images);
}

bool PrefixTableBit(int table, std::int32_t row, int classIndex) {
    if (!Dictionary.images || row < 0 || classIndex < 0 || classIndex > 24) return false;
    const std::uint8_t* bytes = nullptr;
    std::size_t rows = 0;
    if (table == 1) {
        bytes = Dictionary.images->prefixTable1.data();
        rows = Dictionary.images->prefixTable1.size() / 4;
    } else if (table == 2) {
        bytes = Dictionary.images->prefixTable2.data();
        rows = Dictionary.images->prefixTable2.size() / 4;
    } else {
        return false;
    }
    if (static_cast<std::size_t>(row) >= rows) return false;
    const std::uint8_t byte = bytes[4 * static_cast<std::size_t>(row) + classIndex / 8];
    return ((byte >> (classIndex % 8)) & 1) != 0;
}

}  // namespace lexova
