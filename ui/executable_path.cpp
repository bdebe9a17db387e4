#include "ui/executable_path.h"

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

#include "ui/file_name_bytes.h"

namespace kestrow::ui {

std::string own_executable_path() {
    // The kernel's link names the file as bytes. While the program runs after
    // its file was replaced (a package upgrade), the link names the old file
    // with " (deleted)" added; the new file stands at the old name.
    std::error_code error;
    std::string path = std::filesystem::read_symlink("/proc/self/exe", error).native();
    if (error) return file_name_bytes(QCoreApplication::applicationFilePath());
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted) && !std::filesystem::exists(path, error)) {
        path.resize(path.size() - kDeleted.size());
    }
    return path;
}

}  // namespace kestrow::ui
