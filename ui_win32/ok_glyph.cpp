#include "ui_win32/ok_glyph.h"

#include <commctrl.h>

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

// The check mark as an icon: the mask is black where the mark is drawn and
// white (the button shows through) elsewhere.
HICON check_mark_icon(const DpiScale& scale) {
    const int size = scale(kSize);
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HICON icon = nullptr;
    if (colour != nullptr && mask != nullptr) {
        draw_check_mark(colour, size, scale, RGB(0, 0, 0), kGreen);
        draw_check_mark(mask, size, scale, RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0));
        ICONINFO parts{TRUE, 0, 0, mask, colour};
        icon = CreateIconIndirect(&parts);
    }
    if (colour != nullptr) DeleteObject(colour);
    if (mask != nullptr) DeleteObject(mask);
    return icon;
}

}  // namespace

OkGlyph::OkGlyph(const DpiScale& scale) {
    HICON icon = check_mark_icon(scale);
    if (icon != nullptr) {
        const int size = scale(kSize);
        images_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 0);
        if (images_ != nullptr && ImageList_AddIcon(images_, icon) < 0) {
            ImageList_Destroy(images_);
            images_ = nullptr;
        }
        DestroyIcon(icon);
    }
    if (images_ == nullptr) throw std::runtime_error("cannot draw the OK button's glyph");
}

OkGlyph::~OkGlyph() {
    ImageList_Destroy(images_);
}

void OkGlyph::apply_to(HWND button) const {
    // The button's image list (not BM_SETIMAGE, which some systems' push
    // buttons keep but do not draw beside a caption).
    BUTTON_IMAGELIST glyph{images_, {2, 0, 2, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
    SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&glyph));
}

}  // namespace kestrow::ui_win32
