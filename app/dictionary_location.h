// Where the programs find the dictionary: an explicit directory, else the
// current directory when it holds the dictionary, else the installed data
// directory and the developer build's dictionary.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lexova {

// True when `directory` holds all six dictionary files (as regular files, or
// links to them). Otherwise false, and `missing` (when given) receives the
// name of the first file that is not there.
bool HoldsDictionary(const std::filesystem::path& directory, std::string* missing = nullptr);

// The places a dictionary is looked for after the current directory: the
// data directory beside the running program (PROGRAM/../../share/lexova
// for PROGRAM in PREFIX/bin, so that an installation moved or installed
// with another prefix still finds its dictionary), the data directory of
// the configured installation prefix, then the dictionary of the developer
// build.
std::vector<std::filesystem::path> InstalledDictionaryDirectories();

// The data directory beside the running program (see above), or empty when
// the program's path is unknown.
std::filesystem::path DataDirectoryBesideProgram();

// The directory to load the dictionary from.
// - A non-empty `explicitDirectory` is the answer when it holds the
//   dictionary; when it does not, nothing else is tried.
// - Otherwise the first of `currentDirectory` and then `fallbacks` that holds
//   the dictionary.
// Returns nullopt when there is none, with `problem` saying which places were
// looked at and what is missing.
std::optional<std::filesystem::path> FindDictionaryDirectory(
    const std::filesystem::path& explicitDirectory, const std::filesystem::path& currentDirectory,
    std::span<const std::filesystem::path> fallbacks, std::string& problem);

// The same search from the process's current directory through
// InstalledDictionaryDirectories().
std::optional<std::filesystem::path> FindDictionaryDirectory(
    const std::filesystem::path& explicitDirectory, std::string& problem);

}  // namespace lexova
