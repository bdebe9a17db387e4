// Windows: texts in one of the system's code pages, for the files that other
// Windows programs read (list files in the ANSI code page, batch files in the
// console's).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrow::platform {

// `utf8` in `code_page` (CP_ACP, CP_OEMCP or a number), character for
// character; nothing when some character has no form of its own there, or
// `utf8` is not valid UTF-8. Never a default character ('?') or a look-alike.
std::optional<std::string> in_code_page(std::string_view utf8, unsigned code_page);

// The number of the ANSI and the OEM (console) code page.
unsigned ansi_code_page();
unsigned oem_code_page();

}  // namespace kestrow::platform
