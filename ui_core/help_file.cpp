/*
 * Measures the extension by the caller's text rules and cuts that many bytes, period included;
 * without an extension nothing is cut.
 */
#include "ui_core/help_file.h"

namespace kestrow::ui_core {

std::string help_file_path(std::string_view executable_path, const engine::TextRules& rules) {
    const std::size_t extension_size = engine::extension(executable_path, rules).size();
    std::string path(executable_path.substr(0, executable_path.size() - extension_size));
    path += ".TXT";
    return path;
}

}  // namespace kestrow::ui_core
