// The box of the program's own messages ("終了しました" ...): modal to every
// window of the program, centred on the screen, captioned with the
// application title, without icon or sound, one OK that Enter and Esc both
// press, its text wrapped at half the screen's width.
#pragma once

#include <string>

namespace kestrow::ui_win32 {

void show_plain_message(const std::wstring& title, const std::wstring& text);

}  // namespace kestrow::ui_win32
