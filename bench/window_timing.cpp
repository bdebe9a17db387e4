/*
 * Drives the real main window through repeated checks and measures time, heap growth and the
 * longest stretch without event handling. The start handler is called directly, and the timer can
 * tick only when events are handled during that call. A QApplication must exist first, since
 * widgets are made here.
 */
#include "bench/window_timing.h"

#include <malloc.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "ui/kw_main.h"

namespace kestrow::bench {

long heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps separately are counted only in hblkhd, so both are added.
    return static_cast<long>(info.uordblks + info.hblkhd);
}

void NoDialogs::show_error(const QString& text) {
    std::fprintf(stderr, "error: %s\n", qPrintable(text));
}

WindowRun time_window(const std::string& folder, engine::ArchiveCheck& archive_check, int runs,
                      unsigned workers) {
    NoDialogs dialogs;
    ui::TForm1 form(dialogs, archive_check, {}, nullptr, workers);
    form.show();
    QCoreApplication::processEvents();
    form.findChild<QLineEdit*>(QStringLiteral("edtDir"))->setText(QString::fromStdString(folder));

    // A timer that wants to run every 5 ms shows how long the window went
    // without handling its events.
    WindowRun result;
    QElapsedTimer since_tick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // A tick held up for 80 ms reads about 80 here, an undisturbed one about 5.
        result.longest_gap_ms = std::max(result.longest_gap_ms, since_tick.elapsed());
        since_tick.restart();
    });
    const long before = heap_in_use();
    QElapsedTimer clock;
    clock.start();
    for (int run = 0; run < runs; ++run) {
        ticker.start(5);
        since_tick.start();
        form.btnStartClick(&form);
        ticker.stop();
    }
    result.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // Read while the form still lives, so what its lists hold is included.
    result.heap_growth = heap_in_use() - before;
    QCoreApplication::processEvents();
    const auto* all = form.findChild<QAbstractItemView*>(QStringLiteral("lbList1"));
    result.lines = static_cast<std::size_t>(all->model()->rowCount());
    return result;
}

}  // namespace kestrow::bench
