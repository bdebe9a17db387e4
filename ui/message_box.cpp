#include "ui/message_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/arrow_cursor.h"

namespace kestrow::ui {

MessageBox::MessageBox(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent), text_(new QLabel(text, this)) {
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    text_->setObjectName(QStringLiteral("text"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Esc rejects a QDialog by itself; Enter presses the default button.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(text_);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void MessageBox::run() {
    const ArrowCursor arrow;
    exec();
}

void MessageBox::showEvent(QShowEvent* event) {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    text_->setMaximumWidth(area.width() / 2);
    layout()->activate();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
    QDialog::showEvent(event);
}

}  // namespace kestrow::ui
