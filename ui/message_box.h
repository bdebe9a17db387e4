// The program's own message box: modal to the whole program, centred on the
// screen, no icon and no sound, one "OK" button that Enter and Esc both press,
// its text wrapped at half the screen's width.
#pragma once

#include <QDialog>

class QLabel;

namespace kestrow::ui {

class MessageBox : public QDialog {
    Q_OBJECT
public:
    MessageBox(const QString& caption, const QString& text, QWidget* parent = nullptr);

    // Shows the box and returns when it is closed; the arrow cursor shows meanwhile.
    void run();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* text_;
};

}  // namespace kestrow::ui
