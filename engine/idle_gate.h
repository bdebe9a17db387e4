// Calls a responsiveness hook at most once per interval.
#pragma once

#include <chrono>

#include "engine/archive_check.h"

namespace kestrow::engine {

inline constexpr std::chrono::milliseconds kIdleInterval{30};

class IdleGate {
public:
    explicit IdleGate(ProgressHook hook = {}, std::chrono::milliseconds interval = kIdleInterval);

    void set_hook(ProgressHook hook) { hook_ = std::move(hook); }

    // Calls the hook when at least the interval has passed since the last call
    // (the first call passes at once). Exceptions from the hook propagate.
    void poke();

private:
    ProgressHook hook_;
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace kestrow::engine
