/*
 * Owns one GDI font, created at the window's scale and deleted with the object.
 */
#include "ui_win32/window_font.h"

#include <utility>

namespace kestrow::ui_win32 {

WindowFont::WindowFont(const FontDescription& description, const DpiScale& scale)
    : font_(CreateFontW(scale(description.height), 0, 0, 0, description.bold ? FW_BOLD : FW_NORMAL,
                        FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        description.face)) {}

WindowFont::~WindowFont() {
    if (font_ != nullptr) DeleteObject(font_);
}

// The swap leaves the old font to `other`, whose destructor deletes it.
WindowFont& WindowFont::operator=(WindowFont&& other) noexcept {
    std::swap(font_, other.font_);
    return *this;
}

// The window keeps only the handle, so this object must outlive its use there.
void WindowFont::apply_to(HWND window) const {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
}

}  // namespace kestrow::ui_win32
