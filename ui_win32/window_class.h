// The program's own window classes: its icon, the arrow cursor.
#pragma once

#include <windows.h>

namespace kestrow::ui_win32 {

// Registers the class `name` with `procedure` and `background` (none: the
// window paints all of itself) once per class, however often it is called.
// Throws when the system refuses it.
void register_window_class(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr);

}  // namespace kestrow::ui_win32
