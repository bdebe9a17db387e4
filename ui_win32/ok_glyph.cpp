#include "ui_win32/ok_glyph.h"

#include <stdexcept>

namespace kestrow::ui_win32 {
namespace {

constexpr int kSize = 16;  // at 96 dpi
constexpr COLORREF kGreen = RGB(0x00, 0x80, 0x00);

// Fills `bitmap` (size x size) with `background` and draws the check mark on it in `mark`.
void draw_check_mark(HBITMAP bitmap, int size, const DpiScale& scale, COLORREF background,
                     COLORREF mark) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    const RECT all{0, 0, size, size};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    HPEN pen = CreatePen(PS_SOLID, scale(3), mark);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    const POINT stroke[] = {{scale(3), scale(8)}, {scale(6), scale(11)}, {scale(13), scale(4)}};
    Polyline(dc, stroke, 3);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    SelectObject(dc, old_bitmap);
    DeleteDC(dc);
}

}  // namespace

OkGlyph::OkGlyph(const DpiScale& scale) {
    const int size = scale(kSize);
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    if (colour != nullptr && mask != nullptr) {
        // The mask is black where the mark is drawn and white (the button shows through) elsewhere.
        draw_check_mark(colour, size, scale, RGB(0, 0, 0), kGreen);
        draw_check_mark(mask, size, scale, RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0));
        ICONINFO parts{TRUE, 0, 0, mask, colour};
        icon_ = CreateIconIndirect(&parts);
    }
    if (colour != nullptr) DeleteObject(colour);
    if (mask != nullptr) DeleteObject(mask);
    if (icon_ == nullptr) throw std::runtime_error("cannot draw the OK button's glyph");
}

OkGlyph::~OkGlyph() {
    DestroyIcon(icon_);
}

void OkGlyph::apply_to(HWND button) const {
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon_));
}

}  // namespace kestrow::ui_win32
