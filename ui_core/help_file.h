// Where Help > Contents finds the help text: beside the program's own file,
// under the program's name with the extension ".TXT".
#pragma once

#include <string>
#include <string_view>

#include "engine/text_rules.h"

namespace kestrow::ui_core {

// The executable's path with its extension replaced by ".TXT". The extension
// runs from the last period that no separator follows (Windows: backslash or
// colon; POSIX: slash), a two-byte character counting as one; a name without
// one gets ".TXT" appended. "C:\TOOLS\KESTROW.EXE" gives "C:\TOOLS\KESTROW.TXT".
std::string help_file_path(std::string_view executable_path, const engine::TextRules& rules);

}  // namespace kestrow::ui_core
