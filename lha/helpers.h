// Threads that lend a hand with one check: the members of a large archive are
// checked on every thread that has nothing else to do (see shared_check.h).
#pragma once

#include <cstdint>
#include <memory>

namespace kestrow::lha {

// Work that several threads can do at once.
class SharedWork {
public:
    virtual ~SharedWork() = default;
    // Does parts of the work until it is finished; may run on several threads
    // at once, and be called after the work is finished (it then returns at once).
    virtual void help() = 0;
};

class Helpers {
public:
    // Archives smaller than this are checked by one thread: splitting the
    // check of a few members costs more than it gives.
    static constexpr std::uint64_t kSmallestShared = 4 << 20;

    virtual ~Helpers() = default;

    // Lets threads with nothing else to do call work->help(), until withdraw(work).
    virtual void offer(const std::shared_ptr<SharedWork>& work) = 0;
    virtual void withdraw(const SharedWork* work) = 0;

    // The smallest archive whose members are shared.
    virtual std::uint64_t smallest_shared() const { return kSmallestShared; }
};

}  // namespace kestrow::lha
