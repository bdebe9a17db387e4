// File URLs for paths that are bytes.
#pragma once

#include <QUrl>
#include <string_view>

namespace kestrow::ui {

// A "file://" URL for an absolute path, every byte that is not a plain URL
// character percent-encoded, so that a name that is not valid UTF-8 reaches
// the program that opens the URL byte for byte.
QUrl local_file_url(std::string_view absolute_path);

}  // namespace kestrow::ui
