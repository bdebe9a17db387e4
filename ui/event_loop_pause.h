// The window's way of waiting for the workers that check archives: in an
// event loop of its own, so that the window stays responsive meanwhile.
#pragma once

#include "engine/worker_wake.h"

namespace kestrow::ui {

class EventLoopPause final : public engine::Pause {
public:
    // Handles the thread's events until `wake` turns readable or `timeout` passes.
    void wait(const engine::WakePipe& wake, std::chrono::milliseconds timeout) override;
};

}  // namespace kestrow::ui
