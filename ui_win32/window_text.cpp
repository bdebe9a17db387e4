/*
 * Reads, writes and measures window text, converting between narrow and wide strings.
 */
#include "ui_win32/window_text.h"

#include "platform/wide_text.h"

namespace kestrow::ui_win32 {

std::string window_text(HWND window) {
    // The extra character is for the terminating null, which the resize cuts off again: "abc" gets
    // 4 characters, then 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::narrow(text);
}

void set_window_text(HWND window, const std::string& text) {
    SetWindowTextW(window, platform::widen(text).c_str());
}

SIZE text_extent(HWND window, const std::wstring& text) {
    SIZE size{};
    HDC dc = GetDC(window);
    // Text is measured in the font selected into the DC, so the window's own goes in first and the
    // previous one returns before the release.
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size;
}

}  // namespace kestrow::ui_win32
