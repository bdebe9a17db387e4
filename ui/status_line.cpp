#include "ui/status_line.h"

#include <QLabel>
#include <QStatusBar>

#include "ui/display_text.h"

namespace kestrow::ui {
namespace {

using engine::ListId;

QString count_text(const engine::ResultLists& lists) {
    return QStringLiteral("ALL %1   OK %2   NG %3")
        .arg(lists.size(ListId::All))
        .arg(lists.size(ListId::Ok))
        .arg(lists.size(ListId::Ng));
}

}  // namespace

StatusLine::StatusLine(QStatusBar* bar) : message_(new QLabel(bar)), counts_(new QLabel(bar)) {
    message_->setObjectName(QStringLiteral("statusMessage"));
    counts_->setObjectName(QStringLiteral("statusCounts"));
    // A long path must not widen the window: it is cut at the label's edge.
    message_->setMinimumWidth(1);
    message_->setTextFormat(Qt::PlainText);
    bar->addWidget(message_, 1);
    bar->addPermanentWidget(counts_);
}

void StatusLine::start_check(const engine::ResultLists& lists) {
    all_at_start_ = lists.size(ListId::All);
    clock_.start();
}

void StatusLine::show_checking(const engine::ResultLists& lists) {
    const std::size_t all = lists.size(ListId::All);
    message_->setText(all == 0 ? QString() : display_text(lists.line(ListId::All, all - 1)));
    const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
    QString counts = count_text(lists);
    if (seconds > 0) {
        const double rate = static_cast<double>(all - all_at_start_) / seconds;
        counts += QStringLiteral("   %1 files/s").arg(rate, 0, 'f', 1);
    }
    counts_->setText(counts);
}

void StatusLine::show_idle(const engine::ResultLists& lists, const QString& note) {
    message_->setText(note);
    counts_->setText(count_text(lists));
}

}  // namespace kestrow::ui
