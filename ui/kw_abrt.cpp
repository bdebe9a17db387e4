/*
 * Builds a fixed-size dialog whose widgets stand at pixel positions rather than in a layout. The
 * constructor creates everything once, with the credit labels inside a sunken panel, and the
 * version label holds a placeholder until set_version_text replaces it. The dialog is centred
 * again each time it is shown.
 */
#include "ui/kw_abrt.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "i18n/text.h"
#include "ui/fonts.h"
#include "ui/screen_centre.h"

namespace kestrow::ui {
namespace {

// The panel's 309 pixels plus a margin of 8 on either side give this width.
constexpr int kClientWidth = 325;
constexpr int kClientHeight = 182;

// A label at its designed place, as wide and high as its text.
QLabel* label(QWidget* parent, const char* name, const QString& caption, const QFont& font,
              const QColor& colour, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->move(left, top);
    // The size is computed from the font, so this has to follow setFont. Without it the label
    // would keep a default size and could cut its text.
    label->adjustSize();
    return label;
}

}  // namespace

// Qt's parent links own the widgets: the button and the panel belong to the dialog, the labels to
// the panel, so no destructor is needed.
TfrmAbort::TfrmAbort(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbort"));
    setWindowTitle(QString::fromStdString(i18n::trc("window", "About")));
    // A fixed border with the close box only: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(proportional_gothic(12));

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QString::fromStdString(i18n::trc("button", "OK")), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(124, 148, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    // The labels are the panel's children, so their positions count from its corner, not the
    // dialog's: Label1 at 8, 8 stands at about 16, 16 in the dialog.
    Panel1->setGeometry(8, 8, 309, 129);

    QFont title = fixed_gothic(21);
    title.setBold(true);
    const QFont credits = fixed_gothic(13);
    Label1 =
        label(Panel1, "Label1", QStringLiteral("Brannock"), title, QColor(0x80, 0x00, 0x80), 8, 8);
    lblVersion = label(Panel1, "lblVersion", QStringLiteral("lblVersion"), fixed_gothic(15),
                       Qt::black, 32, 36);
    Label2 = label(Panel1, "Label2",
                   QString::fromStdString(i18n::tr("Kestrow: finds damaged LHA archives")), credits,
                   Qt::black, 8, 72);
    Label3 = label(Panel1, "Label3",
                   QString::fromStdString(i18n::tr("Written by the Kestrow developers")), credits,
                   Qt::black, 20, 92);
    Label4 = label(Panel1, "Label4", QString::fromStdString(i18n::tr("in C++ with Qt 6 Widgets")),
                   credits, Qt::black, 20, 108);
}

void TfrmAbort::set_version_text(const QString& text) {
    lblVersion->setText(text);
    // No layout manages the label, so it would otherwise stay as wide as its previous text and cut
    // a longer one.
    lblVersion->adjustSize();
}

void TfrmAbort::showEvent(QShowEvent* event) {
    // Moved before the base class handles the event, so that the dialog is already in place when
    // it appears.
    move_to_screen_centre(*this);
    QDialog::showEvent(event);
}

}  // namespace kestrow::ui
