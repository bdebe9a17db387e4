// Every dialog the window opens goes through this seam, so that tests can
// answer them without a person.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace kestrow::ui {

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
};

}  // namespace kestrow::ui
