// The application-wide error handler: an error that leaves an event handler is
// shown in the error box, and the program goes on.
#pragma once

#include <QString>
#include <exception>

#include "ui/dialogs.h"

namespace kestrow::ui {

// The text the error box shows (ui_core::error_text): the message followed by a period.
QString error_text(const std::exception_ptr& error);

// Shows the error in `dialogs`' error box.
void show_error(Dialogs& dialogs, const std::exception_ptr& error);

// Runs `handler`; an exception that leaves it is shown and goes no further.
template <class Handler>
void run_guarded(Dialogs& dialogs, Handler&& handler) {
    try {
        handler();
    } catch (...) {
        show_error(dialogs, std::current_exception());
    }
}

}  // namespace kestrow::ui
