#include "ui_win32/application_window.h"

#include <stdexcept>

#include "ui_win32/window_class.h"

namespace kestrow::ui_win32 {
namespace {

constexpr wchar_t kClassName[] = L"TApplication";
// Posted when activated: the window to pass the activation to is activated
// once this activation is over.
constexpr UINT kPassActivation = WM_APP + 1;

}  // namespace

ApplicationWindow::ApplicationWindow(const std::wstring& title) {
    register_window_class(kClassName, &window_procedure);
    // A caption and a system menu with Minimise, so that the task bar offers
    // them; at the centre of the screen, of no size.
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 2;
    CreateWindowExW(0, kClassName, title.c_str(),
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, left,
                    top, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) throw std::runtime_error("cannot make the application window");
}

ApplicationWindow::~ApplicationWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

void ApplicationWindow::show() {
    if (!IsWindowVisible(window_))
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void ApplicationWindow::minimise() {
    ShowWindow(window_, SW_MINIMIZE);
}

LRESULT CALLBACK ApplicationWindow::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                     LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* made = static_cast<ApplicationWindow*>(
            reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        made->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    auto* application =
        reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (application == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return application->handle(message, wparam, lparam);
}

LRESULT ApplicationWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    HWND window = window_;
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0)
                PostMessageW(window_, kPassActivation, 0, 0);
            return 0;
        case kPassActivation:
            // To the main window, or to the box it has open (which leaves it disabled).
            if (main_ != nullptr && GetActiveWindow() == window_) {
                HWND target = GetLastActivePopup(main_);
                if (!IsWindowEnabled(target) || !IsWindowVisible(target)) target = main_;
                SetActiveWindow(target);
            }
            return 0;
        case WM_CLOSE:
            if (main_ != nullptr) PostMessageW(main_, WM_CLOSE, 0, 0);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace kestrow::ui_win32
