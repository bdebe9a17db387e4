// What the error box says about an error that left a handler.
#pragma once

#include <exception>
#include <string>

namespace kestrow::ui_core {

// The error's message in the window's words (UTF-8), followed by a period.
std::string error_text(const std::exception_ptr& error);

}  // namespace kestrow::ui_core
