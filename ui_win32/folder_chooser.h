// The system's modal folder chooser.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kestrow::ui_win32 {

// A folder chooser captioned `caption` (UTF-8), opening at the folder `start`,
// without a way to make a new folder; the chosen folder (UTF-8, without a
// trailing backslash but for a drive's root), or nothing on cancel.
std::optional<std::string> choose_folder(HWND owner, const std::string& caption,
                                         const std::string& start);

}  // namespace kestrow::ui_win32
