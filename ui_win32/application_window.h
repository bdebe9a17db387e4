// The application's own window, as the window programs of the program's
// family have always had: it has no size and shows nothing, but it is the
// window the task bar and the task switcher show, with the application title
// and the program's icon, and it owns the main window, which therefore has no
// task bar button of its own. Activated (from the task bar), it passes the
// activation on to the main window or the box that window has open; asked to
// close, it asks the main window; minimised, it takes the main window with it.
#pragma once

#include <windows.h>

#include <string>

namespace kestrow::ui_win32 {

class ApplicationWindow {
public:
    // Made hidden, captioned `title`.
    explicit ApplicationWindow(const std::wstring& title);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND handle() const { return window_; }
    // The window it owns, which its activation and closing go to.
    void set_main_window(HWND main) { main_ = main; }
    // Shown on the task bar (at no size, without taking the activation).
    void show();
    // Minimised, with the windows it owns.
    void minimise();

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
    HWND main_ = nullptr;
};

}  // namespace kestrow::ui_win32
