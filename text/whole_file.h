// Reading a whole file into memory: the one way the dictionary's small
// files, the lexicons, the model and the settings are read, so that every
// reader tells the same failures apart and reads a large file in one go.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace lexova {

// How a whole-file read ended.
enum class WholeFileRead {
    Done,        // `bytes` holds the file (or its first `limit` bytes)
    CannotOpen,  // it could not be opened (missing, no permission, ...)
    ReadError,   // it was opened but a read failed (a directory, a disk error)
};

// Reads the file at `path` into `bytes`: its size is asked for first, so
// that a large file is read in one go into room made once; a file that grows
// meanwhile is read on. At most `limit` bytes are read, so that a caller
// that refuses a file over some size reads one byte more than it allows and
// tells a longer file by its size. On a failure `bytes` is empty and
// `systemError` holds the system's error number (see SystemMessage).
WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::string& bytes, int& systemError,
                            std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace lexova
