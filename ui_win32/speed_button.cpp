#include "ui_win32/speed_button.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>

namespace kestrow::ui_win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

bool over(HWND button, LPARAM point) {
    RECT client{};
    GetClientRect(button, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)}) != FALSE;
}

// The button's own mouse handling would take the focus on the press: the
// press, the drag in and out and the release are followed here instead, with
// the mouse captured, and the click told to the parent as the button tells it.
LRESULT CALLBACK speed_button_procedure(HWND button, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetCapture(button);
            Button_SetState(button, TRUE);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == button) Button_SetState(button, over(button, lparam));
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == button) {
                const bool clicked = over(button, lparam);
                ReleaseCapture();  // WM_CAPTURECHANGED raises the button
                if (clicked) {
                    const int id = GetDlgCtrlID(button);
                    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(button));
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            Button_SetState(button, FALSE);
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(button, &speed_button_procedure, kSubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(button, message, wparam, lparam);
}

}  // namespace

void make_speed_button(HWND button) {
    if (!SetWindowSubclass(button, &speed_button_procedure, kSubclassId, 0))
        throw std::runtime_error("cannot make a speed button");
}

}  // namespace kestrow::ui_win32
