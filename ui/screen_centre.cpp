/*
 * Centres a window within its screen's available area, measured by its frame.
 */
#include "ui/screen_centre.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace kestrow::ui {

QRect screen_area(const QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

void move_to_screen_centre(QWidget& window) {
    QRect frame = window.frameGeometry();
    // moveCenter() keeps the size, and move() places the frame's corner, not the client area's.
    frame.moveCenter(screen_area(window).center());
    window.move(frame.topLeft());
}

}  // namespace kestrow::ui
