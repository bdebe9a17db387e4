/*
 * Shows a modal box whose button and labels are made in code. show_modal hands the object to
 * dialog_procedure, which stores it with the dialog at WM_INITDIALOG and reads it back for later
 * messages. create_controls makes the controls, fits the labels to their text and gives the box
 * its designed size; paint adds the panel's bevel, which is drawn and not a window of its own.
 */
#include "ui_win32/kw_abrt.h"

#include <commctrl.h>

#include "i18n/text.h"
#include "platform/wide_text.h"
#include "ui_win32/plain_dialog.h"
#include "ui_win32/window_text.h"

namespace kestrow::ui_win32 {
namespace {

constexpr int kClientWidth = 325;
constexpr int kClientHeight = 182;
constexpr RECT kPanel1{8, 8, 8 + 309, 8 + 129};  // left, top, right, bottom
constexpr COLORREF kPurple = RGB(0x80, 0x00, 0x80);

// A label's place inside Panel1, its font and its caption.
struct LabelDescription {
    int left;
    int top;
    FontDescription font;
    const char* caption;  // English (UTF-8), shown translated; null: the version line
};

// Label1, lblVersion, Label2, Label3, Label4.
constexpr LabelDescription kLabels[] = {
    {8, 8, {L"ＭＳ ゴシック", -21, true}, "Brannock"},
    {32, 36, {L"ＭＳ ゴシック", -15}, nullptr},
    {8, 72, {L"ＭＳ ゴシック", -13}, i18n::tr_noop("Kestrow: finds damaged LHA archives")},
    {20, 92, {L"ＭＳ ゴシック", -13}, i18n::tr_noop("Written by the Kestrow developers")},
    {20, 108, {L"ＭＳ ゴシック", -13}, i18n::tr_noop("with the Windows common controls")},
};

}  // namespace

void TfrmAbort::show_modal(HWND owner) {
    run_plain_dialog(owner, platform::widen(i18n::trc("window", "About")).c_str(),
                     &dialog_procedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK TfrmAbort::dialog_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* about = reinterpret_cast<TfrmAbort*>(lparam);
        SetWindowLongPtrW(box, DWLP_USER, lparam);
        about->box_ = box;
        about->create_controls();
        return TRUE;
    }
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object yet and get the
    // default handling.
    auto* about = reinterpret_cast<TfrmAbort*>(GetWindowLongPtrW(box, DWLP_USER));
    if (about == nullptr) return FALSE;
    switch (message) {
        case WM_COMMAND:
            // Esc and the close box arrive as IDCANCEL. Both ways end with IDOK, as show_modal
            // does not look at the result.
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(box, IDOK);
            return TRUE;
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wparam);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc,
                         reinterpret_cast<HWND>(lparam) == about->Label1 ? kPurple : RGB(0, 0, 0));
            // For this message the brush itself is the dialog procedure's return value. It belongs
            // to the system and must not be deleted.
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_PAINT:
            about->paint();
            return TRUE;
        default:
            return FALSE;
    }
}

void TfrmAbort::create_controls() {
    scale_ = DpiScale(window_dpi(box_));
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // A control does not own the font it is given, so fonts_ keeps them for as long as this object
    // lives.
    fonts_.emplace_back(kFormFont, scale_);
    HWND ok = CreateWindowExW(0, WC_BUTTONW, platform::widen(i18n::trc("button", "OK")).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, scale_(124),
                              scale_(148), scale_(75), scale_(25), box_,
                              reinterpret_cast<HMENU>(IDOK), instance, nullptr);
    fonts_.back().apply_to(ok);
    ok_glyph_ = std::make_unique<OkGlyph>(scale_);
    ok_glyph_->apply_to(ok);
    for (const LabelDescription& description : kLabels) {
        fonts_.emplace_back(description.font, scale_);
        // The version line goes in as it is, without a lookup for a translation.
        const std::wstring caption = platform::widen(
            description.caption != nullptr ? i18n::tr(description.caption) : version_line_);
        // Made with no size, since the text is measured once the label has its font. SS_NOPREFIX
        // shows an & as itself.
        HWND label = CreateWindowExW(0, WC_STATICW, caption.c_str(),
                                     WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                     box_, nullptr, instance, nullptr);
        fonts_.back().apply_to(label);
        // As wide and high as its caption.
        const SIZE size = text_extent(label, caption);
        // Label places count from Panel1's corner: at 96 dpi Label1's (8, 8) lands at (16, 16) in
        // the client area.
        SetWindowPos(label, nullptr, scale_(kPanel1.left + description.left),
                     scale_(kPanel1.top + description.top), size.cx, size.cy, SWP_NOZORDER);
        // Kept for WM_CTLCOLORSTATIC, which gives this label purple text.
        if (&description == &kLabels[0]) Label1 = label;
    }

    // The client area at its designed size, and the box at the centre of its screen.
    set_client_size(box_, scale_(kClientWidth), scale_(kClientHeight));
    // After the sizing, as the centred position depends on the final size.
    centre_on_screen(box_);
}

void TfrmAbort::paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(box_, &paint);
    // Panel1's lowered bevel around the labels.
    RECT panel{scale_(kPanel1.left), scale_(kPanel1.top), scale_(kPanel1.right),
               scale_(kPanel1.bottom)};
    DrawEdge(dc, &panel, BDR_SUNKENOUTER, BF_RECT);
    EndPaint(box_, &paint);
}

}  // namespace kestrow::ui_win32
