// The application-wide error handler: an error that leaves a handler is shown
// in the error box, and the program goes on.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace kestrow::ui_win32 {

class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    // `text` (UTF-8) in a box with the stop icon and one OK.
    virtual void show_error(const std::string& text) = 0;
};

// The system's message box, captioned with the application title.
class SystemErrorBox final : public ErrorBox {
public:
    explicit SystemErrorBox(std::wstring title) : title_(std::move(title)) {}
    void show_error(const std::string& text) override;

private:
    std::wstring title_;
};

// Shows `error` in `box` in the window's words (ui_core::error_text).
void show_error(ErrorBox& box, const std::exception_ptr& error);

// Runs `handler`; an exception that leaves it is shown and goes no further
// (no exception may cross a window procedure).
template <class Handler>
void run_guarded(ErrorBox& box, Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        show_error(box, std::current_exception());
    }
}

}  // namespace kestrow::ui_win32
