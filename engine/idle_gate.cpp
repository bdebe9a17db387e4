#include "engine/idle_gate.h"

namespace kestrow::engine {

IdleGate::IdleGate(ProgressHook hook, std::chrono::milliseconds interval)
    : hook_(std::move(hook)), interval_(interval) {}

void IdleGate::poke() {
    if (!hook_) return;
    const auto now = std::chrono::steady_clock::now();
    if (last_ != std::chrono::steady_clock::time_point{} && now - last_ < interval_) return;
    hook_();
    // Measured from the end of the hook, so that work always gets its share of time.
    last_ = std::chrono::steady_clock::now();
}

}  // namespace kestrow::engine
