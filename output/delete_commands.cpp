/*
 * Builds the commands of a delete file as text. write_delete_file() picks the form from the file's
 * name; for a batch it must pass each path through batch_can_carry() before batch_command(), which
 * does no check of its own.
 */
#include "output/delete_commands.h"

namespace kestrow::output {

DeleteForm delete_form_for(std::string_view file_name) {
    // Shorter names cannot hold the suffix, and size() - 3 would wrap round.
    if (file_name.size() < 3) return DeleteForm::Batch;
    const std::string_view end = file_name.substr(file_name.size() - 3);
    const bool script =
        end[0] == '.' && (end[1] == 's' || end[1] == 'S') && (end[2] == 'h' || end[2] == 'H');
    return script ? DeleteForm::ShellScript : DeleteForm::Batch;
}

bool batch_can_carry(std::string_view path) {
    // The length 4 is given because the set holds a NUL, at which a plain literal would end.
    return path.find_first_of(std::string_view("\"\r\n\0", 4)) == std::string_view::npos;
}

std::string batch_command(std::string_view path) {
    std::string command = "del \"";
    for (const char c : path) {
        command += c;
        // The command processor expands percent signs even inside quotation marks: 50%.zip is
        // written as 50%%.zip.
        if (c == '%') command += '%';
    }
    return command + "\"\r\n";
}

std::string script_command(std::string_view path) {
    // The -- ends the options, so a path starting with a hyphen is still taken as a name.
    std::string command = "rm -f -- '";
    for (const char c : path) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so this closes them, adds an escaped
            // quote and opens them again.
            command += "'\\''";
        } else {
            command += c;
        }
    }
    return command + "'\n";
}

}  // namespace kestrow::output
