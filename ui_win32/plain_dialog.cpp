/*
 * Runs a modal dialog from a template built in memory, with helpers to size and centre it. The
 * template leaves place and size at zero, so the dialog's procedure sets them on opening.
 */
#include "ui_win32/plain_dialog.h"

#include <cwchar>
#include <vector>

namespace kestrow::ui_win32 {

INT_PTR run_plain_dialog(HWND owner, const wchar_t* caption, DLGPROC procedure, LPARAM data) {
    // DLGTEMPLATE, then no menu, the standard class and the caption.
    const std::size_t caption_words = std::wcslen(caption) + 1;
    // DWORD elements give the template its alignment, and start at zero. The added element makes
    // up for the division rounding down: a caption of two characters needs 18 + 10 = 28 bytes and
    // gets 8 DWORDs.
    std::vector<DWORD> memory(
        (sizeof(DLGTEMPLATE) + (2 + caption_words) * sizeof(WORD)) / sizeof(DWORD) + 1);
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(memory.data());
    dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    auto* words = reinterpret_cast<WORD*>(dialog + 1);
    words[0] = 0;  // no menu
    words[1] = 0;  // the dialog class
    std::wmemcpy(reinterpret_cast<wchar_t*>(words + 2), caption, caption_words);
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog, owner, procedure, data);
}

void centre_on_screen(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Adding the edges also works on a screen that does not start at 0: from 1920 to 3840, a width
    // of 400 gives 2680.
    SetWindowPos(window, nullptr, (screen.left + screen.right - width) / 2,
                 (screen.top + screen.bottom - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void set_client_size(HWND window, int width, int height) {
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                       GetMenu(window) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kestrow::ui_win32
