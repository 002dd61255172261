// The six dictionary files: loading, the work buffers, and the binary search
// over the two keyed record files (stem and delta dictionaries).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexova {

class AnalogyTable;  // dictionary/analogy_table.h

// The eight bytes that scramble the data files; shared by reader and writer.
inline constexpr std::array<std::uint8_t, 8> ScrambleKey = {0x5A, 0xC3, 0x17, 0x8E,
                                                            0x69, 0x2D, 0xB4, 0x71};

inline constexpr const char* kPrefixTable1File = "set_pr1.cen";
inline constexpr const char* kPrefixTable2File = "set_pr2.cen";
inline constexpr const char* kDeltaIndexFile = "ind_d.cen";
inline constexpr const char* kDeltaDataFile = "delta_z.cen";
inline constexpr const char* kStemIndexFile = "ind_z.cen";
inline constexpr const char* kStemDataFile = "check_z.cen";
// The six files in the order they are loaded (and listed in the manifest).
inline constexpr std::array<const char*, 6> kDictionaryFiles = {
    kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
    kDeltaDataFile,    kStemIndexFile,    kStemDataFile};

enum class DictionaryKind { Stem, Delta };

// Memory of a file image, given out and taken back in bytes. A block of a
// megabyte or more is placed where the system can back it with huge pages,
// so that reading a file into it costs a few page faults instead of one per
// 4 KB page.
void* AllocateImageMemory(std::size_t bytes);
void FreeImageMemory(void* block, std::size_t bytes) noexcept;

// Allocator of file images: memory from AllocateImageMemory, and elements
// left uninitialised when a vector grows, since the file's bytes are read
// over them at once.
template <typename T>
struct ImageAllocator {
    using value_type = T;

    ImageAllocator() = default;
    template <typename U>
    ImageAllocator(const ImageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateImageMemory(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { FreeImageMemory(block, n * sizeof(T)); }
    // Default-initialises: a trivial element keeps whatever the memory holds.
    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const ImageAllocator&, const ImageAllocator&) noexcept { return true; }
};

// One keyed record file as loaded: the offset index and the scrambled data.
struct KeyedFile {
    std::vector<std::int32_t, ImageAllocator<std::int32_t>> index;  // record offsets, checked at load
    std::vector<std::uint8_t, ImageAllocator<std::uint8_t>> data;   // scrambled bytes of the data file
};

// The guesser's ending table beside a dictionary (analogy.tab). The load
// checks its head (what it is, whom it is for); the whole file is read and
// checked (checksum, order) the first time a word needs it, once for all the
// threads that share the dictionary, so that a run that guesses nothing
// never reads it.
class AnalogyTableFile {
public:
    // The file at `path`, whose head was found sound for the dictionary `identity`.
    AnalogyTableFile(std::string path, std::string identity);
    ~AnalogyTableFile();

