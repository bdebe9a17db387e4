// The running program's own file, and the application title made from it.
#pragma once

#include <string>

namespace kestrow::ui_win32 {

// The full path of the program's file, UTF-8.
std::string executable_path();

// The application title: the program's file name without folder, cut at its
// first period, every letter after the first in lower case: "KESTROW.EXE"
// gives "Kestrow".
std::wstring application_title(const std::wstring& executable_path);

}  // namespace kestrow::ui_win32
