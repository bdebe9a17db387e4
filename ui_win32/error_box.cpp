#include "ui_win32/error_box.h"

#include "platform/wide_text.h"
#include "ui_core/error_text.h"

namespace kestrow::ui_win32 {

void SystemErrorBox::show_error(const std::string& text) {
    // Owned by the active window, which waits for it and is active again afterwards.
    MessageBoxW(GetActiveWindow(), platform::widen(text).c_str(), title_.c_str(),
                MB_OK | MB_ICONSTOP | MB_APPLMODAL | MB_SETFOREGROUND);
}

void show_error(ErrorBox& box, const std::exception_ptr& error) {
    try {
        box.show_error(ui_core::error_text(error));
    } catch (...) {
        // Not even the box could be shown: there is no memory left to tell it with.
    }
}

}  // namespace kestrow::ui_win32
