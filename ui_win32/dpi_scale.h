// Sizes designed at 96 dots per inch, scaled for the screen a window is on.
#pragma once

#include <windows.h>

namespace kestrow::ui_win32 {

// The dots per inch of the monitor `window` is on (the system's when the
// system cannot tell per monitor).
unsigned window_dpi(HWND window);

// The width of a vertical scroll bar in `window` (at the dpi of its monitor).
int vertical_scroll_bar_width(HWND window);

class DpiScale {
public:
    explicit DpiScale(unsigned dpi = 96) : dpi_(dpi) {}
    unsigned dpi() const { return dpi_; }
    // `designed` pixels at 96 dpi, in pixels at this scale.
    int operator()(int designed) const { return MulDiv(designed, static_cast<int>(dpi_), 96); }

private:
    unsigned dpi_;
};

}  // namespace kestrow::ui_win32
