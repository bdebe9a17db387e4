// The one seam through which every archive is checked.
#pragma once

#include <stdexcept>
#include <string>

#include "lha/helpers.h"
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
// (no permission, held locked, out of file handles, not a regular file, a
// failure of the check itself): no verdict, an error of the run. what() is the
// reason in the system's words, for example: Permission denied.
struct CheckTrouble : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Checks one archive, given its path exactly as recorded in the lists.
// An archive found damaged, or that cannot be read once open, gives an unsound
// answer; CheckTrouble is thrown when no verdict can be given, and errors of
// the program that end the run (std::bad_alloc, an exception from `progress`)
// propagate. May be called from several threads at once.
class ArchiveCheck {
public:
    virtual ~ArchiveCheck() = default;
    virtual ArchiveAnswer check(const std::string& path, const ProgressHook& progress) = 0;

    // The same check, with the members of a large archive spread over
    // `helpers` (threads with nothing else to do) for the same answer;
    // `progress` may then be called on their threads too, several at once.
    // By default the check above.
    virtual ArchiveAnswer check_shared(const std::string& path, const ProgressHook& progress,
                                       lha::Helpers& /*helpers*/) {
        return check(path, progress);
    }
};

}  // namespace kestrow::engine
