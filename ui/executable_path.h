// The running program's own file.
#pragma once

#include <string>

namespace kestrow::ui {

// The path of the running program's real file, as bytes: the file itself, not
// the link or the bare name it was started by.
std::string own_executable_path();

}  // namespace kestrow::ui
