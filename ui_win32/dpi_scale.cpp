#include "ui_win32/dpi_scale.h"

namespace kestrow::ui_win32 {

unsigned window_dpi(HWND window) {
    // GetDpiForWindow came with Windows 10; older systems have one dpi for all screens.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto get_dpi_for_window =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (get_dpi_for_window != nullptr) {
        if (const UINT dpi = get_dpi_for_window(window); dpi != 0) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

int vertical_scroll_bar_width(HWND window) {
    // GetSystemMetricsForDpi came with Windows 10 too; older systems have the system's metric.
    using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
    static const auto get_system_metrics_for_dpi =
        reinterpret_cast<GetSystemMetricsForDpiFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    if (get_system_metrics_for_dpi != nullptr)
        return get_system_metrics_for_dpi(SM_CXVSCROLL, window_dpi(window));
    return GetSystemMetrics(SM_CXVSCROLL);
}

}  // namespace kestrow::ui_win32
