/*
 * Derives the title from the path's text alone, without opening the file.
 */
#include "ui/app_title.h"

#include <QFileInfo>

namespace kestrow::ui {

QString application_title(const QString& executable_path) {
    QString name = QFileInfo(executable_path).fileName();
    const qsizetype period = name.indexOf(u'.');
    // A name such as ".exe" is cut to nothing.
    if (period >= 0) name.truncate(period);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace kestrow::ui
