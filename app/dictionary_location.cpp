/*
 * Decides which directory the dictionary is loaded from. HoldsDictionary checks one directory for
 * every file named in kDictionaryFiles. FindDictionaryDirectory tries an explicit directory alone,
 * or else the current directory and then the fallbacks in order, and writes every place that
 * failed into the problem text. The short overload supplies the process's current directory and
 * the two configured install paths.
 */
#include "app/dictionary_location.h"

#include <array>
#include <system_error>

#include "dictionary/dictionary.h"

namespace lexova {

namespace {

// "DIR (no FILE)" for the list of places looked at.
std::string Looked(const std::filesystem::path& directory, const std::string& missing) {
    return directory.string() + " (no " + missing + ")";
}

}  // namespace

bool HoldsDictionary(const std::filesystem::path& directory, std::string* missing) {
    for (const char* name : kDictionaryFiles) {
        std::error_code error;
        // An empty directory checks the bare file names, which resolve against the process's
        // current directory.
        const auto path = directory.empty() ? std::filesystem::path(name) : directory / name;
        // The error_code overload keeps a failed status check from throwing. Any error counts as
        // the file being absent, and the first absent file ends the check.
        if (!std::filesystem::is_regular_file(path, error)) {
            if (missing) *missing = name;
            return false;
        }
    }
    return true;
}

std::vector<std::filesystem::path> InstalledDictionaryDirectories() {
    return {std::filesystem::path(LEXOVA_DATA_DIR), std::filesystem::path(LEXOVA_BUILD_DICT_DIR)};
}

std::optional<std::filesystem::path> FindDictionaryDirectory(
    const std::filesystem::path& explicitDirectory, const std::filesystem::path& currentDirectory,
    std::span<const std::filesystem::path> fallbacks, std::string& problem) {
    std::string missing;

    // An explicit choice is the only place looked at.
    if (!explicitDirectory.empty()) {
        if (HoldsDictionary(explicitDirectory, &missing)) return explicitDirectory;
        problem = "no dictionary in " + Looked(explicitDirectory, missing);
        return std::nullopt;
    }

    std::string looked;
    // Each failed place is appended as "DIR (no FILE)", separated by commas, so two failures give
    // "looked in A (no F), B (no G); name the ...". Empty fallbacks are neither tried nor listed.
    auto tryPlace = [&](const std::filesystem::path& directory) {
        if (HoldsDictionary(directory, &missing)) return true;
        if (!looked.empty()) looked += ", ";
        looked += Looked(directory, missing);
        return false;
    };
    if (tryPlace(currentDirectory)) return currentDirectory;
    for (const auto& directory : fallbacks)
        if (!directory.empty() && tryPlace(directory)) return directory;
    problem = "no dictionary found; looked in " + looked +
              "; name the dictionary directory with --dict DIR";
    return std::nullopt;
}

std::optional<std::filesystem::path> FindDictionaryDirectory(
    const std::filesystem::path& explicitDirectory, std::string& problem) {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    // When the current directory cannot be read, "." stands for it.
    if (error) current = ".";
    const auto fallbacks = InstalledDictionaryDirectories();
    return FindDictionaryDirectory(explicitDirectory, current, fallbacks, problem);
}

}  // namespace lexova
