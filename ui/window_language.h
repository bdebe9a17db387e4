// The language the window speaks.
#pragma once

#include <QCoreApplication>

namespace kestrow::ui {

// Puts the program's texts in the user's language (the window's own Japanese
// where no language is set), and Qt's own texts, its dialogs' buttons and
// file dialogs, in the same language where Qt has a translation for it.
void use_window_language(QCoreApplication& application);

}  // namespace kestrow::ui
