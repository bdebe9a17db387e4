/*
 * Takes the window thread's messages from the queue, in the main loop or while waiting for
 * workers, and passes them all through handle_message.
 */
#include "ui_win32/message_pump.h"

namespace kestrow::ui_win32 {

void handle_message(MSG& message) {
    HWND top = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (top != nullptr && IsDialogMessageW(top, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool handle_pending_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PM_REMOVE took the quit message, so it is posted again with its exit code.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        handle_message(message);
    }
    return true;
}

int run_message_loop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        handle_message(message);
    return static_cast<int>(message.wParam);
}

void MessageLoopPause::wait(const engine::WakePipe& wake, std::chrono::milliseconds timeout) {
    HANDLE event = wake.event();
    // MWMO_INPUTAVAILABLE also ends the wait for input already seen but still queued.
    MsgWaitForMultipleObjectsEx(1, &event, static_cast<DWORD>(timeout.count()), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    handle_pending_messages();
}

}  // namespace kestrow::ui_win32
