// The character set of the text files the tool writes for other programs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrow::output {

enum class TextFile {
    List,   // a list text file
    Batch,  // a delete batch, read by the command processor
};

// `text` as a file of `kind` holds it. On POSIX systems the bytes as they are.
// On Windows, where the program holds texts in UTF-8: a list in the ANSI code
// page, as the system's other programs read text files, a batch in the
// console's (OEM) code page, in which the command processor reads it; nothing
// when the code page has no form of its own for some character (a look-alike
// or a '?' would name another file).
std::optional<std::string> file_text(std::string_view text, TextFile kind);

}  // namespace kestrow::output
