/*
 * Writes files through a temporary created beside the target. MakeUnderFreshName tries random
 * names until a creation callback succeeds or fails for a reason other than a taken name, and
 * TemporaryFile drives it with an exclusive open. The expected order is Create, Write,
 * SyncAndClose, then RenameTo. The destructor calls Discard, which removes the file while it is
 * still owned, so every early return cleans up. DescriptorBuffer is a std::streambuf that collects
 * output in a vector, hands it to write(2) and keeps the first errno, after which later output is
 * dropped.
 */
#include "text/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace lexova {

std::string SystemMessage(int error) {
    return std::strerror(error);
}

TemporaryFile::~TemporaryFile() {
    Discard();
}

std::filesystem::path MakeUnderFreshName(
    const std::filesystem::path& directory, const std::string& stem, const std::string& suffix,
    const std::function<int(const std::filesystem::path&)>& make, std::string& problem) {
    // 36 symbols not counting the terminating NUL, with six drawn per name, so each try picks
    // among 36^6 names.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937 random(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + ".";
        for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        name += suffix;
        const std::filesystem::path path =
            directory.empty() ? std::filesystem::path(name) : directory / name;
        const int error = make(path);
        if (error == 0) return path;
        // Only EEXIST, a name already taken, leads to another try; any other errno ends the search
        // at once.
        if (error != EEXIST) {
            problem = path.string() + ": cannot be created: " + SystemMessage(error);
            return {};
        }
    }
    problem =
        (directory / (stem + ".XXXXXX" + suffix)).string() + ": no free name after 100 attempts";
    return {};
}

bool TemporaryFile::Create(const std::filesystem::path& directory, const std::string& stem,
                           const std::string& suffix, std::string& problem) {
    // Reusing the object first closes the file it held and, when that file is still owned, removes
    // it.
    Discard();
    int fd = -1;
    const std::filesystem::path path = MakeUnderFreshName(
        directory, stem, suffix,
        [&fd](const std::filesystem::path& candidate) {
            // O_EXCL makes a taken name fail with EEXIST instead of opening it, and O_NOFOLLOW
            // refuses a link as the last component; the umask reduces the mode 0666.
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0666);
            return fd >= 0 ? 0 : errno;
        },
        problem);
    if (path.empty()) return false;
    fd_ = fd;
    path_ = path;
    owned_ = true;
    return true;
}

bool TemporaryFile::Write(std::string_view bytes, std::string& problem) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            problem = path_.string() + ": write failed: " + SystemMessage(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

bool TemporaryFile::SyncAndClose(std::string& problem) {
    if (fd_ < 0) return true;
    const bool synced = ::fsync(fd_) == 0;
    // errno is saved after each call because close may overwrite the value fsync left; when both
    // fail, the message names the fsync error.
    const int syncError = errno;
    const bool closed = ::close(fd_) == 0;
    const int closeError = errno;
    // The descriptor counts as closed even after a failed close, so nothing closes it twice.
    fd_ = -1;
    if (!synced || !closed) {
        problem =
            path_.string() + ": write failed: " + SystemMessage(synced ? closeError : syncError);
        return false;
    }
    return true;
}

bool TemporaryFile::RenameTo(const std::filesystem::path& target, std::string& problem) {
    if (fd_ >= 0) {
        const bool closed = ::close(fd_) == 0;
        const int closeError = errno;
        fd_ = -1;
        if (!closed) {
            problem = path_.string() + ": write failed: " + SystemMessage(closeError);
            return false;
        }
    }
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        problem = "cannot rename " + path_.string() + " to " + target.string() + ": " +
                  SystemMessage(errno);
        return false;
    }
    // Ownership is dropped only after a successful rename, so after a failure the destructor still
    // removes the temporary.
    owned_ = false;
    return true;
}

void TemporaryFile::Keep() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    owned_ = false;
}

void TemporaryFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (owned_) ::unlink(path_.c_str());
    owned_ = false;
}

DescriptorBuffer::DescriptorBuffer(int fd, std::size_t capacity) : fd_(fd), buffer_(capacity) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::~DescriptorBuffer() {
    Drain();
}

bool DescriptorBuffer::Drain() {
    const char* from = pbase();
    const char* to = pptr();
    // Once error_ is set, later drains write nothing and only reset the put area, which discards
    // its bytes.
    while (from < to && error_ == 0) {
        const ssize_t done = ::write(fd_, from, static_cast<std::size_t>(to - from));
        if (done < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            break;
        }
        from += done;
        written_ += static_cast<unsigned long long>(done);
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    // Called when the put area is full. The area is emptied first, then `c` goes to the front of
    // the fresh buffer; an eof argument only flushes.
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int DescriptorBuffer::sync() {
    return Drain() ? 0 : -1;
}

std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize count) {
    if (error_ != 0) return 0;
    std::streamsize done = 0;
    while (done < count) {
        const std::streamsize room = epptr() - pptr();
        if (room == 0) {
            if (!Drain()) return done;
            continue;
        }
        const std::streamsize part = std::min(room, count - done);
        std::memcpy(pptr(), data + done, static_cast<std::size_t>(part));
        pbump(static_cast<int>(part));
        done += part;
    }
    return done;
}

}  // namespace lexova
