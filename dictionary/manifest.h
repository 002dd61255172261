// manifest.txt, the dictionary's account of itself: where it comes from, what
// it holds, and the size and CRC-32C of each of its six files, from which its
// identity is computed. The compiler writes it; the loader proves the files
// against it. Reader and writer are twins here.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lexova {

// The manifest's format version: 2 adds the files' sizes and checksums and
// the identity. Raised whenever the layout of the files changes.
inline constexpr int kDictionaryFormatVersion = 2;
inline constexpr const char* kManifestFile = "manifest.txt";

// One dictionary file as the manifest describes it.
struct DictionaryFileFacts {
    std::string name;          // e.g. "ind_z.cen"
    std::uint64_t size = 0;    // bytes
    std::uint32_t crc32c = 0;  // Crc32c of its bytes
};

struct DictionaryManifest {
    int formatVersion = kDictionaryFormatVersion;
    std::string source;  // where the lexicon came from (one line)
    std::uint64_t stemRecords = 0;
    std::uint64_t stemEntries = 0;
    std::uint64_t deltaRecords = 0;
    std::uint64_t deltaEntries = 0;
    std::uint64_t prefixRows1 = 0;  // non-zero rows of prefix table 1
    std::uint64_t prefixRows2 = 0;
    // The six files in the order of kDictionaryFiles (dictionary.h).
    std::array<DictionaryFileFacts, 6> files;
    std::string identity;  // DictionaryIdentityOf(files)
};

// The identity of a dictionary: 16 lower-case hex digits computed from the
// names, sizes and checksums of its six files, so two dictionaries with the
// same files have the same identity and any change of a file changes it.
std::string DictionaryIdentityOf(const std::array<DictionaryFileFacts, 6>& files);

// The facts of one file from its bytes.
DictionaryFileFacts FileFactsOf(const char* name, std::string_view bytes);

// The text of manifest.txt (LF line breaks). Its last line holds the CRC-32C
// of every byte before it, so that any change of the manifest is seen.
std::string FormatManifest(const DictionaryManifest& manifest);

// What ParseManifest found.
enum class ManifestStatus {
    Sound,    // format 2, complete and unchanged
    Old,      // format 1: no sizes, checksums or identity
    Newer,    // a format version above kDictionaryFormatVersion
    Damaged,  // anything else: changed, cut short, fields missing or malformed
};

// Reads the text of manifest.txt. `problem` says what is wrong unless Sound.
ManifestStatus ParseManifest(std::string_view text, DictionaryManifest& manifest,
                             std::string& problem);

// Reads the six files of `directory` and describes them (for a manifest of
// files made by hand, and for the verification on demand). False with
// `problem` naming the file when one cannot be read.
bool MeasureDictionaryFiles(const std::filesystem::path& directory,
                            std::array<DictionaryFileFacts, 6>& files, std::string& problem);

// Writes manifest.txt for the six files `directory` holds now (its counts
// left 0), so that a set made by other means than the compiler (by hand, in
// tests) proves itself. False with `problem` set when a file cannot be read
// or the manifest cannot be written.
bool WriteManifestOfFiles(const std::filesystem::path& directory, const std::string& source,
                          std::string& problem);

}  // namespace lexova
