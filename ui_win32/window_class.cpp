/*
 * Registers a window class for the running module unless the name is already known there.
 */
#include "ui_win32/window_class.h"

#include <stdexcept>
#include <string>

#include "platform/wide_text.h"

namespace kestrow::ui_win32 {

void register_window_class(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.hInstance = GetModuleHandleW(nullptr);
    // The query needs cbSize and hInstance set first. When the class is found, the call ends here,
    // so the procedure and background of the first registration stay in force.
    if (GetClassInfoExW(window_class.hInstance, name, &window_class)) return;
    window_class.lpfnWndProc = procedure;
    window_class.hIcon = LoadIconW(window_class.hInstance, L"MAINICON");
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    if (RegisterClassExW(&window_class) == 0) {
        throw std::runtime_error("cannot register the window class " + platform::narrow(name));
    }
}

}  // namespace kestrow::ui_win32
