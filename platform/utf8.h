// UTF-8 sequences in byte strings that need not be UTF-8 (paths as the file
// system gives them).
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrow::platform {

// The length of the valid UTF-8 sequence at the start of `rest` (not empty),
// or 0: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8_sequence(std::string_view rest);

// Whether all of `bytes` is valid UTF-8.
bool is_utf8(std::string_view bytes);

}  // namespace kestrow::platform
