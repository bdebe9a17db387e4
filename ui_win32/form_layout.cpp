/*
 * Holds the design table of the main window's controls and turns a client rectangle into pixel
 * rectangles for them. form_areas cuts the client area into parts from the bottom up, and
 * control_rect then places one control in the part its table row names. The tab control must
 * already have its tabs and font, because form_areas asks it how much room they leave inside.
 */
#include "ui_win32/form_layout.h"

#include <commctrl.h>

#include <algorithm>

#include "i18n/text.h"

namespace kestrow::ui_win32 {
namespace {

using i18n::tr_noop;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// LVS_OWNERDATA: the lists store no text and ask their parent for it with LVN_GETDISPINFO as they
// draw.
constexpr DWORD kList = kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA |
                        LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

// The drop-down part of cbExt below its edit.
constexpr int kDropDownHeight = 80;

constexpr ControlDescription kControls[] = {
    {btnStart,
     WC_BUTTONW,
     nullptr,
     kChild | WS_TABSTOP | BS_PUSHBUTTON,
     0,
     Area::Panel1,
     {356, 16, 75, 25}},
    {edtDir,
     WC_EDITW,
     "",
     kChild | WS_TABSTOP | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE,
     Area::Panel1,
     {60, 4, 121, 20}},
    {chkSubDir,
     WC_BUTTONW,
     tr_noop("SubDirectory"),
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT,
     0,
     Area::Panel1,
     {220, 8, 85, 13}},
    {cbExt,
     WC_COMBOBOXW,
     "",
     kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
     0,
     Area::Panel1,
     {60, 28, 145, 20 + kDropDownHeight}},
    {Directory,
     WC_STATICW,
     tr_noop("Directory"),
     kChild | SS_LEFT,
     0,
     Area::Panel1,
     {8, 8, 50, 13}},
    // A speed button (see speed_button.h): not reached by Tab.
    {sbDirChoice, WC_BUTTONW, "...", kChild | BS_PUSHBUTTON, 0, Area::Panel1, {184, 4, 21, 21}},
    {lbList1, WC_LISTVIEWW, "", kList, 0, Area::List, {}},
    {lbList2, WC_LISTVIEWW, "", kList, 0, Area::List, {}},
    {lbList3, WC_LISTVIEWW, "", kList, 0, Area::List, {}},
    {sbDelBat,
     WC_BUTTONW,
     tr_noop("Make Del Bat"),
     kChild | BS_PUSHBUTTON,
     0,
     Area::Panel2,
     {8, 4, 81, 21}},
    // Last, so that it lies below the lists it holds and leaves them unpainted.
    {PageControl1, WC_TABCONTROLW, "", kChild | WS_TABSTOP | WS_CLIPSIBLINGS, 0, Area::Pages, {}},
};

// `place` holds a width and a height, so they are added to the moved corner. At 96 dpi btnStart's
// {356, 16, 75, 25} in an area starting at (0, 200) becomes {356, 216, 431, 241}.
RECT moved(const RECT& place, const RECT& area, const DpiScale& scale) {
    const int left = area.left + scale(place.left);
    const int top = area.top + scale(place.top);
    return {left, top, left + scale(place.right), top + scale(place.bottom)};
}

}  // namespace

std::span<const ControlDescription> form_controls() {
    return kControls;
}

FormAreas form_areas(RECT client, int status_height, const DpiScale& scale, HWND pages_control) {
    FormAreas areas{};
    // The clamps keep panel1 and pages from turning upside down in a very low window. At 96 dpi a
    // client 300 high with a status bar of 20 gives bottom 280 and panel_top 280 - 54 = 226.
    const LONG bottom = std::max<LONG>(client.top, client.bottom - status_height);
    const LONG panel_top = std::max<LONG>(client.top, bottom - scale(kPanel1Height));
    areas.panel1 = {client.left, panel_top, client.right, bottom};
    areas.pages = {client.left, client.top, client.right, panel_top};
    areas.page = areas.pages;
    // FALSE turns the control's window rectangle into the room inside its border and below its
    // tabs.
    TabCtrl_AdjustRect(pages_control, FALSE, &areas.page);
    areas.panel2 = areas.page;
    // In a page lower than panel2 the panel is cut at the page's bottom and ng_list, which starts
    // there, is left with no height.
    areas.panel2.bottom = std::min<LONG>(areas.page.bottom, areas.page.top + scale(kPanel2Height));
    areas.ng_list = areas.page;
    areas.ng_list.top = areas.panel2.bottom;
    return areas;
}

RECT control_rect(const ControlDescription& description, const FormAreas& areas,
                  const DpiScale& scale) {
    switch (description.area) {
        case Area::Panel1:
            return moved(description.place, areas.panel1, scale);
        case Area::Panel2:
            return moved(description.place, areas.panel2, scale);
        case Area::Pages:
            return areas.pages;
        case Area::List:
            return description.id == lbList3 ? areas.ng_list : areas.page;
    }
    return {};
}

}  // namespace kestrow::ui_win32
