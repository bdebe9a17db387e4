// A window's text (caption, edit contents) in UTF-8, as the program holds text.
#pragma once

#include <windows.h>

#include <string>

namespace kestrow::ui_win32 {

std::string window_text(HWND window);
void set_window_text(HWND window, const std::string& text);

// The size `text` takes in `window`'s font.
SIZE text_extent(HWND window, const std::wstring& text);

}  // namespace kestrow::ui_win32
