// How a byte string (a path as the file system gives it) is shown in Qt's widgets.
#pragma once

#include <QString>
#include <string_view>

namespace kestrow::ui {

// platform::escaped(bytes, Escaping::Display) as Qt text: valid UTF-8
// decoded, every other byte and every control byte shown as \xNN.
QString display_text(std::string_view bytes);

}  // namespace kestrow::ui
