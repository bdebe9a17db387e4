/*
 * Makes the main window and stands between Windows and core_, which decides what the program does.
 * Messages enter at window_procedure, go through handle to the on_... methods and from there to
 * core_, wrapped in guarded so that no exception crosses the window procedure. core_ answers
 * through the form's other methods, which read the controls or change them. Work that must not run
 * inside the current message is posted to the window and taken up later. The views, the tabs and
 * the result lists share one page number, and scale_ must be right before fonts and layout are
 * made.
 */
#include "ui_win32/kw_main.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "engine/host_text_rules.h"
#include "i18n/text.h"
#include "platform/wide_text.h"
#include "ui_core/version_text.h"
#include "ui_win32/program_file.h"
#include "ui_win32/speed_button.h"
#include "ui_win32/window_class.h"
#include "ui_win32/window_text.h"

namespace kestrow::ui_win32 {
namespace {

using engine::ListId;

constexpr wchar_t kClassName[] = L"TForm1";
// Posted by a list view with a step to take later (WPARAM: its page, LPARAM:
// the step), after an activation, and with errors to report.
constexpr UINT kSyncLists = WM_APP + 1;
constexpr UINT kActivated = WM_APP + 2;
constexpr UINT kReportErrors = WM_APP + 3;

// The three pages and their lists, in the page control's order.
constexpr ControlId kLists[] = {lbList1, lbList2, lbList3};
// A page's number is its index here and in kLists, its tab's position and, through a cast, its
// ListId. All of these must keep the same order. The captions are shown untranslated.
constexpr const wchar_t* kPageCaptions[] = {L"ALL", L"OK", L"NG"};

// `caption`: English, shown translated.
void append_item(HMENU menu, UINT id, const char* caption) {
    AppendMenuW(menu, id == 0 ? MF_SEPARATOR : MF_STRING, id,
                caption == nullptr ? nullptr : platform::widen(i18n::tr(caption)).c_str());
}

}  // namespace

TForm1::TForm1(const FormSetup& setup)
    : errors_(setup.errors),
      destroyed_(setup.destroyed),
      application_(application_title(platform::widen(setup.executable_path))),
      core_(*this, setup.dialogs,
            {setup.archive_check, setup.executable_path, engine::host_text_rules(), setup.workers,
             &pause_, setup.salvage_archive}) {
    // A class brush may be a system colour's index plus one in place of a real brush handle.
    register_window_class(kClassName, &window_procedure,
                          reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    const RECT& place = kForm1Place;
    // window_procedure sets window_ during this call, from the `this` passed last, so messages
    // sent while the window is being made already reach the object.
    CreateWindowExW(0, kClassName, platform::widen(ui_core::main_window_caption()).c_str(),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left, place.top, place.right,
                    place.bottom, application_.handle(), nullptr, GetModuleHandleW(nullptr), this);
    // window_ is set at WM_NCCREATE and cleared at WM_NCDESTROY, so it is null here whether
    // creation failed early or late.
    if (window_ == nullptr) throw std::runtime_error("cannot make the main window");
    application_.set_main_window(window_);
    MainMenu1 = create_menu();
    SetMenu(window_, MainMenu1);
    create_controls();

    // The designed place and size, scaled for the screen the window is on.
    scale_ = DpiScale(window_dpi(window_));
    SetWindowPos(window_, nullptr, scale_(place.left), scale_(place.top), scale_(place.right),
                 scale_(place.bottom), SWP_NOZORDER | SWP_NOACTIVATE);
    apply_fonts();
    // Called directly because SetWindowPos sends no WM_SIZE when the size stays the same, and
    // because lay_out measures text in the fonts just set.
    lay_out();
}

// A window still there is destroyed with the object. destroyed_ is cleared first so that
// WM_NCDESTROY, which DestroyWindow sends before it returns, does not call the owner back from
// within the destructor.
TForm1::~TForm1() {
    if (window_ != nullptr) {
        destroyed_ = nullptr;
        DestroyWindow(window_);
    }
}

void TForm1::FormCreate(const std::vector<std::string>& arguments) {
    guarded([&] { core_.FormCreate(arguments); });
}

// File must stay first and Help second: set_settings_enabled greys them by position. The window
// owns the menu once SetMenu has attached it and destroys it with itself.
HMENU TForm1::create_menu() {
    HMENU File1 = CreatePopupMenu();
    append_item(File1, New1, i18n::tr_noop("&New"));
    append_item(File1, Save1, i18n::tr_noop("&Save"));
    append_item(File1, 0, nullptr);  // N2
    append_item(File1, Exit1, i18n::tr_noop("E&xit"));
    HMENU Help1 = CreatePopupMenu();
    append_item(Help1, Contents2, i18n::tr_noop("&Contents"));
    append_item(Help1, About1, i18n::tr_noop("&About..."));
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(File1),
                platform::widen(i18n::tr("&File")).c_str());
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(Help1),
                platform::widen(i18n::tr("&Help")).c_str());
    return menu;
}

