/*
 * Sets the language of the program's texts, with Japanese for the unset case.
 */
#include "ui_win32/window_language.h"

#include "i18n/language.h"
#include "i18n/text.h"

namespace kestrow::ui_win32 {

void use_window_language() {
    i18n::use_language(i18n::user_language(i18n::Unset::Japanese));
}

}  // namespace kestrow::ui_win32
