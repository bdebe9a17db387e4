// How the thread that records results waits for the workers that check
// archives: workers write to a wake-up pipe (on Windows: set an event), the
// recording thread waits for it in the way that suits it (poll or a wait
// function, or the window's event loop).
#pragma once

#include <chrono>

namespace kestrow::engine {

// A pipe that any thread may write a wake-up into; it stays readable until
// drained. On Windows a manual-reset event, set until drained.
class WakePipe {
public:
    WakePipe();  // throws std::system_error when no pipe can be made
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    void wake();   // from any thread
    void drain();  // by the waiting thread, once it has woken
#ifdef _WIN32
    void* event() const {
        return event_;
    }  // the event's HANDLE

private:
    void* event_ = nullptr;
#else
    int read_fd() const {
        return read_fd_;
    }

private:
    int read_fd_ = -1;
    int write_fd_ = -1;
#endif
};

class Pause {
public:
    virtual ~Pause() = default;
    // Returns once `wake` is readable or `timeout` has passed; returning
    // earlier does no harm.
    virtual void wait(const WakePipe& wake, std::chrono::milliseconds timeout) = 0;
};

// Waits in poll(2) (on Windows: WaitForSingleObject): for threads without an event loop.
class PollPause final : public Pause {
public:
    void wait(const WakePipe& wake, std::chrono::milliseconds timeout) override;
};

}  // namespace kestrow::engine
