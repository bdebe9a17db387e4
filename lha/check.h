// The archive check: a full integrity test of one LHA-family archive.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lha/helpers.h"
#include "lha/progress_hook.h"

namespace kestrow::lha {

// What a check found: sound; damaged, with a short reason a user understands,
// naming the member where there is one (for example: CRC mismatch in "a.txt");
// or unopened: the file could not be looked at for a reason that says nothing
// about its content (no permission, held locked, out of file handles, not a
// regular file), with the system's words for it (for example: Permission
// denied). An unopened file is neither sound nor damaged.
struct Verdict {
    enum class Kind { sound, damaged, unopened };
    Kind kind = Kind::damaged;
    std::string reason;  // empty when sound

    bool sound() const { return kind == Kind::sound; }
};

// `progress` is called every few hundred KiB of decoded data during one check;
// an exception it throws ends the check and reaches the caller.

// Checks the archive stored in the file at `path`, reading it through fixed
// buffers. Only a regular file (or a link to one) is opened: anything else is
// unopened without being opened, so that no device is touched. A read error
// once the file is open (a failing disk) is damage. With `helpers`, the
// members of an archive of at least helpers->smallest_shared() bytes are
// checked on the helpers' threads too, for the same verdict (shared_check.h);
// `progress` is then called on those threads as well, several at once.
Verdict check_file(const char* path, const ProgressHook& progress = {}, Helpers* helpers = nullptr);

// Checks an archive held in memory.
Verdict check_buffer(std::span<const std::uint8_t> archive, const ProgressHook& progress = {});

}  // namespace kestrow::lha
