// The one seam through which every archive integrity test is made.
#pragma once

#include <functional>
#include <string>

namespace kestrow::engine {

// Called now and then during a long test, so that a caller can stay responsive.
using ProgressHook = std::function<void()>;

// The archive library's answer: only its low byte counts, non-zero meaning the
// archive is sound. `reason` says what was wrong when it is not.
struct ArchiveAnswer {
    int value = 0;
    std::string reason;
};

inline bool is_sound(const ArchiveAnswer& answer) {
    return (answer.value & 0xFF) != 0;
}

// Tests one archive, given its path exactly as recorded in the lists.
// A file that cannot be opened, read or verified gives an unsound answer; only
// errors of the program itself (std::bad_alloc, an exception from `progress`)
// are thrown. May be called from several threads at once.
class ArchiveTest {
public:
    virtual ~ArchiveTest() = default;
    virtual ArchiveAnswer test(const std::string& path, const ProgressHook& progress) = 0;
};

}  // namespace kestrow::engine
