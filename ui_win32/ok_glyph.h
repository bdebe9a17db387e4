// The glyph an OK button shows left of its caption: a green check mark, drawn
// at the scale of the screen the button is on. Released with the object.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "ui_win32/dpi_scale.h"

namespace kestrow::ui_win32 {

class OkGlyph {
public:
    explicit OkGlyph(const DpiScale& scale);
    ~OkGlyph();
    OkGlyph(const OkGlyph&) = delete;
    OkGlyph& operator=(const OkGlyph&) = delete;

    // Shows the glyph on the push button `button`, left of its caption, for
    // as long as this object lives.
    void apply_to(HWND button) const;

private:
    HIMAGELIST images_ = nullptr;
};

}  // namespace kestrow::ui_win32
