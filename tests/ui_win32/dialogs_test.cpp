// The window's own boxes, opened for real and answered from a timer inside
// their modal loops: the message box and the about box.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wide_text.h"
#include "tests/ui_win32/test_window.h"
#include "ui_win32/dpi_scale.h"
#include "ui_win32/kw_abrt.h"
#include "ui_win32/message_box.h"
#include "ui_win32/window_text.h"

namespace kestrow::ui_win32::testing {
namespace {

// What an icon shows: its width, how many of its pixels are drawn and how
// many of those are green.
struct GlyphPixels {
    int width = 0;
    int drawn = 0;
    int green = 0;
};

std::vector<RGBQUAD> pixels_of(HBITMAP bitmap, int width, int height) {
    std::vector<RGBQUAD> pixels(static_cast<std::size_t>(width) * height);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

GlyphPixels glyph_of(HICON icon) {
    GlyphPixels glyph;
    ICONINFO parts{};
    if (icon == nullptr || !GetIconInfo(icon, &parts)) return glyph;
    BITMAP colour{};
    GetObjectW(parts.hbmColor, sizeof colour, &colour);
    glyph.width = colour.bmWidth;
    const auto shown = pixels_of(parts.hbmColor, colour.bmWidth, colour.bmHeight);
    const auto mask = pixels_of(parts.hbmMask, colour.bmWidth, colour.bmHeight);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (mask[i].rgbRed != 0) continue;  // the button shows through
        ++glyph.drawn;
        const RGBQUAD& pixel = shown[i];
        if (pixel.rgbGreen >= 0x60 && pixel.rgbRed < 0x40 && pixel.rgbBlue < 0x40) ++glyph.green;
    }
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    return glyph;
}

// What the box looked like when the timer found it (before it was closed).
struct SeenBox {
    explicit SeenBox(std::wstring box_caption, UINT close = IDOK)
        : caption(std::move(box_caption)), close_with(close) {}
    std::wstring caption;  // the box to look for
    UINT close_with;       // the command that closes it
    bool found = false;
    RECT frame{};
    RECT client{};
    std::vector<std::string> texts;  // its controls' texts, in order
    std::vector<RECT> places;        // their places in the box's client area
    bool icon = false;               // a control shows an icon
    GlyphPixels button_glyph;        // the image beside its push button's caption
    bool owner_enabled = true;       // the window behind the box could be used
    HWND owner = nullptr;
};
SeenBox* seen = nullptr;  // the box the timer looks for

BOOL CALLBACK note_control(HWND control, LPARAM) {
    seen->texts.push_back(window_text(control));
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    seen->places.push_back(place);
    wchar_t kind[32] = {};
    GetClassNameW(control, kind, 32);
    if (std::wstring(kind) == WC_BUTTONW) {
        BUTTON_IMAGELIST images{};
        SendMessageW(control, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
        if (images.himl != nullptr && ImageList_GetImageCount(images.himl) == 1) {
            HICON glyph = ImageList_GetIcon(images.himl, 0, ILD_NORMAL);
            seen->button_glyph = glyph_of(glyph);
            DestroyIcon(glyph);
        }
    } else if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        seen->icon = true;
    }
    return TRUE;
}

void CALLBACK look_for_box(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(nullptr, seen->caption.c_str());
    if (box == nullptr || seen->found || !IsWindowVisible(box)) return;
    seen->found = true;
    GetWindowRect(box, &seen->frame);
    GetClientRect(box, &seen->client);
    EnumChildWindows(box, &note_control, 0);
    if (seen->owner != nullptr) seen->owner_enabled = IsWindowEnabled(seen->owner);
    PostMessageW(box, WM_COMMAND, seen->close_with, 0);
}

// Runs `open` (which returns once its box is closed) while a timer looks for the box.
template <class Open>
void open_and_answer(SeenBox& box, Open&& open) {
    seen = &box;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &look_for_box);
    open();
    KillTimer(nullptr, timer);
    seen = nullptr;
}

RECT screen_of(const RECT& frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcMonitor;
}

void expect_centred(const RECT& frame) {
    const RECT screen = screen_of(frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, (screen.left + screen.right) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, (screen.top + screen.bottom) / 2, 1);
}

TEST(PlainMessage, ModalCentredPlainWithOneOkThatEnterAndEscPress) {
    for (UINT key : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(key);
        TestWindow window;
        SeenBox box(L"Kestrow", key);
        box.owner = window.form.handle();
        open_and_answer(box, [] { show_plain_message(L"Kestrow", L"終了しました"); });
        ASSERT_TRUE(box.found);
        EXPECT_EQ(box.texts, (std::vector<std::string>{"終了しました", "OK"}));
        EXPECT_FALSE(box.icon);
        EXPECT_FALSE(box.owner_enabled);
        EXPECT_TRUE(IsWindowEnabled(window.form.handle()));
        expect_centred(box.frame);
    }
}

TEST(PlainMessage, ALongTextWrapsAtHalfTheScreenWidth) {
    std::wstring text;
    for (int i = 0; i < 60; ++i)
        text += L"検査を中断しました ";
    SeenBox box(L"Kestrow");
    open_and_answer(box, [&] { show_plain_message(L"Kestrow", text); });
    ASSERT_TRUE(box.found);
    ASSERT_EQ(box.places.size(), 2u);
    const RECT screen = screen_of(box.frame);
    const RECT& shown = box.places[0];
    EXPECT_LE(shown.right - shown.left, (screen.right - screen.left) / 2);
    EXPECT_GT(shown.bottom - shown.top, 3 * (box.places[1].bottom - box.places[1].top));
}

TEST(AboutBox, DesignedSizeCentredWithTheVersionLine) {
    TestWindow window;
    SeenBox box(L"About");
    box.owner = window.form.handle();
    TfrmAbort frmAbort("Version 1.00");
    open_and_answer(box, [&] { frmAbort.show_modal(window.form.handle()); });
    ASSERT_TRUE(box.found);
    const DpiScale s(window_dpi(window.form.handle()));
    EXPECT_EQ(box.client.right, s(325));
    EXPECT_EQ(box.client.bottom, s(182));
    expect_centred(box.frame);
    EXPECT_EQ(box.texts,
              (std::vector<std::string>{
                  "OK", "Brannock", "Version 1.00", "Kestrow: finds damaged LHA archives",
                  "Written by the Kestrow developers", "with the Windows common controls"}));
    // OK at 124, 148, 75 x 25; lblVersion at 32, 36 inside Panel1 (at 8, 8).
    EXPECT_EQ(box.places[0].left, s(124));
    EXPECT_EQ(box.places[0].top, s(148));
    EXPECT_EQ(box.places[0].right - box.places[0].left, s(75));
    // OK shows a green check mark beside its caption: a stroke, not a filled square.
    EXPECT_EQ(box.button_glyph.width, s(16));
    EXPECT_GT(box.button_glyph.drawn, s(16));
    EXPECT_LT(box.button_glyph.drawn, s(16) * s(16) / 2);
    EXPECT_EQ(box.button_glyph.green, box.button_glyph.drawn);
    EXPECT_EQ(box.places[2].left, s(40));
    EXPECT_EQ(box.places[2].top, s(44));
    EXPECT_FALSE(box.owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(window.form.handle()));
}

}  // namespace
}  // namespace kestrow::ui_win32::testing
