// An archive read from an open file through one fixed buffer.
#pragma once

#include "lha/archive_file.h"
#include "lha/byte_source.h"
#include "lha/reused_memory.h"

namespace kestrow::lha {

class FileSource final : public ByteSource {
public:
    // Large reads keep stored data fast; the buffer is the only memory taken,
    // no larger than the file (most archives are small, and a fresh page
    // costs more than reading into it), and the thread keeps it for its next
    // archive.
    static constexpr std::size_t kBufferSize = 256 * 1024;
    // The first read after a seek away from the bytes held reads no more
    // than this (or than the bytes asked for): a walk over the headers of a
    // large archive seeks past each member's data and reads a header there,
    // and a full buffer each time would read the archive once more.
    static constexpr std::size_t kReadAfterSeek = 4096;

    // Reads from `file` (open; not owned).
    explicit FileSource(ArchiveFile& file);

    // Moves to `offset` for the bytes up to `end`: reads then stop at `end`
    // unless bytes past it are asked for. A thread that checks one member of
    // a large archive reads that member's data and not the next member's,
    // which another thread reads.
    void seek_stretch(std::uint64_t offset, std::uint64_t end);

private:
    void fill(std::size_t n) override;
    void restart_at(std::uint64_t offset) override;

    ArchiveFile& file_;
    std::size_t buffer_size_;
    ReusedMemory buffer_;
    std::uint64_t next_read_ = 0;      // file offset of the byte after end_
    bool sought_ = false;              // no read since restart_at()
    std::uint64_t stop_ = UINT64_MAX;  // reads stop here unless asked for more
};

}  // namespace kestrow::lha
