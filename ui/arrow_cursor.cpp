/*
 * Pushes and pops Qt's override cursor, so each construction needs its matching destruction.
 */
#include "ui/arrow_cursor.h"

#include <QApplication>

namespace kestrow::ui {

ArrowCursor::ArrowCursor() {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

ArrowCursor::~ArrowCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace kestrow::ui
