/*
 * Passes dialog requests from code that works in byte strings on to the Qt dialogs and turns the
 * answers back into bytes. Messages and captions are read as UTF-8, while chosen paths return
 * through path_bytes(). A cancelled chooser stays an empty optional all the way back.
 * set_about_box() has to come before show_about(), which dereferences the box.
 */
#include "ui/qt_form_dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QString>

#include "ui/dialogs.h"
#include "ui/file_name_bytes.h"
#include "ui/kw_abrt.h"
#include "ui/local_file_url.h"

namespace kestrow::ui {

void QtFormDialogs::show_message(const std::string& text) {
    dialogs_.show_message(QString::fromStdString(text));
}

std::optional<std::string> QtFormDialogs::choose_directory(const std::string& caption,
                                                           const std::string& start) {
    const std::optional<QString> chosen = dialogs_.choose_directory(
        parent_, QString::fromStdString(caption), qt_openable_folder(start));
    if (!chosen) return std::nullopt;
    // Without a trailing separator; the root keeps its own.
    return path_bytes(QDir::cleanPath(*chosen));
}

std::optional<std::string> QtFormDialogs::choose_save_file(
    const ui_core::SaveFileRequest& request) {
    // The file name is decoded as the file system's bytes, the extension as UTF-8 program text.
    SaveFileRequest qt_request{QFile::decodeName(request.file_name.c_str()),
                               {},
                               QString::fromStdString(request.default_extension)};
    for (const ui_core::FileFilter& filter : request.filters) {
        // Name "Text Files" and pattern "*.Txt" give "Text Files (*.Txt)"; the two-argument arg()
        // leaves a %1 inside the name alone.
        qt_request.filters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(filter.name),
                                                            QString::fromStdString(filter.pattern));
    }
    const std::optional<QString> chosen = dialogs_.choose_save_file(parent_, qt_request);
    if (!chosen) return std::nullopt;
    return path_bytes(*chosen);
}

void QtFormDialogs::show_about(const std::string& version_line) {
    about_box_->set_version_text(QString::fromStdString(version_line));
    about_box_->exec();
}

void QtFormDialogs::open_text_file(const std::string& path) {
    QDesktopServices::openUrl(local_file_url(path));
}

}  // namespace kestrow::ui
