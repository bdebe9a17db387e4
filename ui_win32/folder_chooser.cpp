/*
 * Runs the shell's folder browser modally and turns the picked item into a UTF-8 path; the caption
 * and start folder reach on_chooser_event through the browser's data pointer.
 */
#include "ui_win32/folder_chooser.h"

#include <shlobj.h>

#include "platform/wide_text.h"

namespace kestrow::ui_win32 {
namespace {

struct ChooserStart {
    std::wstring caption;
    std::wstring folder;
};

int CALLBACK on_chooser_event(HWND chooser, UINT event, LPARAM /*lparam*/, LPARAM data) {
    if (event == BFFM_INITIALIZED) {
        const auto& start = *reinterpret_cast<const ChooserStart*>(data);
        SetWindowTextW(chooser, start.caption.c_str());
        if (!start.folder.empty()) {
            // With TRUE the message takes a path string; with FALSE it would take an item ID list.
            SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE,
                         reinterpret_cast<LPARAM>(start.folder.c_str()));
        }
    }
    return 0;
}

}  // namespace

std::optional<std::string> choose_folder(HWND owner, const std::string& caption,
                                         const std::string& start) {
    // on_chooser_event reads this through a pointer, so it must live until SHBrowseForFolderW
    // returns.
    const ChooserStart chooser_start{platform::widen(caption), platform::widen(start)};
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    info.lpfn = &on_chooser_event;
    info.lParam = reinterpret_cast<LPARAM>(&chooser_start);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr) return std::nullopt;
    std::wstring path(32768, L'\0');
    const bool named = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()),
                                             GPFIDL_DEFAULT) != FALSE;
    CoTaskMemFree(chosen);
    if (!named) return std::nullopt;  // not a folder of the file system
    // The buffer is longer than the path: cut it at the terminator.
    path.resize(path.find(L'\0'));
    // "C:\Data\" loses its backslash; "C:\", three characters long, keeps it, since "C:" alone
    // means the drive's current directory.
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return platform::narrow(path);
}

}  // namespace kestrow::ui_win32
