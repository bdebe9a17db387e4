/*
 * Turns a captured exception into text for display. error_text() gets the message from
 * message_of(), which rethrows the exception to sort it by type; output errors go on to
 * output_error_text(), where the fault picks a translated text. The closing period is added last.
 */
#include "ui_core/error_text.h"

#include <new>
#include <string_view>

#include "i18n/text.h"
#include "output/output_error.h"
#include "platform/escaped.h"

namespace kestrow::ui_core {
namespace {

using i18n::fill;
using i18n::tr;

// `text` with the path, as shown, in place of {path}.
std::string with_path(const std::string& text, const std::string& path) {
    return fill(text, {{"path", platform::escaped(path, platform::Escaping::Display)}});
}

std::string output_error_text(const output::OutputError& error) {
    switch (error.fault()) {
        case output::OutputFault::Create:
            return with_path(tr("Cannot create the file {path}"), error.path());
        case output::OutputFault::Write:
            return tr("Error writing to the stream");
        case output::OutputFault::LineBreakInLine:
            return with_path(
                tr("The line {path} holds a line break and cannot be written to a list file"),
                error.path());
        case output::OutputFault::UnsafeBatchPath:
            return with_path(tr("The path {path} holds \" or a line break and cannot be written "
                                "to a batch file. A name ending in .sh saves a shell script."),
                             error.path());
        case output::OutputFault::NotInCodePage:
            return with_path(tr("The path {path} holds characters the system's code page lacks "
                                "and cannot be written to a file"),
                             error.path());
    }
    // Reached only by a fault value that none of the cases names.
    return error.what();
}

std::string message_of(const std::exception_ptr& error) {
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const output::OutputError& e) {
        return output_error_text(e);
    } catch (const std::bad_alloc&) {
        // Has to precede the std::exception handler, which would also catch this type and show its
        // untranslated what().
        return tr("Out of memory");
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return tr("An unexpected error occurred");
    }
}

}  // namespace

std::string error_text(const std::exception_ptr& error) {
    std::string text = message_of(error);
    // The ideographic full stop counts as well, so a Japanese text gets no second mark. An empty
    // message becomes a lone period.
    if (!text.ends_with('.') && !text.ends_with("。")) text += '.';
    return text;
}

}  // namespace kestrow::ui_core
