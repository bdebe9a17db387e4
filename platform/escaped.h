// How bytes that may hold anything (a path as the file system gives it, a
// name from an archive) are written where a person reads them.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::platform {

enum class Escaping {
    // For a message on one line: control bytes and DEL as \xNN; every other
    // byte kept, so that a name in a local encoding reaches its reader as it is.
    Controls,
    // For the window: bytes that are not part of a valid UTF-8 sequence, and
    // control bytes, as \xNN, so that names differing only in such bytes still
    // look different.
    Display,
    // For a result line that scripts read, as `sha256sum -c` writes it: bytes
    // kept, but a text holding a line break is written with a leading
    // backslash and its backslashes, LFs and CRs as \\, \n and \r.
    ResultLine,
};

// `bytes` written as `mode` says; the hexadecimal digits of \xNN in lower case.
std::string escaped(std::string_view bytes, Escaping mode);

// Whether `bytes` hold an LF or a CR: only such a text is changed by
// Escaping::ResultLine.
bool has_line_break(std::string_view bytes);

}  // namespace kestrow::platform
