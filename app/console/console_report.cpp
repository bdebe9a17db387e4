/*
 * Counts each check result, prints it as a plain or JSON line on out_, and sums up at the end;
 * troubles go to err_. A progress line may stand on the terminal between results: show_progress
 * draws it, progress_shown_ remembers it, and the printing methods erase it first. print, flush
 * and finish clear errno, write, and then call check_written, which throws if the stream has
 * failed. Nothing is locked, so calls must come one at a time.
 */
#include "app/console/console_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "app/console/result_record.h"
#include "i18n/reason_text.h"
#include "i18n/text.h"
#include "platform/escaped.h"

namespace kestrow::console {

using engine::Verdict;
using i18n::fill;
using i18n::tr;
using i18n::trc;
using i18n::trn;

namespace {

// The end of `text` that fits in `room` bytes, not starting inside a UTF-8 sequence.
std::string tail(const std::string& text, std::size_t room) {
    if (text.size() <= room) return text;
    // The three dots count towards `room`, which must be at least 3: 30 bytes with room for 20
    // start at byte 13, and 17 bytes plus the dots make 20. Skipping continuation bytes afterwards
    // can only shorten the result.
    std::size_t from = text.size() - room + 3;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from;
    return "..." + text.substr(from);
}

// A path as one result line, as `sha256sum -c` writes it.
std::string printable(const std::string& path) {
    return platform::escaped(path, platform::Escaping::ResultLine);
}

// "120 files/s, 3.4 MiB/s".
std::string rates(std::size_t files, std::uint64_t bytes, double seconds) {
    // `seconds` must be above 0, which show_progress checks. 10485760 bytes in 2 seconds give
    // "5.0".
    char file_rate[32];
    char byte_rate[32];
    std::snprintf(file_rate, sizeof file_rate, "%.0f", static_cast<double>(files) / seconds);
    std::snprintf(byte_rate, sizeof byte_rate, "%.1f",
                  static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds);
    return fill(tr("{files} files/s, {mib} MiB/s"), {{"files", file_rate}, {"mib", byte_rate}});
}

// `text`, the translation chosen for `count`, with the count filled in.
std::string counted(std::size_t count, const std::string& text) {
    return fill(text, {{"count", std::to_string(count)}});
}

}  // namespace

ConsoleReport::ConsoleReport(std::ostream& out, std::ostream& err, bool quiet, bool json,
                             std::ostream* progress, std::size_t width)
    : out_(out),
      err_(err),
      quiet_(quiet),
      json_(json),
      progress_(progress),
      width_(width < 20 ? 20 : width) {}

void ConsoleReport::count(const engine::CheckResult& result) {
    if (result.recalled) ++counts_.recalled;
    // Recalled archives were not read in this run, so their sizes would inflate the byte rate.
    if (result.stamp && !result.recalled) counts_.bytes += result.stamp->size;
    switch (result.verdict) {
        case Verdict::ok:
            ++counts_.ok;
            break;
        case Verdict::ng:
            ++counts_.ng;
            break;
        case Verdict::not_found:
            ++counts_.not_found;
            break;
        case Verdict::unreadable:
            if (result.trouble == engine::Trouble::Kind::Folder) {
                ++counts_.unreadable_folders;
            } else {
                ++counts_.unreadable_archives;
            }
            break;
    }
}

void ConsoleReport::result(const engine::CheckResult& result) {
    count(result);
    const std::string& path = result.path;
    // Told on err_ even with quiet or JSON output; JSON output then gets its own line for the path
    // as well.
    if (result.verdict == Verdict::unreadable) note(path, i18n::reason_text(result.reason));
    // Quiet drops OK lines in both formats, but the path is kept so that the progress line still
    // moves on.
    if (quiet_ && result.verdict == Verdict::ok) {
        last_path_ = path;
        return;
    }
    if (json_) return print(path, result_line(result));
    // The line is put together in memory kept from line to line.
    if (platform::has_line_break(path)) {
        // Escaping the line break keeps one result on one line.
        line_ = printable(path);
    } else {
        line_ = path;
    }
    switch (result.verdict) {
        case Verdict::ok:
            line_ += ": OK\n";
            break;
        case Verdict::ng:
            line_ += ": NG";
            if (!result.reason.empty()) line_ += " (" + i18n::reason_text(result.reason) + ")";
            line_ += '\n';
            break;
        case Verdict::not_found:
            line_ += ": Not Found\n";
            break;
        case Verdict::unreadable:
            // note has already told this path, and the plain output has no line for it.
            return;
    }
    print(path, line_);
}

void ConsoleReport::no_file_matched(const std::string& folder, const std::string& mask,
                                    const engine::TextRules& rules) {
    // An empty filter and a named extension each get their own explanation; with ".*" the message
    // stays short, as there is no extension to name.
    const std::string filter = engine::mask_filter(mask, rules);
    std::string text = fill(tr("no file matched the mask '{mask}'"), {{"mask", mask}});
    if (filter.empty()) {
        text +=
            tr(" (it checks only files without an extension; only the mask's last extension "
               "counts, and wildcards in it are not expanded)");
    } else if (filter != ".*") {
        text += fill(tr(" (it checks only files whose extension is '{extension}'; only the mask's "
                        "last extension counts, and wildcards in it are not expanded)"),
                     {{"extension", filter}});
    }
    note(folder, text);
}

void ConsoleReport::note(const std::string& path, const std::string& text) {
    erase_progress();
    // Results still buffered in out_ are put out first, so that on a shared terminal the message
    // follows them.
    out_.flush();
    err_ << kProgram << ": '" << printable(path) << "': " << text << '\n';
}

void ConsoleReport::print(const std::string& path, const std::string& text) {
    last_path_ = path;
    erase_progress();
    // Cleared so that check_written does not report the cause of some earlier, unrelated failure.
    errno = 0;
    out_ << text;
    check_written();
}

void ConsoleReport::erase_progress() {
    // Also keeps a null progress_ from being used, since only show_progress sets the flag, after
    // its own null check.
    if (!progress_shown_) return;
    *progress_ << "\r\x1b[K" << std::flush;
    progress_shown_ = false;
}

void ConsoleReport::show_progress(double seconds, const ListProgress& list) {
    if (progress_ == nullptr) return;
    // The result lines go to the same terminal: put them out before the progress line.
    out_.flush();
    std::string text =
        fill(tr("{checked} checked, {ng} NG"),
             {{"checked", std::to_string(counts_.checked())}, {"ng", std::to_string(counts_.ng)}});
    // What is added only while it leaves room for a path.
    const auto add = [&](const std::string& more) {
        // Leaves 20 columns for the path: at width 80, a text of 20 takes an addition of 40 but
        // not of 41. Sizes are in bytes, so text beyond ASCII counts for more than it shows. The
        // list's progress is offered before the rates and so gets the space first.
        if (text.size() + more.size() + 20 <= width_) text += more;
    };
    const std::string comma = trc("between the parts of the progress line", ", ");
    if (const std::string listed = list_progress_text(list, seconds); !listed.empty())
        add(comma + listed);
    if (seconds > 0)
        add(comma + rates(counts_.checked() - counts_.recalled, counts_.bytes, seconds));
    // The newest path, cut from the left to keep the line within the terminal's width.
    const std::size_t room = width_ > text.size() + 8 ? width_ - text.size() - 3 : 0;
    // The 3 taken off covers ": " and one free column, so the line does not wrap: at width 80 with
    // 30 bytes of text, room is 47 and the line ends at 79. With 8 columns or fewer left, no path
    // is shown.
    if (!last_path_.empty() && room > 0) text += ": " + tail(printable(last_path_), room);
    *progress_ << "\r\x1b[K" << text << std::flush;
    progress_shown_ = true;
}

void ConsoleReport::flush() {
    errno = 0;
    out_.flush();
    check_written();
}

void ConsoleReport::finish(double seconds, bool interrupted) {
    erase_progress();
    if (json_) {
        errno = 0;
        out_ << summary_line(counts_, seconds, interrupted);
        check_written();
    }
    errno = 0;
    // Buffered output may fail only when flushed, so this last check can be the first to notice a
    // full disk.
    out_.flush();
    check_written();
}

void ConsoleReport::check_written() const {
    // A failed stream stays failed, so an error from an unchecked flush in note or show_progress
    // is caught here at the next check, perhaps without its cause.
    if (out_) return;
    std::string message = tr("cannot write the results");
    if (errno != 0) message += std::string(": ") + std::strerror(errno);
    throw std::runtime_error(message);
}

// Missing paths are not part of the checked number: 9 OK, 3 NG and 1 not found give 12 checked.
// Unreadable folders and archives are named only when there are some.
std::string ConsoleReport::summary(double seconds, bool interrupted) const {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f s", seconds);
    std::string text = fill(tr("{checked} checked: {ok} OK, {ng} NG, {not_found} not found"),
                            {{"checked", std::to_string(counts_.checked())},
                             {"ok", std::to_string(counts_.ok)},
                             {"ng", std::to_string(counts_.ng)},
                             {"not_found", std::to_string(counts_.not_found)}});
    if (interrupted) text = fill(tr("interrupted: {summary}"), {{"summary", text}});
    if (counts_.unreadable_folders > 0) {
        text += counted(counts_.unreadable_folders,
                        trn(", {count} folder could not be read",
                            ", {count} folders could not be read", counts_.unreadable_folders));
    }
    if (counts_.unreadable_archives > 0) {
        text += counted(counts_.unreadable_archives,
                        trn(", {count} archive could not be opened",
                            ", {count} archives could not be opened", counts_.unreadable_archives));
    }
    return text + " (" + time + ")";
}

}  // namespace kestrow::console
