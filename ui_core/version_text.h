// Where the windows show the program's version.
#pragma once

#include <string>

namespace kestrow::ui_core {

// The main window's caption: "Kestrow Version 1.00".
std::string main_window_caption();

// The about box's version line (lblVersion): "Version 1.00".
std::string about_version_line();

}  // namespace kestrow::ui_core
