// Every dialog the window opens goes through this seam, so that tests can
// answer them without a person.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace kestrow::ui {

// What a save-file dialog offers. It never asks before overwriting.
struct SaveFileRequest {
    QString file_name;       // the name offered (a full path opens in its folder)
    QStringList filters;     // "Text Files (*.Txt)", ...
    QString default_suffix;  // added to a name typed without one; empty: none
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The program's own message ("終了しました" ...): one OK, modal to the whole program.
    virtual void show_message(const QString& text) = 0;

    // An error that left a handler: stop icon, one OK.
    virtual void show_error(const QString& text) = 0;

    // A modal folder chooser opening at `start`; the chosen folder, or nothing on cancel.
    virtual std::optional<QString> choose_directory(QWidget* parent, const QString& caption,
                                                    const QString& start) = 0;

    // A modal save-file dialog; the full path of the chosen file, or nothing on cancel.
    virtual std::optional<QString> choose_save_file(QWidget* parent,
                                                    const SaveFileRequest& request) = 0;
};

}  // namespace kestrow::ui
