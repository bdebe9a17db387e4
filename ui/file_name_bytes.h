// Paths between the file system's bytes and Qt's file dialogs. Qt turns a
// name through QFile::decodeName, which replaces bytes that are not valid
// UTF-8; these functions find the real bytes again.
#pragma once

#include <QString>
#include <string>

namespace kestrow::ui {

// Qt text as file-name bytes, by Qt's file-name encoding (the inverse of
// QFile::decodeName for every name that decoded without loss).
std::string file_name_bytes(const QString& text);

// The nearest folder at or above `path` (bytes) whose name survives Qt's
// decoding, as Qt text; empty when there is none.
QString qt_openable_folder(const std::string& path);

// The bytes of the path a Qt dialog returned: a name Qt's decoding changed
// is found again among its folder's entries (when exactly one entry decodes
// to it); any other name is taken as Qt encodes it.
std::string path_bytes(const QString& text);

}  // namespace kestrow::ui
