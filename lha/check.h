// The archive check: a full integrity test of one LHA-family archive.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kestrow::lha {

// What a check found: sound, or damaged with a short reason a user understands,
// naming the member where there is one (for example: CRC mismatch in "a.txt").
struct Verdict {
    bool sound = false;
    std::string reason;  // empty when sound
};

// Called every few hundred KiB of decoded data during one check, so that a
// caller can keep a window responsive. It cannot cancel the check.
using ProgressHook = std::function<void()>;

// Checks the archive stored in the file at `path`, reading it through fixed buffers.
Verdict check_file(const char* path, const ProgressHook& progress = {});

// Checks an archive held in memory.
Verdict check_buffer(std::span<const std::uint8_t> archive, const ProgressHook& progress = {});

}  // namespace kestrow::lha
