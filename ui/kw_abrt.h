// The about box: the program's name, its version line and three credit lines
// above an OK button. One instance lives from start-up to the end.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kestrow::ui {

class TfrmAbort : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbort(QWidget* parent = nullptr);

    // The line under the program's name.
    void set_version_text(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* BitBtn1;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
};

}  // namespace kestrow::ui
