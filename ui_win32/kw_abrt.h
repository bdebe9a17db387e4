// The about box: "Brannock", the version line and three lines of credits, at
// the designed sizes scaled for the screen, centred on it. OK (a check mark
// beside its caption), Enter, Esc or the close box closes it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui_win32/dpi_scale.h"
#include "ui_win32/ok_glyph.h"
#include "ui_win32/window_font.h"

namespace kestrow::ui_win32 {

class TfrmAbort {
public:
    // `version_line` goes into lblVersion.
    explicit TfrmAbort(std::string version_line) : version_line_(std::move(version_line)) {}

    // Shows the box modal to `owner` and returns when it is closed.
    void show_modal(HWND owner);

private:
    static INT_PTR CALLBACK dialog_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam);
    void create_controls();
    void paint();

    std::string version_line_;
    HWND box_ = nullptr;
    DpiScale scale_;
    std::vector<WindowFont> fonts_;
    std::unique_ptr<OkGlyph> ok_glyph_;
    HWND Label1 = nullptr;
};

}  // namespace kestrow::ui_win32
