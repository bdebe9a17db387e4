/*
 * Escapes the bytes before decoding, so fromStdString meets only valid UTF-8.
 */
#include "ui/display_text.h"

#include "platform/escaped.h"

namespace kestrow::ui {

QString display_text(std::string_view bytes) {
    return QString::fromStdString(platform::escaped(bytes, platform::Escaping::Display));
}

}  // namespace kestrow::ui
