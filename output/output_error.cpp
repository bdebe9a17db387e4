/*
 * Turns an OutputFault, a path or list line, and an optional system error number into one
 * translated message for the console. The constructor builds it once for what() and keeps the
 * three parts for callers that word their own text. tr() looks up the fixed template first and
 * fill() then puts in the quoted text, so the lookup does not depend on the path.
 */
#include "output/output_error.h"

#include "i18n/text.h"
#include "platform/escaped.h"
#include "platform/system_error_text.h"

namespace kestrow::output {
namespace {

using i18n::fill;
using i18n::tr;

// `text` in single quotation marks with its control bytes as \xNN, so that a
// message stays on one line.
std::string quoted_for_message(const std::string& text) {
    // Built in steps: GCC 12 warns wrongly (-Wrestrict) of "'" + text + "'".
    std::string quoted = "'";
    quoted += platform::escaped(text, platform::Escaping::Controls);
    quoted += '\'';
    return quoted;
}

std::string message_for(OutputFault fault, const std::string& path, int error_number) {
    // Zero means that there is no system error to tell, so nothing is added, not even the colon.
    // Only Create and Write use the reason.
    const std::string reason =
        error_number != 0 ? ": " + platform::system_error_text(error_number) : std::string();
    switch (fault) {
        case OutputFault::Create:
            return fill(tr("cannot create {file}"), {{"file", quoted_for_message(path)}}) + reason;
        case OutputFault::Write:
            return fill(tr("error writing {file}"), {{"file", quoted_for_message(path)}}) + reason;
        case OutputFault::LineBreakInLine:
            // For this fault and the two below, `path` carries the refused line or path, not the
            // name of the file being written.
            return fill(tr("cannot save the line {line}: it holds a line break and would read "
                           "back as two lines"),
                        {{"line", quoted_for_message(path)}});
        case OutputFault::UnsafeBatchPath:
            return fill(tr("cannot write a delete command for {path}: a batch file cannot carry "
                           "a double quotation mark or a line break literally (a .sh script can)"),
                        {{"path", quoted_for_message(path)}});
        case OutputFault::NotInCodePage:
            return fill(tr("cannot save {path}: the system's code page, in which the file is "
                           "written, has no form for some of its characters (written otherwise, "
                           "it would name another file)"),
                        {{"path", quoted_for_message(path)}});
    }
    // Reached only for a value outside the enumerators; the switch has no default.
    return fill(tr("cannot write {file}"), {{"file", quoted_for_message(path)}});
}

}  // namespace

// The base class is initialised first, so message_for() reads `path` before it is moved into
// path_.
OutputError::OutputError(OutputFault fault, std::string path, int error_number)
    : std::runtime_error(message_for(fault, path, error_number)),
      fault_(fault),
      path_(std::move(path)),
      error_number_(error_number) {}

}  // namespace kestrow::output
