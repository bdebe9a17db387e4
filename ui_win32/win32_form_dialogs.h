// The dialogs the main window's decisions open, as the system's dialogs: the
// message box, the folder chooser, the save-file dialog, the about box and the
// program for text files.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "ui_core/form_dialogs.h"

namespace kestrow::ui_win32 {

class Win32FormDialogs final : public ui_core::FormDialogs {
public:
    // `title`: the application title, the message boxes' caption.
    explicit Win32FormDialogs(std::wstring title) : title_(std::move(title)) {}

    // The window the dialogs belong to (and are modal to).
    void set_owner(HWND owner) { owner_ = owner; }

    void show_message(const std::string& text) override;
    std::optional<std::string> choose_directory(const std::string& caption,
                                                const std::string& start) override;
    std::optional<std::string> choose_save_file(const ui_core::SaveFileRequest& request) override;
    void show_about(const std::string& version_line) override;
    void open_text_file(const std::string& path) override;

private:
    std::wstring title_;
    HWND owner_ = nullptr;
    // Each save dialog (told by its first file type) remembers the type chosen last.
    std::map<std::string, DWORD> filter_chosen_;
};

}  // namespace kestrow::ui_win32
