#include "text/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace lexova {

WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::string& bytes, int& systemError,
                            std::size_t limit) {
    bytes.clear();
    systemError = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        systemError = errno;
        return WholeFileRead::CannotOpen;
    }
    // Room for the size the file has and one byte more: a read that fills
    // it means the file grew, and it is read on. A file whose size is not
    // known (a pipe, a device) starts with a small block.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::is_regular_file(path, sizeError)
                                    ? std::filesystem::file_size(path, sizeError)
                                    : 0;
    const std::uintmax_t wanted = sizeError || size == 0 ? 4096 : size + 1;
    bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(wanted, limit)));
    std::size_t total = 0;
    bool failed = false;
    while (total < limit) {
        if (total == bytes.size()) bytes.resize(bytes.size() > limit / 2 ? limit : bytes.size() * 2);
        const std::size_t got = std::fread(bytes.data() + total, 1, bytes.size() - total, file);
        total += got;
        if (total < bytes.size()) {
            if (std::ferror(file)) {
                systemError = errno;
                failed = true;
            }
            break;
        }
    }
    std::fclose(file);
    if (failed) {
        bytes.clear();
        return WholeFileRead::ReadError;
    }
    bytes.resize(total);
    return WholeFileRead::Done;
}

}  // namespace lexova
