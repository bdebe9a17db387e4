// The window thread's handling of its messages: the program's message loop,
// the messages handled while a check runs, and the wait for the workers.
#pragma once

#include <windows.h>

#include "engine/worker_wake.h"

namespace kestrow::ui_win32 {

// Handles one message: keyboard navigation between the controls of the top
// window it is for (Tab, arrows), else translated and dispatched.
void handle_message(MSG& message);

// Handles every message waiting now. A quit message is left in the queue
// (posted again) for the program's message loop, and false returned.
bool handle_pending_messages();

// Runs the program's message loop until a quit message; its exit code.
int run_message_loop();

// The window thread waits for the workers while it handles its messages:
// in MsgWaitForMultipleObjectsEx on the workers' event and the message queue.
class MessageLoopPause final : public engine::Pause {
public:
    void wait(const engine::WakePipe& wake, std::chrono::milliseconds timeout) override;
};

}  // namespace kestrow::ui_win32
