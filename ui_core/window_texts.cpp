/*
 * Each function looks its text up when called and keeps no copy; the button captions also pass the
 * context "button", the other texts none.
 */
#include "ui_core/window_texts.h"

#include "i18n/text.h"

namespace kestrow::ui_core {

using i18n::tr;
using i18n::trc;

std::string start_caption() {
    return trc("button", "Start");
}

std::string stop_caption() {
    return trc("button", "Stop");
}

std::string finished_message() {
    return tr("The check has finished");
}

std::string interrupted_message() {
    return tr("The check was stopped");
}

std::string chooser_caption() {
    return tr("Choose a Folder");
}

}  // namespace kestrow::ui_core
