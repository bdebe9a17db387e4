// The dialogs a person answers: the program's message box, the error box and
// the platform's folder chooser and save-file dialog.
#pragma once

#include <QHash>

#include "ui/dialogs.h"

namespace kestrow::ui {

class QtDialogs : public Dialogs {
public:
    // `title` is the application title, the caption of every message box.
    explicit QtDialogs(QString title);

    void show_message(const QString& text) override;
    void show_error(const QString& text) override;
    std::optional<QString> choose_directory(QWidget* parent, const QString& caption,
                                            const QString& start) override;
    std::optional<QString> choose_save_file(QWidget* parent,
                                            const SaveFileRequest& request) override;

private:
    QString title_;
    QHash<QString, QString> chosen_filters_;  // by the filters offered: the one last chosen
};

}  // namespace kestrow::ui
