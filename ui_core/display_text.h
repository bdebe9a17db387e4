// How a byte string (a path as the file system gives it) is shown on screen.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::ui_core {

// The bytes as UTF-8 text. A byte that is not part of a valid UTF-8 sequence,
// and a control byte, is shown as \xNN, so that names that differ only in such
// bytes still look different and line breaks stay visible.
std::string display_text(std::string_view bytes);

}  // namespace kestrow::ui_core
