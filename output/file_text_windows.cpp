/*
 * Converts through the code page of the kind; a nothing from in_code_page() reaches the caller.
 */
#include <windows.h>

#include "output/file_text.h"
#include "platform/code_page_text.h"

namespace kestrow::output {

std::optional<std::string> file_text(std::string_view text, TextFile kind) {
    return platform::in_code_page(text, kind == TextFile::List ? CP_ACP : CP_OEMCP);
}

}  // namespace kestrow::output