// Makes the controls without size or place; lay_out gives them both. The table's controls come
// first, as the views need their list windows, and the status bar comes last, as lay_out takes its
// presence to mean that everything else is ready.
void TForm1::create_controls() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlDescription& description : form_controls()) {
        const std::wstring caption =
            platform::widen(description.caption == nullptr ? ui_core::start_caption()
                                                           : i18n::tr(description.caption));
        // For a child window the menu argument carries the control's identifier, by which
        // control() and WM_COMMAND know it.
        HWND control = CreateWindowExW(description.ex_style, description.window_class,
                                       caption.c_str(), description.style, 0, 0, 0, 0, window_,
                                       reinterpret_cast<HMENU>(description.id), instance, nullptr);
        if (control == nullptr) throw std::runtime_error("cannot make the main window's controls");
    }
    // With the tab control at the bottom, its WS_CLIPSIBLINGS style keeps it from painting over
    // the lists. The later SetWindowPos calls for these controls pass SWP_NOZORDER and so keep
    // this order.
    SetWindowPos(control(PageControl1), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (ControlId id : {sbDirChoice, sbDelBat, sbSalvage})
        make_speed_button(control(id));

    Button_SetCheck(control(chkSubDir), BST_CHECKED);
    HWND mask = control(cbExt);
    ComboBox_AddString(mask, L"*.lzh");
    ComboBox_AddString(mask, L"*.*");
    SetWindowTextW(mask, L"*.lzh");

    HWND pages = control(PageControl1);
    for (int page = 0; page < 3; ++page) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // The structure wants a pointer to writable text because it also serves for reading;
        // inserting an item does not write to it.
        item.pszText = const_cast<wchar_t*>(kPageCaptions[page]);
        TabCtrl_InsertItem(pages, page, &item);
        views_[page] = std::make_unique<ResultListView>(core_.lists(), static_cast<ListId>(page),
                                                        control(kLists[page]), window_, kSyncLists);
    }

    HWND status =
        CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0,
                        0, window_, reinterpret_cast<HMENU>(StatusBar1), instance, nullptr);
    if (status == nullptr) throw std::runtime_error("cannot make the status bar");
    // Needs the views made above: it brings the current tab's view up to date and hides the lists
    // of the other pages.
    show_shown_page();
}

// Makes both fonts for the present scale_ and hands them to the controls. It must run again
// whenever scale_ changes, and before lay_out, whose label and status widths depend on the fonts.
void TForm1::apply_fonts() {
    form_font_ = WindowFont(kFormFont, scale_);
    list_font_ = WindowFont(kListFont, scale_);
    form_font_.apply_to(window_);
    for (const ControlDescription& description : form_controls()) {
        const bool list = description.area == Area::List;
        (list ? list_font_ : form_font_).apply_to(control(description.id));
    }
    form_font_.apply_to(control(StatusBar1));
}

