/*
 * Shows a message in a dialog whose controls are made at run time, and returns once it is closed.
 * show_plain_message makes the font, disables the thread's enabled windows and runs the dialog;
 * WM_INITDIALOG passes the Message to create_controls, which measures the text and builds the box
 * around it. The Message can live on the caller's stack because the dialog call returns only after
 * the box has ended.
 */
#include "ui_win32/message_box.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "i18n/text.h"
#include "platform/wide_text.h"
#include "ui_win32/dpi_scale.h"
#include "ui_win32/plain_dialog.h"

namespace kestrow::ui_win32 {
namespace {

// The text is borrowed from the caller. The font belongs to show_plain_message, which deletes it
// only after the dialog has closed, as both controls draw with it.
struct Message {
    const std::wstring* text;
    HFONT font = nullptr;
};

// Windows already disabled are left out, so that enabling the collected ones later does not enable
// them too. TRUE keeps the enumeration going.
BOOL CALLBACK collect_enabled(HWND window, LPARAM windows) {
    if (IsWindowEnabled(window)) reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

// The message's text and OK, the text wrapped at half the screen's width.
void create_controls(HWND box, const Message& message) {
    const DpiScale s(window_dpi(box));
    const int margin = s(12);
    const int button_width = s(75);
    const int button_height = s(25);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int wrap = (monitor.rcMonitor.right - monitor.rcMonitor.left) / 2;

    // DT_CALCRECT draws nothing; it changes the rectangle to the size the text needs, starting
    // from the wrap width. The font has to be selected first, or the measure would be for another
    // one.
    RECT text_rect{0, 0, wrap, 0};
    HDC dc = GetDC(box);
    HGDIOBJ previous = SelectObject(dc, message.font);
    DrawTextW(dc, message.text->c_str(), static_cast<int>(message.text->size()), &text_rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(box, dc);

    // The three margins lie above the text, between text and button, and below the button. With a
    // margin of 12, a 75 x 25 button and a 200 x 15 text, the client area is 224 x 76 and the
    // button's top is at 39.
    const int width = std::max<int>(text_rect.right, button_width) + 2 * margin;
    const int height = text_rect.bottom + button_height + 3 * margin;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND text = CreateWindowExW(0, WC_STATICW, message.text->c_str(),
                                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, margin, margin,
                                text_rect.right, text_rect.bottom, box, nullptr, instance, nullptr);
    HWND ok =
        CreateWindowExW(0, WC_BUTTONW, platform::widen(i18n::trc("button", "OK")).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                        (width - button_width) / 2, height - margin - button_height, button_width,
                        button_height, box, reinterpret_cast<HMENU>(IDOK), instance, nullptr);
    for (HWND control : {text, ok})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(message.font), FALSE);
    // The size comes first, since centring reads the window's frame.
    set_client_size(box, width, height);
    centre_on_screen(box);
    SetFocus(ok);
    SetForegroundWindow(box);
}

INT_PTR CALLBACK message_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            create_controls(box, *reinterpret_cast<const Message*>(lparam));
            return FALSE;  // the focus is set
        case WM_COMMAND:
            // OK, Enter (IDOK), Esc and the close box (IDCANCEL).
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(box, IDOK);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void show_plain_message(const std::wstring& title, const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    Message message{&text, CreateFontIndirectW(&metrics.lfMessageFont)};
    // Modal to the whole program: every window of this thread waits for it,
    // and the one that was active is active again once it is closed.
    HWND active = GetActiveWindow();
    std::vector<HWND> windows;
    // Collected before the dialog exists, so the box itself is not among the windows disabled.
    EnumThreadWindows(GetCurrentThreadId(), &collect_enabled, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows)
        EnableWindow(window, FALSE);
    run_plain_dialog(nullptr, title.c_str(), &message_procedure,
                     reinterpret_cast<LPARAM>(&message));
    for (HWND window : windows)
        EnableWindow(window, TRUE);
    if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
    DeleteObject(message.font);
}

}  // namespace kestrow::ui_win32
