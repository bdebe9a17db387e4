// The glyph an OK button shows left of its caption: a green check mark, drawn
// at the scale of the screen the button is on. Released with the object.
#pragma once

#include <windows.h>

#include "ui_win32/dpi_scale.h"

namespace kestrow::ui_win32 {

class OkGlyph {
public:
    explicit OkGlyph(const DpiScale& scale);
    ~OkGlyph();
    OkGlyph(const OkGlyph&) = delete;
    OkGlyph& operator=(const OkGlyph&) = delete;

    HICON handle() const { return icon_; }
    // Shows the glyph on the push button `button`, beside its caption.
    void apply_to(HWND button) const;

private:
    HICON icon_ = nullptr;
};

}  // namespace kestrow::ui_win32
