// The list text file and the delete file (batch or shell script), written
// whole or not at all (see ReplacingFile).
#pragma once

#include <string>
#include <vector>

namespace kestrow::output {

// Each line's bytes as held, each followed by CR LF; an empty list gives an
// empty file. A line holding CR or LF is refused before anything is written.
// Throws OutputError.
void write_list_file(const std::string& file, const std::vector<std::string>& lines);

// One delete command per NG path, in order: a batch file, or a shell script
// when `file` ends in ".sh" (see delete_commands.h). A path the batch form
// cannot carry literally is refused before anything is written. Throws OutputError.
void write_delete_file(const std::string& file, const std::vector<std::string>& paths);

}  // namespace kestrow::output
