// The application title: the name the message boxes carry and the task bar shows.
#pragma once

#include <QString>

namespace kestrow::ui {

// The executable's file name without its folder, cut at its first period, every
// letter after the first in lower case: "/opt/KESTROW.EXE" gives "Kestrow".
QString application_title(const QString& executable_path);

}  // namespace kestrow::ui
