/*
 * Takes the wording from ui_core, converts it to Qt text and passes it to the caller's dialogs.
 */
#include "ui/error_handler.h"

#include "ui_core/error_text.h"

namespace kestrow::ui {

QString error_text(const std::exception_ptr& error) {
    return QString::fromStdString(ui_core::error_text(error));
}

void show_error(Dialogs& dialogs, const std::exception_ptr& error) {
    dialogs.show_error(error_text(error));
}

}  // namespace kestrow::ui
