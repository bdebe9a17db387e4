#include "ui/display_text.h"

#include "ui_core/display_text.h"

namespace kestrow::ui {

QString display_text(std::string_view bytes) {
    return QString::fromStdString(ui_core::display_text(bytes));
}

}  // namespace kestrow::ui
