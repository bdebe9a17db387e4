// The one seam through which every archive is checked.
#pragma once

#include <stdexcept>
#include <string>

#include "lha/progress_hook.h"

namespace kestrow::engine {

using lha::ProgressHook;

// The archive library's answer: only its low byte counts, non-zero meaning the
// archive is sound. `reason` says what was wrong when it is not.
struct ArchiveAnswer {
    int value = 0;
    std::string reason;
};

inline bool is_sound(const ArchiveAnswer& answer) {
    return (answer.value & 0xFF) != 0;
}

// The archive could not be looked at for a reason that says nothing about it
// (the process ran out of file handles): no verdict, an error of the run.
struct CheckTrouble : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Checks one archive, given its path exactly as recorded in the lists.
// A file that cannot be opened, read or verified gives an unsound answer;
// CheckTrouble is thrown when no verdict can be given, and errors of the
// program itself (std::bad_alloc, an exception from `progress`) propagate.
// May be called from several threads at once.
class ArchiveCheck {
public:
    virtual ~ArchiveCheck() = default;
    virtual ArchiveAnswer check(const std::string& path, const ProgressHook& progress) = 0;
};

}  // namespace kestrow::engine
