// Paths for tests: the source tree, the shared folder, and fresh scratch
// directories under the build tree.
#pragma once

#include <filesystem>
#include <string>

namespace lexova::testing {

std::filesystem::path SourceDir();
std::filesystem::path SharedDir();
std::filesystem::path FixturesDir();
// A new empty directory named after `name` (removed first if it exists).
std::filesystem::path ScratchDir(const std::string& name);
// Reads a whole file as bytes.
std::string ReadFileBytes(const std::filesystem::path& path);
// Writes bytes to a file, creating its directory.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace lexova::testing
