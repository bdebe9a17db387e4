/*
 * Puts fixed words before the version constant; the caption reuses the about box's line, so the
 * two agree.
 */
#include "ui_core/version_text.h"

#include "version/version.h"

namespace kestrow::ui_core {

std::string main_window_caption() {
    return "Kestrow " + about_version_line();
}

std::string about_version_line() {
    return std::string("Version ") + kVersionShort;
}

}  // namespace kestrow::ui_core
