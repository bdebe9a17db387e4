// Ctrl-C, Ctrl-Break and the console window's closing as stop requests.
#include <windows.h>

#include "app/console/stop_signals.h"

namespace kestrow::console {
namespace {

StopRequest* g_stop = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            // Again: not handled here, so the system ends the program at once.
            return g_stop->request() == 1 ? TRUE : FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void install_stop_signals(StopRequest& stop) {
    g_stop = &stop;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace kestrow::console
