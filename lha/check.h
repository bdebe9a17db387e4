// The archive check: a full integrity test of one LHA-family archive.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lha/progress_hook.h"

namespace kestrow::lha {

// What a check found: sound, or damaged with a short reason a user understands,
// naming the member where there is one (for example: CRC mismatch in "a.txt").
struct Verdict {
    bool sound = false;
    std::string reason;  // empty when sound
};

// `progress` is called every few hundred KiB of decoded data during one check;
// an exception it throws ends the check and reaches the caller.

// Checks the archive stored in the file at `path`, reading it through fixed
// buffers. Only a regular file (or a link to one) is opened: anything else is
// damaged without being opened, so that no device is touched. Running out of
// file handles says nothing about the archive: it throws std::system_error
// (EMFILE or ENFILE) instead of giving a verdict.
Verdict check_file(const char* path, const ProgressHook& progress = {});

// Checks an archive held in memory.
Verdict check_buffer(std::span<const std::uint8_t> archive, const ProgressHook& progress = {});

}  // namespace kestrow::lha
