/*
 * Blocks the caller in a nested event loop that the pipe or a timer ends.
 */
#include "ui/event_loop_pause.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

namespace kestrow::ui {

void EventLoopPause::wait(const engine::WakePipe& wake, std::chrono::milliseconds timeout) {
    QEventLoop loop;
    QSocketNotifier readable(wake.read_fd(), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    // With loop as its context, a timeout still pending is dropped when loop is destroyed.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace kestrow::ui
