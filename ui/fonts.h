// The window's fonts: the Japanese Windows families first, then the free
// Japanese fonts that render the same captions on other systems.
#pragma once

#include <QFont>

namespace kestrow::ui {

// Proportional gothic ("ＭＳ Ｐゴシック") at the given character height in pixels.
QFont proportional_gothic(int pixel_height);

// Fixed-pitch gothic ("ＭＳ ゴシック") at the given character height in pixels.
QFont fixed_gothic(int pixel_height);

}  // namespace kestrow::ui
