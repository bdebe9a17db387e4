/*
 * Copies the bytes unchanged for either kind, so no text is refused.
 */
#include "output/file_text.h"

namespace kestrow::output {

std::optional<std::string> file_text(std::string_view text, TextFile) {
    return std::string(text);
}

}  // namespace kestrow::output
