/*
 * Translates a request into the system dialog's structure and the chosen path back into UTF-8.
 */
#include "ui_win32/save_file_dialog.h"

#include <commdlg.h>

#include "platform/wide_text.h"

namespace kestrow::ui_win32 {

std::optional<std::string> choose_save_file(HWND owner, const ui_core::SaveFileRequest& request,
                                            DWORD& filter) {
    // "Text Files (*.Txt)\0*.Txt\0All Files (*.*)\0*.*\0\0"
    std::wstring filters;
    for (const ui_core::FileFilter& type : request.filters) {
        const std::wstring pattern = platform::widen(type.pattern);
        filters += platform::widen(type.name) + L" (" + pattern + L")" + L'\0' + pattern + L'\0';
    }
    // The list of pairs ends with an empty string, hence one more null.
    filters += L'\0';
    std::wstring file = platform::widen(request.file_name);
    // The dialog overwrites the proposed name with the full path, so the buffer is enlarged before
    // its address is taken.
    file.resize(32768, L'\0');
    const std::wstring extension = platform::widen(request.default_extension);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = filter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    // Returning here leaves the caller's filter unchanged.
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    filter = dialog.nFilterIndex;
    // Cuts the padding after the path's terminating null.
    file.resize(file.find(L'\0'));
    return platform::narrow(file);
}

}  // namespace kestrow::ui_win32
