// A speed button: a push button that is clicked with the mouse as any other
// but takes no focus, so that the control the user was typing in keeps it.
#pragma once

#include <windows.h>

namespace kestrow::ui_win32 {

// Makes the push button `button` a speed button for the rest of its life.
void make_speed_button(HWND button);

}  // namespace kestrow::ui_win32
