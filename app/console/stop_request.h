// A stop asked for from outside a running check: Ctrl-C or a termination
// request, told by a signal handler (POSIX) or a console control handler
// (Windows). Safe to call from such a handler.
#pragma once

#include <atomic>

namespace kestrow::console {

class StopRequest {
public:
    // Counts one more request; returns how many have been made, this one
    // included: the first stops the check, a later one ends the program at once.
    int request() noexcept { return requests_.fetch_add(1) + 1; }
    bool requested() const noexcept { return requests_.load() > 0; }

private:
    static_assert(std::atomic<int>::is_always_lock_free, "used from signal handlers");
    std::atomic<int> requests_{0};
};

}  // namespace kestrow::console
