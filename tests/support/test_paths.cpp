/*
 * Resolves test directories from build-time macros, creates fresh per-process scratch directories,
 * and reads and writes files byte for byte with no newline translation.
 */
#include "tests/support/test_paths.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace lexova::testing {

std::filesystem::path SourceDir() { return LEXOVA_SOURCE_DIR; }
std::filesystem::path SharedDir() { return LEXOVA_SHARED_DIR; }
std::filesystem::path FixturesDir() { return LEXOVA_FIXTURES_DIR; }

std::filesystem::path ScratchDir(const std::string& name) {
    // The process id keeps test executables that run at once apart.
    auto dir = std::filesystem::path(LEXOVA_TEST_TMP_DIR) /
               (name + "-" + std::to_string(static_cast<long>(::getpid())));
    // Clearing first means a leftover directory from an earlier run with the same name and process
    // id starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads until end of stream; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has no parent path, so nothing is created for it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lexova::testing
