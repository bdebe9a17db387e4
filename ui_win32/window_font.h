// A font made for a window's scale, released with the object.
#pragma once

#include <windows.h>

#include "ui_win32/dpi_scale.h"

namespace kestrow::ui_win32 {

struct FontDescription {
    const wchar_t* face;
    int height;  // as designed at 96 dpi: negative for the character height in pixels
    bool bold = false;
};

// The window's font: "ＭＳ Ｐゴシック", height -12.
inline constexpr FontDescription kFormFont{L"ＭＳ Ｐゴシック", -12};
// The result lists' font: "ＭＳ ゴシック", height -15.
inline constexpr FontDescription kListFont{L"ＭＳ ゴシック", -15};

class WindowFont {
public:
    WindowFont() = default;
    WindowFont(const FontDescription& description, const DpiScale& scale);
    ~WindowFont();
    WindowFont(WindowFont&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
    WindowFont& operator=(WindowFont&& other) noexcept;
    WindowFont(const WindowFont&) = delete;
    WindowFont& operator=(const WindowFont&) = delete;

    HFONT handle() const { return font_; }
    // Gives `window` this font.
    void apply_to(HWND window) const;

private:
    HFONT font_ = nullptr;
};

}  // namespace kestrow::ui_win32
