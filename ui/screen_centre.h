// Boxes that open in the middle of the screen.
#pragma once

class QRect;
class QWidget;

namespace kestrow::ui {

// The usable area of the screen `window` is on (the primary screen before it has one).
QRect screen_area(const QWidget& window);

// Moves `window`, frame included, to the centre of its screen's usable area.
void move_to_screen_centre(QWidget& window);

}  // namespace kestrow::ui