void TForm1::lay_out() {
    HWND status = control(StatusBar1);
    if (status == nullptr) return;  // still being made
    // The status bar places itself at the bottom of its parent on WM_SIZE, whatever the
    // parameters. Its height is read afterwards, since the other areas end above it.
    SendMessageW(status, WM_SIZE, 0, 0);
    RECT status_rect{};
    GetWindowRect(status, &status_rect);
    RECT client{};
    GetClientRect(window_, &client);
    const FormAreas areas =
        form_areas(client, status_rect.bottom - status_rect.top, scale_, control(PageControl1));
    for (const ControlDescription& description : form_controls()) {
        const RECT rect = control_rect(description, areas, scale_);
        SetWindowPos(control(description.id), nullptr, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // After the lists have their new sizes, which the columns are fitted to.
    for (const auto& view : views_)
        view->fit_column();
    // Fonts wider than the designed one would make the label touch edtDir: it
    // then moves left just enough to keep a small gap.
    HWND label = control(Directory);
    RECT edit{};
    GetWindowRect(control(edtDir), &edit);
    // Turns the edit's rectangle from screen to client coordinates; a RECT is passed as its two
    // corner points.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&edit), 2);
    const int label_width = text_extent(label, platform::widen(i18n::tr("Directory"))).cx;
    // At 96 dpi edtDir starts at 60. A text 40 wide stays at the designed 8, as 60 - 2 - 40 = 18
    // is larger; one 56 wide moves to 2; one 70 wide would start at -12 and is held at 0 below.
    const int label_left =
        std::min<int>(areas.panel1.left + scale_(8), edit.left - scale_(2) - label_width);
    SetWindowPos(label, nullptr, std::max<int>(0, label_left), areas.panel1.top + scale_(8),
                 label_width, scale_(13), SWP_NOZORDER | SWP_NOACTIVATE);
    fit_status_parts();
    // The bevel is drawn on the window itself, so its old place must be erased and the new one
    // painted.
    InvalidateRect(window_, nullptr, TRUE);
}

// Works out the panel from the same inputs as lay_out, so the bevel follows the controls without a
// stored rectangle.
void TForm1::paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    // Panel1's raised bevel around the settings row.
    RECT status_rect{};
    GetWindowRect(control(StatusBar1), &status_rect);
    RECT client{};
    GetClientRect(window_, &client);
    RECT panel =
        form_areas(client, status_rect.bottom - status_rect.top, scale_, control(PageControl1))
            .panel1;
    DrawEdge(dc, &panel, BDR_RAISEDINNER, BF_RECT);
    EndPaint(window_, &paint);
}

void TForm1::show_shown_page() {
    const int shown = TabCtrl_GetCurSel(control(PageControl1));
    // Before the list is shown: during a check show_lines passes over hidden pages, so this one
    // may lack lines. No current tab (-1) leaves all three lists hidden.
    if (shown >= 0) views_[shown]->sync();
    for (int page = 0; page < 3; ++page)
        ShowWindow(control(kLists[page]), page == shown ? SW_SHOW : SW_HIDE);
    for (ControlId id : {sbDelBat, sbSalvage})
        ShowWindow(control(id), shown == 2 ? SW_SHOW : SW_HIDE);
}

// The object travels in CREATESTRUCTW and is then kept in the window's user data. Messages that
// come before WM_NCCREATE, such as WM_GETMINMAXINFO, or after WM_NCDESTROY find null there and get
// the default handling.
LRESULT CALLBACK TForm1::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* made = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        made->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return form->handle(message, wparam, lparam);
}

