// Writing files without harm to others: a temporary file is created
// exclusively under a fresh name beside its target (never through a link,
// never over an existing file), written, and renamed into place; until then
// it is removed on every way out. A stream buffer writes to such a file (or
// any descriptor) and keeps the system's reason of a failure.
#pragma once

#include <filesystem>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace lexova {

// The system's message for an errno value ("No space left on device").
std::string SystemMessage(int error);

// Makes something under a fresh name `directory`/`stem`.XXXXXX`suffix`
// (XXXXXX random): `make` is tried on one name after another until it makes
// it (returns 0) or fails otherwise than because the name is taken (returns
// an errno value other than EEXIST). Returns the path made, or an empty path
// with `problem` naming it and the system's reason.
std::filesystem::path MakeUnderFreshName(
    const std::filesystem::path& directory, const std::string& stem, const std::string& suffix,
    const std::function<int(const std::filesystem::path&)>& make, std::string& problem);

class TemporaryFile {
  public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Closes the file and removes it unless it was renamed into place or kept.
    ~TemporaryFile();

    // Creates `directory`/`stem`.XXXXXX`suffix` (XXXXXX random) for writing,
    // exclusively and without following a link, with the permissions a new
    // file gets. False with `problem` (the path and the system's reason).
    bool Create(const std::filesystem::path& directory, const std::string& stem,
                const std::string& suffix, std::string& problem);

    int descriptor() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // Writes all of `bytes`. False with `problem` on a failure.
    bool Write(std::string_view bytes, std::string& problem);
    // Flushes the file to the disk and closes it. False with `problem`.
    bool SyncAndClose(std::string& problem);
    // Closes the file (when open) and renames it to `target`, which it
    // replaces (a link there is replaced, not followed). False with `problem`;
    // the temporary is then still removed at the end.
    bool RenameTo(const std::filesystem::path& target, std::string& problem);
    // Closes the file and removes it now.
    void Discard();
    // Closes the file and leaves it where it is, under its temporary name.
    void Keep();

  private:
    int fd_ = -1;
    std::filesystem::path path_;
    bool owned_ = false;  // removed at the end
};

// A stream buffer that writes to a file descriptor it does not own. After a
// failed write the stream fails and `error()` holds the errno value.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd, std::size_t capacity = 1 << 16);
    ~DescriptorBuffer() override;

    int error() const { return error_; }
    // Bytes handed to the system so far.
    unsigned long long written() const { return written_; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;

  private:
    bool Drain();

    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
    unsigned long long written_ = 0;
};

}  // namespace lexova
