// A push button that Enter presses while it has the focus, as Space does: in
// a main window Qt leaves Enter to dialogs' default buttons.
#pragma once

#include <QPushButton>

namespace kestrow::ui {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kestrow::ui