    // The table, read on the first call (which every other caller waits
    // for); null when the file turned out damaged or unreadable, Problem()
    // then saying why.
    const AnalogyTable* Table() const;
    // True once the file has been read (whether or not it was sound).
    bool Read() const { return read_.load(std::memory_order_acquire); }
    // What is wrong with the file, naming it and saying what to do; "" when
    // it is sound or not read yet.
    std::string Problem() const { return Read() ? problem_ : std::string(); }

private:
    std::string path_;
    std::string identity_;
    mutable std::once_flag once_;
    mutable std::shared_ptr<const AnalogyTable> table_;
    mutable std::string problem_;
    mutable std::atomic<bool> read_{false};
};

// The loaded dictionary. Immutable after a successful load, so threads may
// share one image (see AttachDictionary).
struct DictionaryImages {
    std::array<std::uint8_t, 4096> prefixTable1{};  // 1024 rows of 32 bits
    std::array<std::uint8_t, 2048> prefixTable2{};  // 512 rows of 32 bits
    KeyedFile delta;
    KeyedFile stem;
    std::string identity;  // see DictionaryIdentity
    // The guesser's ending table (analogy.tab beside the six files, built for
    // this dictionary); null when the directory has none.
    std::shared_ptr<const AnalogyTableFile> analogy;
};

// Loads the six files from `directory` (empty: the current directory) into
// this thread's engine. `allocateBuffers` resets the engine's work buffers.
// The files must prove themselves against the directory's manifest.txt:
// each has the size and CRC-32C the manifest gives. Returns 0 on success; -1
// when a file or the manifest is missing, unreadable or damaged, when a file
// belongs to another dictionary, or when the manifest is of an older format;
// nothing then stays loaded and DictionaryError() names the file and says why.
// When the directory holds the guesser's ending table analogy.tab, its head
// is checked too: it must be an ending table built for these six files, or
// the load fails the same way; the rest of it is read when first needed (see
// PrepareAnalogyTable). Without it the dictionary loads and nothing is
// guessed by analogy.
int LoadDictionary(const std::string& directory, bool allocateBuffers);

// Reads and checks the ending table of this thread's dictionary now, unless
// that was done already (by any thread that shares the dictionary). Returns
// 0 when it is sound or the dictionary has none (or nothing is loaded); -1
// when it is damaged or unreadable: DictionaryError() then names the file and
// says what to do, and nothing is guessed by analogy. A run that will guess
// calls it before it writes anything, so that it never stops half way.
int PrepareAnalogyTable();

// The ending table of this thread's dictionary, read on first use; null when
// the dictionary has none or it is unsound (AnalogyTableProblem says why).
const AnalogyTable* CurrentAnalogyTable();

// What is wrong with the ending table of this thread's dictionary when it
// was read and found unsound (as DictionaryError() would give it); "" when it
// is sound, absent or not read yet.
std::string AnalogyTableProblem();

// Checks the ending table analogy.tab in `directory` (empty: the current
// directory) against the dictionary `identity`, as the load does (its head;
// a head that fails is read whole, so that damage is called damage) or,
// with `whole`, as its first use does (every byte). "" when it is sound or
// absent (`present` says which); else what is wrong in the words the load
// gives: the file, why, and what to do.
std::string CheckAnalogyTableFile(const std::string& directory, const std::string& identity,
                                  bool whole, bool& present);

// Loads as LoadDictionary does, but also a set that cannot prove itself (no
// manifest, an older or damaged one, files that differ from it): only the
// structure of the files is checked, so nothing is ever read outside them.
// The ending table is left alone (CheckAnalogyTableFile checks it on its
// own), so nothing is guessed by analogy. For the tools that recover a
// lexicon from such a set or verify it, never for analysis. `unproven` says
// why the set is not proven ("" when it is).
int LoadUnprovenDictionary(const std::string& directory, std::string& unproven);

// The identity of the dictionary this thread has loaded: 16 lower-case hex
// digits computed from the sizes and CRC-32C checksums of its six files (the
// manifest's "identity"), so it changes whenever any file changes. Data made
// for one dictionary (a trained model, say) records it and is refused with
// another. "" when nothing is loaded.
const std::string& DictionaryIdentity();

// Releases this thread's work buffers and dictionary image.
void FreeDictionary();

// The reason of the last failed load on this thread ("" after a success):
// names the file and what is wrong with it.
const std::string& DictionaryError();

// Binary search for `key` (code page 1251) in a keyed file. On success
// `payload` receives the record's payload (plain bytes; a stem payload is cut
// to 255 bytes, a delta payload to 4089). Returns false with an empty payload
// when the key is not there or nothing is loaded.
bool FindRecord(DictionaryKind kind, std::string_view key, std::string& payload);

// The image this thread uses (null when nothing is loaded).
std::shared_ptr<const DictionaryImages> CurrentDictionary();
// Makes this thread use an image loaded by another thread and resets this
// thread's work buffers, as a load would.
void AttachDictionary(std::shared_ptr<const DictionaryImages> images);

// Bit `classIndex` (0..24) of row `row` of a prefix table.
bool PrefixTableBit(int table, std::int32_t row, int classIndex);

}  // namespace lexova
