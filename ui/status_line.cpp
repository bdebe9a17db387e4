#include "ui/status_line.h"

#include <QLabel>
#include <QStatusBar>

namespace kestrow::ui {

StatusLine::StatusLine(QStatusBar* bar) : message_(new QLabel(bar)), counts_(new QLabel(bar)) {
    message_->setObjectName(QStringLiteral("statusMessage"));
    counts_->setObjectName(QStringLiteral("statusCounts"));
    // A long path must not widen the window: it is cut at the label's edge.
    message_->setMinimumWidth(1);
    message_->setTextFormat(Qt::PlainText);
    bar->addWidget(message_, 1);
    bar->addPermanentWidget(counts_);
}

void StatusLine::show(const ui_core::StatusText& status) {
    const QString message = QString::fromStdString(status.message);
    message_->setText(message);
    message_->setToolTip(message);  // all of it, where the bar cuts it
    counts_->setText(QString::fromStdString(status.counts));
}

}  // namespace kestrow::ui
