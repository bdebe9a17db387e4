// Text and path rules of the scan and the file check, as pure functions.
//
// Paths and masks are byte strings in the system's character set. In a
// two-byte character set (Shift-JIS) a lead byte is taken together with the
// byte after it, so a second byte such as 0x5C is never a separator, period or
// colon. Path style decides the separator: Windows `\` (with drive colons),
// POSIX `/`.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::engine {

using LeadByteTest = bool (*)(unsigned char byte);

// Shift-JIS / CP932: lead bytes 0x81-0x9F and 0xE0-0xFC.
bool shift_jis_lead_byte(unsigned char byte);
// UTF-8 and single-byte sets: every byte stands alone.
bool no_lead_byte(unsigned char byte);

enum class PathStyle { Windows, Posix };

struct TextRules {
    LeadByteTest lead_byte = no_lead_byte;
    PathStyle style = PathStyle::Posix;
};

char separator(PathStyle style);

// Bytes a-z become A-Z; every other byte, second bytes included, stays.
std::string upper_case(std::string_view text, const TextRules& rules);

// From the last period to the end, provided no separator (Windows: `\` or `:`;
// POSIX: `/`) stands after it; otherwise empty.
std::string extension(std::string_view text, const TextRules& rules);

// The mask filter: the upper-cased extension of the mask text.
std::string mask_filter(std::string_view mask, const TextRules& rules);

// ".*" admits every name; any other filter must equal the upper-cased
// extension of the name byte for byte (other wildcards are plain characters).
bool filter_admits(std::string_view filter, std::string_view name, const TextRules& rules);

// Whether the last character (a two-byte character counting as one) is the separator.
bool ends_with_separator(std::string_view text, const TextRules& rules);

// A folder as the scan lists it: the folder path ending in one separator, and
// the pattern handed to the file search (Windows: folder + "*.*"; POSIX: the folder).
// An empty folder text gives the root: `\` (current drive) or `/`.
struct SearchFolder {
    std::string folder;
    std::string pattern;
};
SearchFolder search_folder(std::string_view folder, const TextRules& rules);

// Whether full_path() needs the current folder to expand `path` (it is not
// absolute; on Windows also a path rooted on the current drive, or "C:name").
bool needs_current_folder(std::string_view path, const TextRules& rules);

// The full path of `path`: a relative path is resolved against `current_folder`
// (itself a full path), "." and ".." components are folded and repeated
// separators joined; nothing is checked on disk. A trailing separator is kept.
std::string full_path(std::string_view path, std::string_view current_folder,
                      const TextRules& rules);

// `path` as an absolute path naming the same file: joined to `current_folder`
// like full_path(), "." components and repeated separators dropped. Windows
// resolves ".." by the text, so it is folded there; a POSIX system follows a
// link before a "..", so there ".." is kept.
std::string absolute_path(std::string_view path, std::string_view current_folder,
                          const TextRules& rules);

}  // namespace kestrow::engine
