/*
 * Shows a text with an OK button in a modal dialog that sizes itself to its content. The size is
 * settled only when the box is shown, because the wrapping width depends on the screen. run()
 * blocks in the dialog's own event loop until the box is closed.
 */
#include "ui/message_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/text.h"
#include "ui/arrow_cursor.h"
#include "ui/screen_centre.h"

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
    // Text that looks like markup is shown as written instead of being interpreted.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Esc rejects a QDialog by itself; Enter presses the default button.
    auto* ok = new QPushButton(QString::fromStdString(i18n::trc("button", "OK")), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at its layout's size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(text_);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void MessageBox::run() {
    // Lives until exec() returns, so the arrow lasts as long as the box.
    const ArrowCursor arrow;
    exec();
}

void MessageBox::showEvent(QShowEvent* event) {
    text_->setMaximumWidth(screen_area(*this).width() / 2);
    // Applies the new width limit now; otherwise the box would be centred by its old size.
    layout()->activate();
    move_to_screen_centre(*this);
    QDialog::showEvent(event);
}

}  // namespace kestrow::ui
