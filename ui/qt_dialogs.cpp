#include "ui/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "ui/arrow_cursor.h"
#include "ui/message_box.h"

namespace kestrow::ui {

QtDialogs::QtDialogs(QString title) : title_(std::move(title)) {}

void QtDialogs::show_message(const QString& text) {
    MessageBox(title_, text).run();
}

void QtDialogs::show_error(const QString& text) {
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    const ArrowCursor arrow;
    box.exec();
}

std::optional<QString> QtDialogs::choose_directory(QWidget* parent, const QString& caption,
                                                   const QString& start) {
    // QFileDialog leaves the process's current folder alone, so relative paths
    // typed later still resolve against the folder the program started in.
    // Read-only: the chooser offers no folder creation (nor renaming or deleting).
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, caption, start, QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

std::optional<QString> QtDialogs::choose_save_file(QWidget* parent,
                                                   const SaveFileRequest& request) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    const QString filters_key = request.filters.join(QStringLiteral(";;"));
    if (const auto chosen = chosen_filters_.constFind(filters_key);
        chosen != chosen_filters_.cend()) {
        dialog.selectNameFilter(*chosen);
    }
    dialog.setDefaultSuffix(request.default_suffix);
    dialog.selectFile(request.file_name);
    const ArrowCursor arrow;  // also when opened during a check
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    chosen_filters_.insert(filters_key, dialog.selectedNameFilter());
    return dialog.selectedFiles().constFirst();
}

}  // namespace kestrow::ui
