// An archive file opened for reading: the one place where the archive check
// meets the operating system (archive_file_posix.cpp, archive_file_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrow::lha {

class ArchiveFile {
public:
    // Opens the file at `path` for reading. Only a regular file (or a link to
    // one) is opened: its type is looked at first, so that no device is
    // touched. Other programs may go on reading and writing the file.
    explicit ArchiveFile(const char* path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Why the file could not be opened, in the system's words (for example:
    // Permission denied, or a sharing violation), or "is a folder", "not a
    // regular file", "replaced while being opened"; empty when it is open.
    const std::string& open_failure() const { return open_failure_; }
    bool is_open() const { return open_failure_.empty(); }

    std::uint64_t size() const { return size_; }

    // Reads up to `count` bytes at `offset` into `into`: the number read, 0 at
    // the end of the file, -1 when reading failed (read_failure() tells why).
    std::ptrdiff_t read_at(std::uint64_t offset, std::uint8_t* into, std::size_t count);

    // Why the last read failed, in the system's words.
    const std::string& read_failure() const { return read_failure_; }

    // Whether a read failed because another program holds part of the file
    // locked: that says nothing about the archive.
    bool read_blocked() const { return read_blocked_; }

private:
    std::intptr_t file_ = -1;  // the descriptor (Windows: HANDLE) while open
    std::uint64_t size_ = 0;
    std::string open_failure_;
    std::string read_failure_;
    bool read_blocked_ = false;
};

}  // namespace kestrow::lha
