// The system's modal save-file dialog.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui_core/form_dialogs.h"

namespace kestrow::ui_win32 {

// Offers `request`'s name, file types and default extension, starting with the
// type `filter` (1 for the first), which then holds the type chosen. It never
// asks before replacing a file and leaves the current folder as it was. The
// chosen file's full path (UTF-8), or nothing on cancel.
std::optional<std::string> choose_save_file(HWND owner, const ui_core::SaveFileRequest& request,
                                            DWORD& filter);

}  // namespace kestrow::ui_win32
