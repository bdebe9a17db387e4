/*
 * Selects the language of the program's texts first, then looks up Qt's own translation under the
 * language that resulted.
 */
#include "ui/window_language.h"

#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <string_view>

#include "i18n/language.h"
#include "i18n/text.h"

namespace kestrow::ui {

void use_window_language(QCoreApplication& application) {
    i18n::use_language(i18n::user_language(i18n::Unset::Japanese));
    const std::string_view language = i18n::language_in_use();
    if (language.empty()) return;  // Qt's own texts are English
    // Static because installTranslator() takes no ownership: the translator must live on after
    // this function returns.
    static QTranslator qt_texts;
    const QString name =
        QStringLiteral("qtbase_") + QString::fromUtf8(language.data(), language.size());
    if (qt_texts.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qt_texts);
}

}  // namespace kestrow::ui