// A case that returns has dealt with the message completely; one that breaks lets DefWindowProcW
// do its part as well.
LRESULT TForm1::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    // A copy, because WM_NCDESTROY clears window_ and DefWindowProcW still needs the handle after
    // that.
    HWND window = window_;
    switch (message) {
        case WM_COMMAND:
            on_command(LOWORD(wparam));
            return 0;
        case WM_NOTIFY:
            return on_notify(*reinterpret_cast<const NMHDR*>(lparam));
        case WM_DROPFILES:
            on_drop(reinterpret_cast<HDROP>(wparam));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wparam) == WA_INACTIVE) {
                remember_focus();
                break;
            }
            // FormActivate runs once the activation itself is over: it may run a whole check.
            PostMessageW(window_, kActivated, 0, 0);
            // A nonzero high word means the window is minimised, where no control can take the
            // keys. After a restored focus the default handling is skipped, as it would set the
            // focus to the window itself.
            if (HIWORD(wparam) == 0 && restore_focus()) return 0;
            break;
        case kActivated:
            guarded([this] { core_.FormActivate(); });
            return 0;
        case kSyncLists:
            guarded([&] {
                on_list_step(static_cast<int>(wparam), static_cast<ResultListView::Step>(lparam));
            });
            return 0;
        case kReportErrors: {
            std::vector<std::exception_ptr> errors;
            // Emptied before the first box opens: a box runs its own message loop, in which
            // report_later may add more errors. If two errors are waiting, the first message shows
            // both and the second finds nothing.
            errors.swap(errors_to_report_);
            for (const std::exception_ptr& error : errors)
                show_error(errors_, error);
            return 0;
        }
        case WM_SETCURSOR:
            if (busy_) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                // TRUE ends the handling here, so the default cannot put the arrow back.
                return TRUE;
            }
            break;
        case WM_SHOWWINDOW:
            if (wparam != FALSE) application_.show();
            break;
        case WM_SYSCOMMAND:
            // The task bar's button is the application window's: minimised, it takes this one
            // along.
            if ((wparam & 0xFFF0) == SC_MINIMIZE) {
                application_.minimise();
                return 0;
            }
            break;
        case WM_SIZE:
            lay_out();
            return 0;
        case WM_PAINT:
            paint();
            return 0;
        case WM_DPICHANGED:
            on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_CLOSE: {
            // If FormCloseQuery throws, the assignment does not happen, this stays true and the
            // window is closed.
            bool may_close = true;
            guarded([&] { may_close = core_.FormCloseQuery(); });
            if (may_close) DestroyWindow(window_);
            return 0;
        }
        case WM_NCDESTROY:
            // The last message the window gets. The links between window and object are cut before
            // destroyed_ runs, and no member is touched after it.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            if (destroyed_) destroyed_();
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Only a control inside this window is remembered; a focus elsewhere, or on the window itself, is
// stored as null.
void TForm1::remember_focus() {
    HWND focused = GetFocus();
    focus_before_deactivation_ =
        focused != nullptr && IsChild(window_, focused) ? focused : nullptr;
}

bool TForm1::restore_focus() {
    HWND control = focus_before_deactivation_;
    // Forgotten at once, so that a remembered control is used for one activation at most.
    focus_before_deactivation_ = nullptr;
    // A control hidden or disabled since (a page changed, a check started) takes no keys.
    if (control == nullptr || !IsWindow(control) || !IsWindowVisible(control) ||
        !IsWindowEnabled(control))
        return false;
    SetFocus(control);
    return true;
}

// Takes button clicks and menu commands alike, as their identifiers do not overlap. The
// notification code is not looked at; what the edit and the combo box send ends in default.
void TForm1::on_command(int id) {
    switch (id) {
        case btnStart:
            guarded([this] { core_.btnStartClick(ui_core::Sender::btnStart); });
            break;
        case sbDirChoice:
            guarded([this] { core_.sbDirChoiceClick(); });
            break;
        case sbDelBat:
            guarded([this] { core_.sbDelBatClick(); });
            break;
        case sbSalvage:
            guarded([this] { core_.sbSalvageClick(); });
            break;
        case New1:
            guarded([this] { core_.New1Click(); });
            break;
        case Save1:
            guarded([this] { core_.Save1Click(); });
            break;
        case Exit1:
            // Posted, so that Exit takes the same way through FormCloseQuery as the close box,
            // once this command is over.
            PostMessageW(window_, WM_CLOSE, 0, 0);
            break;
        case Contents2:
            guarded([this] { core_.Contents2Click(); });
            break;
        case About1:
            guarded([this] { core_.About1Click(); });
            break;
        default:
            break;
    }
}

