// A modal dialog made without a resource: captioned, with no controls; its
// procedure makes them at their pixel places when it opens.
#pragma once

#include <windows.h>

namespace kestrow::ui_win32 {

// Shows the dialog modal to `owner` (none: to no window) and returns the
// value EndDialog gave. `procedure` gets `data` with WM_INITDIALOG.
INT_PTR run_plain_dialog(HWND owner, const wchar_t* caption, DLGPROC procedure, LPARAM data);

// Puts `window` at the centre of the screen it is on.
void centre_on_screen(HWND window);

// Sizes `window` so that its client area is `width` x `height` pixels.
void set_client_size(HWND window, int width, int height);

}  // namespace kestrow::ui_win32
