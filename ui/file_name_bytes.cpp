/*
 * Converts between raw path bytes and Qt text when decoding may lose bytes. One direction climbs
 * from a path to a folder whose name makes the round trip; the other walks dialog text part by
 * part and looks up on disk the names that do not encode to an existing entry.
 */
#include "ui/file_name_bytes.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QStringList>

namespace kestrow::ui {
namespace {

// Encodes the decoded text again and compares, since a replaced byte does not come back.
bool survives_decoding(const std::string& bytes) {
    return file_name_bytes(QFile::decodeName(QByteArray::fromStdString(bytes))) == bytes;
}

// lstat looks at the entry itself, so a link whose target is gone still counts.
bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// The one entry of `folder` that Qt shows as `name`, or `fallback`.
std::string entry_shown_as(const std::string& folder, const QString& name,
                           const std::string& fallback) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return fallback;
    std::string found;
    int matches = 0;
    while (const dirent* entry = readdir(dir)) {
        if (QFile::decodeName(entry->d_name) == name) {
            found = entry->d_name;
            ++matches;
        }
    }
    closedir(dir);
    // With two or more matches the real entry is ambiguous, so the fallback is used as it is with
    // none.
    return matches == 1 ? found : fallback;
}

}  // namespace

std::string file_name_bytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString qt_openable_folder(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() && !survives_decoding(folder)) {
        // Cuts one name per turn: "/a/b" becomes "/a", then "/". A relative name without a slash
        // becomes empty, which ends the loop.
        const std::size_t slash = folder.find_last_of('/');
        folder =
            slash == std::string::npos ? std::string() : folder.substr(0, slash == 0 ? 1 : slash);
    }
    return QFile::decodeName(QByteArray::fromStdString(folder));
}

std::string path_bytes(const QString& text) {
    const QStringList names = text.split(QLatin1Char('/'));
    std::string path;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) path += '/';
        const std::string encoded = file_name_bytes(names[i]);
        // `path` already holds the real bytes of the folders before this name, so the lookup
        // happens in the right folder. An empty name comes from a leading, doubled or trailing
        // slash and adds nothing but keeps that slash.
        if (names[i].isEmpty() || exists(path + encoded)) {
            path += encoded;
        } else {
            path += entry_shown_as(path, names[i], encoded);
        }
    }
    return path;
}

}  // namespace kestrow::ui
