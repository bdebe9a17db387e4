// Windows: the program holds every text, paths included, in UTF-8; the
// system's wide functions take UTF-16. These convert between the two.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::platform {

// UTF-8 to UTF-16; a byte that is no part of a UTF-8 character becomes U+FFFD.
std::wstring widen(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string narrow(std::wstring_view wide);

// `path` as the wide file functions take it: the full path (relative to the
// current folder, "/" read as "\", "." and ".." folded), in the "\\?\" form
// when it is too long for the plain form, so that no length limit applies.
std::wstring win32_path(std::string_view path);

}  // namespace kestrow::platform
