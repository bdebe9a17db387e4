// The main window's controls as designed: one table says what each control
// is, where it sits (at 96 dpi) and what it reads; the window is made and laid
// out from it.
#pragma once

#include <windows.h>

#include <span>

#include "ui_win32/dpi_scale.h"

namespace kestrow::ui_win32 {

// Control and menu command identifiers; the controls are made in this order,
// which is also their tab order.
enum ControlId : int {
    btnStart = 100,
    edtDir,
    chkSubDir,
    cbExt,
    Directory,
    sbDirChoice,
    lbList1,
    lbList2,
    lbList3,
    sbDelBat,
    PageControl1,
    StatusBar1,
};
enum MenuId : int { New1 = 200, Save1, Exit1, Contents2, About1 };

// The part of the window a control is placed in.
enum class Area {
    Panel1,  // the settings row at the bottom: at the designed place inside it
    Panel2,  // the top of the NG page: at the designed place inside it
    Pages,   // fills the window above Panel1
    List,    // fills its page (the NG page below Panel2)
};

struct ControlDescription {
    ControlId id;
    const wchar_t* window_class;
    const char* caption;  // English (UTF-8), shown translated; null: btnStart's idle caption
    DWORD style;
    DWORD ex_style;
    Area area;
    RECT place;  // left, top, width, height (not right, bottom) at 96 dpi
};

// Every control of the main window, in the order they are made.
std::span<const ControlDescription> form_controls();

// Sizes of the window and its panels at 96 dpi.
inline constexpr RECT kForm1Place{35, 103, 459, 326};  // left, top, width, height
inline constexpr int kPanel1Height = 54;
inline constexpr int kPanel2Height = 33;

// Where the parts of the window's client area lie, in pixels.
struct FormAreas {
    RECT panel1;  // the settings row
    RECT pages;   // PageControl1
    RECT page;    // a page's inside (the lists of ALL and OK)
    RECT panel2;  // the top of the NG page
    RECT ng_list;
};

// The areas of the client area `client` above a status bar `status_height`
// high; the pages' inside is what the tab control `pages_control` leaves.
FormAreas form_areas(RECT client, int status_height, const DpiScale& scale, HWND pages_control);

// `description`'s rectangle in client pixels.
RECT control_rect(const ControlDescription& description, const FormAreas& areas,
                  const DpiScale& scale);

}  // namespace kestrow::ui_win32
