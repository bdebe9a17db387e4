#include "console_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/checker.h"

namespace kestrow::console {

using engine::ListId;

namespace {

// The end of `text` that fits in `room` bytes, not starting inside a UTF-8 sequence.
std::string tail(const std::string& text, std::size_t room) {
    if (text.size() <= room) return text;
    std::size_t from = text.size() - room + 3;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from;
    return "..." + text.substr(from);
}

// A path as one output line. Like `sha256sum -c`, a path holding a line
// break is written with a leading backslash and its backslashes and line
// breaks escaped, so that every result stays on one line.
std::string printable(const std::string& path) {
    if (path.find_first_of("\n\r") == std::string::npos) return path;
    std::string out = "\\";
    for (char c : path) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

ConsoleReport::ConsoleReport(std::ostream& out, bool quiet, std::ostream* progress,
                             std::size_t width)
    : out_(out), quiet_(quiet), progress_(progress), width_(width < 20 ? 20 : width) {}

void ConsoleReport::append(ListId list, std::string line, std::string reason) {
    switch (list) {
        case ListId::All:
            print_pending_not_found();
            last_all_ = std::move(line);
            pending_ = true;
            break;
        case ListId::Ok:
            pending_ = false;
            ++counts_.ok;
            if (!quiet_) print(printable(line) + ": OK");
            break;
        case ListId::Ng:
            pending_ = false;
            ++counts_.ng;
            print(printable(line) + (reason.empty() ? ": NG" : ": NG (" + reason + ")"));
            break;
    }
}

void ConsoleReport::print_pending_not_found() {
    if (!pending_) return;
    pending_ = false;
    ++counts_.not_found;
    const std::string suffix = engine::not_found_line("");
    std::string path = last_all_;
    if (path.ends_with(suffix)) path.resize(path.size() - suffix.size());
    print(printable(path) + ": Not Found");
}

void ConsoleReport::print(const std::string& text) {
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
    if (!last_all_.empty() && room > 0) text += ": " + tail(printable(last_all_), room);
    *progress_ << "\r\x1b[K" << text << std::flush;
    progress_shown_ = true;
}

void ConsoleReport::finish() {
    print_pending_not_found();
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

std::string ConsoleReport::summary(double seconds) const {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f s", seconds);
    return std::to_string(counts_.checked()) + " checked: " + std::to_string(counts_.ok) + " OK, " +
           std::to_string(counts_.ng) + " NG, " + std::to_string(counts_.not_found) +
           " not found (" + time + ")";
}

}  // namespace kestrow::console
