/*
 * Percent-encodes a path's bytes without decoding them as text, then parses the result as a file
 * URL.
 */
#include "ui/local_file_url.h"

#include <QByteArray>

namespace kestrow::ui {

QUrl local_file_url(std::string_view absolute_path) {
    const QByteArray bytes(absolute_path.data(), static_cast<qsizetype>(absolute_path.size()));
    // A space becomes "%20" and the byte FF "%FF", while "/" stays a separator.
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

}  // namespace kestrow::ui
