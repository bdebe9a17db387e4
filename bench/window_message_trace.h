// What the window thread did while a check ran, recorded by hooks on that
// thread: every message it took from its queue (WH_GETMESSAGE, PM_REMOVE
// only) and every message sent to one of its windows (WH_CALLWNDPROC and
// WH_CALLWNDPROCRET), with the time and the thread's processor time. The
// time between two messages taken is a gap; the longest gaps are told with
// the message taken before and after and the sent messages inside.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace kestrow::bench {

using TraceClock = std::chrono::steady_clock;

// User + system seconds of the calling thread (wine counts them in steps of 10 ms).
double thread_processor_seconds();

class WindowMessageTrace {
public:
    // Records on the calling thread until the object is gone; one at a time.
    WindowMessageTrace();
    ~WindowMessageTrace();
    WindowMessageTrace(const WindowMessageTrace&) = delete;
    WindowMessageTrace& operator=(const WindowMessageTrace&) = delete;

    // Ends the recording: the time from the last message taken until now is
    // the last gap (the thread returns to its message loop then).
    void stop();

    struct Gap {
        TraceClock::time_point began;  // the message before it was taken
        TraceClock::time_point ended;  // the next message was taken (or the recording stopped)
        double ran_seconds;            // the thread's processor time in it
        std::size_t before;            // index into taken(): the message handled first in it
    };
    // Every gap, in order.
    std::vector<Gap> gaps() const;
    TraceClock::duration longest_gap() const;

    // The `count` longest gaps, each with the messages before and after and
    // the sent messages in it, summed per window and message.
    void print_longest(std::FILE* out, int count, TraceClock::time_point start) const;
    // Every sent message of the recording, summed per window and message, longest sum first.
    void print_sent_totals(std::FILE* out, std::size_t lines) const;

private:
    struct Taken {
        TraceClock::time_point at;
        double processor;
        HWND window;
        UINT message;
    };
    struct Sent {
        TraceClock::time_point began;
        TraceClock::time_point ended;
        HWND window;
        UINT message;
        int depth;  // sent messages around it
    };
    struct Open {
        TraceClock::time_point began;
        HWND window;
        UINT message;
    };

    static LRESULT CALLBACK on_taken(int code, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK on_send(int code, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK on_sent(int code, WPARAM wparam, LPARAM lparam);
    void print_sent(std::FILE* out, TraceClock::time_point from, TraceClock::time_point to,
                    std::size_t lines) const;

    std::vector<Taken> taken_;
    std::vector<Sent> sent_;
    std::vector<Open> open_;
    TraceClock::time_point stopped_{};
    double stopped_processor_ = 0;
    HHOOK hooks_[3]{};
    bool recording_ = true;
};

}  // namespace kestrow::bench
