/*
 * Carries wake-ups over a Win32 event that wake() sets, PollPause::wait() waits on and drain()
 * clears.
 */
#include <windows.h>

#include <system_error>

#include "engine/worker_wake.h"

namespace kestrow::engine {

WakePipe::WakePipe() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (event_ == nullptr) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "cannot make an event");
    }
}

WakePipe::~WakePipe() {
    CloseHandle(event_);
}

void WakePipe::wake() {
    // Repeated wakes before a drain() merge into one.
    SetEvent(event_);
}

void WakePipe::drain() {
    ResetEvent(event_);
}

void PollPause::wait(const WakePipe& wake, std::chrono::milliseconds timeout) {
    // A wait leaves the event set, so until drain() further waits return at once.
    WaitForSingleObject(wake.event(), static_cast<DWORD>(timeout.count()));
}

}  // namespace kestrow::engine
