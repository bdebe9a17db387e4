/*
 * Carries each dialog request to a system dialog or helper, widening the text where a call here
 * needs it. The owner window goes to all of them but the message box, which gets only the title.
 */
#include "ui_win32/win32_form_dialogs.h"

#include <shellapi.h>

#include "platform/wide_text.h"
#include "ui_win32/folder_chooser.h"
#include "ui_win32/kw_abrt.h"
#include "ui_win32/message_box.h"
#include "ui_win32/save_file_dialog.h"

namespace kestrow::ui_win32 {

void Win32FormDialogs::show_message(const std::string& text) {
    show_plain_message(title_, platform::widen(text));
}

std::optional<std::string> Win32FormDialogs::choose_directory(const std::string& caption,
                                                              const std::string& start) {
    return choose_folder(owner_, caption, start);
}

std::optional<std::string> Win32FormDialogs::choose_save_file(
    const ui_core::SaveFileRequest& request) {
    const std::string dialog = request.filters.empty() ? std::string{} : request.filters[0].name;
    // An entry already there is left alone, so type 1 is only the starting value. The reference
    // points into the map: a type written through it is found by the next call. Requests without
    // filters share the empty name's entry.
    DWORD& filter = filter_chosen_.try_emplace(dialog, 1).first->second;
    return ui_win32::choose_save_file(owner_, request, filter);
}

void Win32FormDialogs::show_about(const std::string& version_line) {
    TfrmAbort frmAbort(version_line);
    frmAbort.show_modal(owner_);
}

void Win32FormDialogs::open_text_file(const std::string& path) {
    // Show command 5: the program's window in its current size and place.
    // Its result is not looked at: nothing is reported when it fails.
    ShellExecuteW(owner_, L"open", platform::widen(path).c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace kestrow::ui_win32
