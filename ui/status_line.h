// The status bar: what is being checked and how far the check has come, or,
// when idle, the totals and the reason of the NG line that is selected.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstddef>

#include "engine/result_lists.h"

class QLabel;
class QStatusBar;

namespace kestrow::ui {

class StatusLine {
public:
    explicit StatusLine(QStatusBar* bar);

    // Remembers where a check starts, for its rate.
    void start_check(const engine::ResultLists& lists);

    // The path being checked (the last line of ALL), the counts so far and the rate.
    void show_checking(const engine::ResultLists& lists);

    // The totals, and `note` (empty, or the reason of the selected NG line).
    void show_idle(const engine::ResultLists& lists, const QString& note);

private:
    QLabel* message_;
    QLabel* counts_;
    QElapsedTimer clock_;
    std::size_t all_at_start_ = 0;
};

}  // namespace kestrow::ui
