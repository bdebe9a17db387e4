#include "output/list_files.h"

#include <algorithm>

#include "output/delete_commands.h"
#include "output/file_text.h"
#include "output/output_error.h"
#include "output/replacing_file.h"

namespace kestrow::output {
namespace {

bool holds_line_break(const std::string& line) {
    return line.find_first_of("\r\n") != std::string::npos;
}

// Refuses the first line `carries` says no to.
template <class Test>
void refuse_unless_all(const std::vector<std::string>& lines, Test carries, OutputFault fault) {
    const auto unsafe = std::find_if_not(lines.begin(), lines.end(), carries);
    if (unsafe != lines.end()) throw OutputError(fault, *unsafe);
}

// Writes the text `make` makes of each of `lines` to `file`, in the character
// set of `kind`. A line that set cannot carry is refused before anything is
// written: every text is made once to look, and again to write, so that no
// copy of a long list is held.
template <class Make>
void write_texts(const std::string& file, const std::vector<std::string>& lines, Make make,
                 TextFile kind) {
    for (const std::string& line : lines) {
        if (!file_text(make(line), kind)) throw OutputError(OutputFault::NotInCodePage, line);
    }
    ReplacingFile out(file);
    for (const std::string& line : lines)
        out.write(*file_text(make(line), kind));
    out.commit();
}

}  // namespace

void write_list_file(const std::string& file, const std::vector<std::string>& lines) {
    refuse_unless_all(
        lines, [](const std::string& line) { return !holds_line_break(line); },
        OutputFault::LineBreakInLine);
    write_texts(
        file, lines, [](const std::string& line) { return line + "\r\n"; }, TextFile::List);
}

void write_delete_file(const std::string& file, const std::vector<std::string>& paths) {
    if (delete_form_for(file) == DeleteForm::ShellScript) {
        ReplacingFile out(file);
        out.write(kScriptHeader);
        for (const std::string& path : paths)
            out.write(script_command(path));
        out.commit();
        return;
    }
    refuse_unless_all(paths, batch_can_carry, OutputFault::UnsafeBatchPath);
    write_texts(file, paths, batch_command, TextFile::Batch);
}

}  // namespace kestrow::output