// Serves the tab control and the three lists. The answers go into the notification's own
// structure, and the result is 0 throughout.
LRESULT TForm1::on_notify(const NMHDR& header) {
    const auto from = static_cast<int>(header.idFrom);
    if (from == PageControl1 && header.code == TCN_SELCHANGE) {
        show_shown_page();
        guarded([this] { core_.show_status(); });
    } else if (from >= lbList1 && from <= lbList3) {
        // The list identifiers follow one another, so the difference is the page number: lbList3 -
        // lbList1 = 2, the NG list.
        ResultListView& list = view(static_cast<ListId>(from - lbList1));
        if (header.code == LVN_GETDISPINFOW) {
            // The text is made as the view draws: memory running out then is reported too.
            auto& info = *reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header));
            guarded([&] { list.fill_item(info); });
        } else if (header.code == LVN_ITEMCHANGED) {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            list.item_changed(change);
            // The selected ALL or NG line's reason goes to the status bar;
            // during a check it tells the progress, not the selected line.
            if (from != lbList2 && !core_.checking() && (change.uChanged & LVIF_STATE) != 0 &&
                ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0) {
                guarded([this] { core_.show_status(); });
            }
        }
    }
    return 0;
}

void TForm1::on_drop(HDROP drop) {
    // The paths are taken and the drop released first, so that the program
    // the items came from is not kept waiting for the check.
    std::vector<std::string> paths;
    guarded([&] {
        // The index 0xFFFFFFFF asks for the number of dropped items instead of a path.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // The length asked for leaves out the terminator, which the copy writes. A path of 8
            // characters gets a buffer of 9, and the resize to the returned 8 drops the terminator
            // again.
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
            paths.push_back(platform::narrow(path));
        }
    });
    // Outside guarded, so the drop is released even when reading a path threw. The paths read up
    // to then are still passed on.
    DragFinish(drop);
    guarded([&] { core_.WMDropFiles(paths); });
}

void TForm1::on_dpi_changed(unsigned dpi, const RECT& suggested) {
    // Set first, since the SetWindowPos below sends WM_SIZE when the size changes and lay_out then
    // already uses the new scale. The second lay_out measures the texts again in the new fonts.
    scale_ = DpiScale(dpi);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    apply_fonts();
    lay_out();
}

std::string TForm1::directory() const {
    return window_text(GetDlgItem(window_, edtDir));
}

std::string TForm1::mask_text() const {
    return window_text(GetDlgItem(window_, cbExt));
}

bool TForm1::sub_dirs() const {
    return Button_GetCheck(GetDlgItem(window_, chkSubDir)) == BST_CHECKED;
}

ListId TForm1::shown_page() const {
    const int shown = TabCtrl_GetCurSel(GetDlgItem(window_, PageControl1));
    // Any answer but 0 and 1 counts as NG, including the -1 of a tab control without a current
    // tab.
    return shown == 0 ? ListId::All : shown == 1 ? ListId::Ok : ListId::Ng;
}

// The view tells "no selection" by a negative number, which becomes an empty optional here.
std::optional<std::size_t> TForm1::selected_line(ListId list) const {
    const int line = views_[static_cast<int>(list)]->selected();
    if (line < 0) return std::nullopt;
    return static_cast<std::size_t>(line);
}

void TForm1::set_directory(const std::string& path) {
    set_window_text(control(edtDir), path);
}

void TForm1::set_mask_text(const std::string& mask) {
    set_window_text(control(cbExt), mask);
}

void TForm1::show_page(ListId page) {
    // Setting the tab from code sends no TCN_SELCHANGE, so the lists must be switched by hand
    // afterwards.
    TabCtrl_SetCurSel(control(PageControl1), static_cast<int>(page));
    show_shown_page();
}

