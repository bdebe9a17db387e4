// The text rules of the machine the program runs on.
#pragma once

#include <string_view>

#include "engine/text_rules.h"

namespace kestrow::engine {

// Whether a character set name (as nl_langinfo(CODESET) gives it) is Shift-JIS or CP932.
bool is_shift_jis_codeset(std::string_view codeset);

// The host's path style, and the lead-byte rule of its paths: on POSIX
// systems that of the locale's character set (LC_CTYPE as currently set by
// the program); on Windows, where paths are held in UTF-8, none.
TextRules host_text_rules();

}  // namespace kestrow::engine
