// The status bar's two labels: a message (the path being checked, or a note)
// stretching over the bar, and the counts at its right end.
#pragma once

#include "ui_core/form_controls.h"

class QLabel;
class QStatusBar;

namespace kestrow::ui {

class StatusLine {
public:
    explicit StatusLine(QStatusBar* bar);

    void show(const ui_core::StatusText& status);

private:
    QLabel* message_;
    QLabel* counts_;
};

}  // namespace kestrow::ui