void TForm1::set_start_caption(const std::string& caption) {
    set_window_text(control(btnStart), caption);
}

// btnStart, the tabs and the lists are left alone and stay usable while the settings are disabled.
void TForm1::set_settings_enabled(bool enabled) {
    for (ControlId id : {edtDir, cbExt, sbDirChoice, chkSubDir})
        EnableWindow(control(id), enabled);
    for (UINT menu = 0; menu < 2; ++menu)  // File1, Help1
        EnableMenuItem(MainMenu1, menu, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    // The menu bar does not redraw itself when one of its items is enabled or greyed.
    DrawMenuBar(window_);
}

void TForm1::set_busy_cursor(bool busy) {
    busy_ = busy;
    // Shown at once, since WM_SETCURSOR comes only when the mouse moves; from then on busy_ keeps
    // the wait cursor in place.
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void TForm1::accept_drops() {
    DragAcceptFiles(window_, TRUE);
}

void TForm1::hold_lists(bool held) {
    for (const auto& list : views_)
        list->hold(held);
}

void TForm1::show_lines() {
    // During a check only the page shown is kept up to date; the others take
    // their lines when they are shown, and all of them when the check ends.
    const int shown = TabCtrl_GetCurSel(control(PageControl1));
    for (int page = 0; page < 3; ++page) {
        if (!core_.checking() || page == shown) views_[page]->sync();
    }
}

void TForm1::on_list_step(int page, ResultListView::Step step) {
    // The page number comes from a message parameter and is checked before it is used as an index.
    if (page < 0 || page >= 3) return;
    if (step == ResultListView::Step::SelectNewest) {
        // Done whether or not the page is shown; a sync instead follows the same rule as in
        // show_lines.
        views_[page]->select_newest();
    } else if (!core_.checking() || page == TabCtrl_GetCurSel(control(PageControl1))) {
        views_[page]->sync();
    }
}

void TForm1::show_ng_top() {
    view(ListId::Ng).show_top();
}

void TForm1::fit_status_parts() {
    // The counts take what they need; the message the rest.
    HWND bar = control(StatusBar1);
    RECT client{};
    GetClientRect(window_, &client);
    const int counts = text_extent(bar, counts_).cx + scale_(24);
    // At 96 dpi, counts 100 wide take 124, so in a client 449 wide the message part ends at 325.
    // The -1 lets the second part run to the right edge, and a window narrower than the counts
    // leaves the message part at 0.
    const int parts[] = {std::max(0, static_cast<int>(client.right) - counts), -1};
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

void TForm1::show_status(const ui_core::StatusText& status) {
    // A part is written only when its text changed: during a check the status
    // is brought up to date many times a second, mostly with the same path,
    // and every write redraws the part.
    HWND bar = control(StatusBar1);
    std::wstring message = platform::widen(status.message);
    if (message != message_) {
        message_ = std::move(message);
        SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(message_.c_str()));
    }
    std::wstring counts = platform::widen(status.counts);
    if (counts != counts_) {
        // The parts are fitted again only when the number of characters changes: "9" to "10" moves
        // the border, "10" to "11" does not, which spares redrawing the whole bar at each step.
        const bool resize = counts.size() != counts_.size();
        // Stored before fit_status_parts, which measures counts_.
        counts_ = std::move(counts);
        if (resize) fit_status_parts();
        SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(counts_.c_str()));
    }
}

void TForm1::handle_events() {
    handle_pending_messages();
}

void TForm1::close_later() {
    // Posted, so the caller finishes first and the close then asks FormCloseQuery like any other.
    PostMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm1::report_later(std::exception_ptr error) {
    try {
        // Kept before the message is posted, so that kReportErrors finds it. The caller goes on
        // without waiting for the box to be closed.
        errors_to_report_.push_back(std::move(error));
        PostMessageW(window_, kReportErrors, 0, 0);
    } catch (...) {
        // Not even the report could be kept: there is no memory left to tell it with.
    }
}

}  // namespace kestrow::ui_win32
