#include "app/console/console_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/escaped.h"

namespace kestrow::console {

namespace {

// The end of `text` that fits in `room` bytes, not starting inside a UTF-8 sequence.
std::string tail(const std::string& text, std::size_t room) {
    if (text.size() <= room) return text;
    std::size_t from = text.size() - room + 3;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from;
    return "..." + text.substr(from);
}

// A path as one result line, as `sha256sum -c` writes it.
std::string result_line(const std::string& path) {
    return platform::escaped(path, platform::Escaping::ResultLine);
}

// "1 folder", "2 folders".
std::string counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

ConsoleReport::ConsoleReport(std::ostream& out, std::ostream& err, bool quiet,
                             std::ostream* progress, std::size_t width)
    : out_(out), err_(err), quiet_(quiet), progress_(progress), width_(width < 20 ? 20 : width) {}

void ConsoleReport::sound(const std::string& path) {
    ++counts_.ok;
    if (!quiet_) {
        print(path, result_line(path) + ": OK");
    } else {
        last_path_ = path;
    }
}

void ConsoleReport::damaged(const std::string& path, const std::string& reason,
                            const std::string& /*absolute*/) {
    ++counts_.ng;
    print(path, result_line(path) + (reason.empty() ? ": NG" : ": NG (" + reason + ")"));
}

void ConsoleReport::not_found(const std::string& path) {
    ++counts_.not_found;
    print(path, result_line(path) + ": Not Found");
}

void ConsoleReport::unreadable(const engine::Trouble& trouble) {
    if (trouble.kind == engine::Trouble::Kind::Folder) {
        ++counts_.unreadable_folders;
    } else {
        ++counts_.unreadable_archives;
    }
    note(trouble.path, trouble.reason);
}

void ConsoleReport::no_file_matched(const std::string& folder, const std::string& mask,
                                    const engine::TextRules& rules) {
    const std::string filter = engine::mask_filter(mask, rules);
    std::string text = "no file matched the mask '" + mask + "'";
    if (filter != ".*") {
        text += filter.empty() ? " (it checks only files without an extension"
                               : " (it checks only files whose extension is '" + filter + "'";
        text += "; only the mask's last extension counts, and wildcards in it are not expanded)";
    }
    note(folder, text);
}

void ConsoleReport::note(const std::string& path, const std::string& text) {
    erase_progress();
    out_.flush();
    err_ << kProgram << ": '" << platform::escaped(path, platform::Escaping::Controls)
         << "': " << text << '\n';
}

void ConsoleReport::print(const std::string& path, const std::string& text) {
    last_path_ = path;
    erase_progress();
    errno = 0;
    out_ << text << '\n';
    check_written();
}

void ConsoleReport::erase_progress() {
    if (!progress_shown_) return;
    *progress_ << "\r\x1b[K" << std::flush;
    progress_shown_ = false;
}

void ConsoleReport::show_progress() {
    if (progress_ == nullptr) return;
    // The result lines go to the same terminal: put them out before the progress line.
    out_.flush();
    std::string text =
        std::to_string(counts_.checked()) + " checked, " + std::to_string(counts_.ng) + " NG";
    // The newest path, cut from the left to keep the line within the terminal's width.
    const std::size_t room = width_ > text.size() + 8 ? width_ - text.size() - 3 : 0;
    if (!last_path_.empty() && room > 0)
        text += ": " + tail(platform::escaped(last_path_, platform::Escaping::Controls), room);
    *progress_ << "\r\x1b[K" << text << std::flush;
    progress_shown_ = true;
}

void ConsoleReport::finish() {
    erase_progress();
    errno = 0;
    out_.flush();
    check_written();
}

void ConsoleReport::check_written() const {
    if (out_) return;
    std::string message = "cannot write the results";
    if (errno != 0) message += std::string(": ") + std::strerror(errno);
    throw std::runtime_error(message);
}

std::string ConsoleReport::summary(double seconds, bool interrupted) const {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f s", seconds);
    std::string text =
        std::string(interrupted ? "interrupted: " : "") + std::to_string(counts_.checked()) +
        " checked: " + std::to_string(counts_.ok) + " OK, " + std::to_string(counts_.ng) + " NG, " +
        std::to_string(counts_.not_found) + " not found";
    if (counts_.unreadable_folders > 0) {
        text += ", " + counted(counts_.unreadable_folders, "folder") + " could not be read";
    }
    if (counts_.unreadable_archives > 0) {
        text += ", " + counted(counts_.unreadable_archives, "archive") + " could not be opened";
    }
    return text + " (" + time + ")";
}

}  // namespace kestrow::console
