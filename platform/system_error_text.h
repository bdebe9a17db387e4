// The system's own words for an error number.
#pragma once

#include <string>

namespace kestrow::platform {

// The text of `error`: an errno value on POSIX systems, a GetLastError()
// code on Windows; UTF-8 on Windows, the locale's character set elsewhere.
std::string system_error_text(int error);

}  // namespace kestrow::platform
