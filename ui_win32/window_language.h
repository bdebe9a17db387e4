// The language the window speaks.
#pragma once

namespace kestrow::ui_win32 {

// Puts the program's texts in the user's interface language: the window's own
// Japanese where it is Japanese, English (or another shipped language) elsewhere.
void use_window_language();

}  // namespace kestrow::ui_win32
