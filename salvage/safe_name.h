// The names a member of a damaged, possibly hostile archive is written under.
//
// A stored name is bytes with '/' between folders. It becomes path
// components below the archive's salvage folder, and never anything else: no
// component is empty, "." or "..", none holds a separator, so no name
// reaches above that folder, and none is a drive or a device. Bytes the file
// system cannot hold are written as %XX (two upper-case hexadecimal digits),
// and '%' itself as %25, so that every written name reads back to the stored
// one; nothing is dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrow::salvage {

// The longest component written, in bytes (on Windows: in UTF-16 units),
// below the systems' limit of 255 so that a number (" (12)") still fits.
inline constexpr std::size_t kComponentKept = 240;

// The name a member without one is written as.
inline constexpr std::string_view kNoName = "%";

// `stored` as the folders and file name it is written under, the file name
// last; in the program's path form (Linux: the bytes as they are, but NUL;
// Windows: UTF-8, converted from the system's ANSI code page).
//
// Rules on every system: components are split at '/' and empty ones dropped
// (so a leading '/' makes nothing absolute); "." and ".." are written
// "%2E" and "%2E%2E"; a component longer than kComponentKept is cut there.
// A name with no component left is written as kNoName.
//
// Only '/' separates: a backslash is a character of the name, as the format
// gives no other separator and in Shift-JIS it is also the second byte of
// many characters (表 is 0x95 0x5C). On Windows, where it would separate, a
// backslash that is a character of its own is escaped.
//
// Windows only: every character is converted by the ANSI code page and kept
// only when it converts exactly; then < > : " \ | ? * and control
// characters, and dots and spaces at the end of a component, are escaped, as
// is the first letter of a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// COM and LPT with ¹ ² ³, CONIN$, CONOUT$; also with an extension).
std::vector<std::string> safe_components(std::string_view stored);

// The byte `c` as %XX.
std::string percent_escaped(unsigned char c);

}  // namespace kestrow::salvage
