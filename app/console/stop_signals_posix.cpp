// SIGINT and SIGTERM as stop requests.
#include <csignal>

#include "app/console/stop_signals.h"

namespace kestrow::console {
namespace {

StopRequest* g_stop = nullptr;

void on_stop_signal(int signal_number) {
    if (g_stop->request() == 1) return;
    // Again: the signal's own effect, at once.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

void install_stop_signals(StopRequest& stop) {
    g_stop = &stop;
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // Reads and writes under way go on rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal_number : {SIGINT, SIGTERM}) {
        // A signal ignored from the start (a background job's SIGINT) stays ignored.
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace kestrow::console
