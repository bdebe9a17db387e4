/*
 * Qt delivers events through notify, so one catch there covers what their handlers throw.
 */
#include "ui/application.h"

#include "ui/error_handler.h"

namespace kestrow::ui {

Application::Application(int& argc, char** argv, Dialogs& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        show_error(dialogs_, std::current_exception());
        // The sender sees the event as not handled.
        return false;
    }
}

}  // namespace kestrow::ui
