// The delete commands made from NG paths: a batch file's line or a POSIX
// shell script's line, each taking the path literally.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::output {

enum class DeleteForm { Batch, ShellScript };

// A file name ending in ".sh" (any letter case) gets a shell script, any
// other a batch file.
DeleteForm delete_form_for(std::string_view file_name);

// Whether a quoted batch command can carry `path` literally: it must hold no
// double quotation mark, CR, LF or NUL.
bool batch_can_carry(std::string_view path);

// del "PATH" with every percent sign doubled, then CR LF.
std::string batch_command(std::string_view path);

// The first line of a script.
inline constexpr std::string_view kScriptHeader = "#!/bin/sh\n";

// rm -f -- 'PATH', every ' written as '\'', then LF: any name is taken literally.
std::string script_command(std::string_view path);

}  // namespace kestrow::output
