/*
 * Splits input into lines over a buffer of fixed size, either only counting them or handing them
 * out one at a time. A line that lies whole in the buffer is given as a view into it; one that
 * crosses a refill is put together in a separate string first.
 */
#include "app/console/line_reader.h"

#include <cstring>

namespace kestrow::console {

namespace {

constexpr std::size_t kPiece = 1024 * 1024;

}  // namespace

std::size_t count_lines(InputFile& input, char end, bool keep_unended) {
    std::vector<char> buffer(kPiece);
    std::size_t lines = 0;
    bool unended = false;  // the last piece read ends inside a line
    while (const std::size_t got = input.read(buffer.data(), buffer.size())) {
        const char* at = buffer.data();
        const char* const stop = at + got;
        while (const void* found = std::memchr(at, end, static_cast<std::size_t>(stop - at))) {
            ++lines;
            at = static_cast<const char*>(found) + 1;
        }
        // With '\n' as the end, "a\nb" leaves "b" open: 2 lines when unended ones are kept,
        // otherwise 1.
        unended = at != stop;
    }
    return lines + (keep_unended && unended ? 1 : 0);
}

LineReader::LineReader(InputFile& input, char end, bool keep_unended)
    : input_(input), end_(end), keep_unended_(keep_unended), buffer_(kPiece) {}

bool LineReader::next(std::string& line) {
    std::string_view found;
    if (!next(found)) {
        line.clear();
        return false;
    }
    line.assign(found);
    return true;
}

bool LineReader::next(std::string_view& line) {
    gathered_.clear();
    bool gathering = false;
    while (true) {
        const char* from = buffer_.data() + start_;
        const auto* found = static_cast<const char*>(std::memchr(from, end_, filled_ - start_));
        if (found != nullptr) {
            start_ = static_cast<std::size_t>(found - buffer_.data()) + 1;
            if (!gathering) {
                // The view points into the buffer, which the next call may refill.
                line = std::string_view(from, static_cast<std::size_t>(found - from));
                return true;
            }
            gathered_.append(from, found);
            line = gathered_;
            return true;
        }
        // A line that goes on past the buffer is gathered apart.
        gathered_.append(from, filled_ - start_);
        // Needed even if nothing was appended, as the rest of the line must now join what was
        // gathered.
        gathering = true;
        start_ = filled_ = 0;
        // Once a read gave nothing the input is not asked again; a terminal could deliver more
        // after its end.
        if (at_end_) break;
        filled_ = input_.read(buffer_.data(), buffer_.size());
        if (filled_ == 0) at_end_ = true;
    }
    // Nothing gathered means that the input ended right after a line end, so no line is left.
    if (gathered_.empty() || !keep_unended_) return false;
    line = gathered_;
    return true;
}

}  // namespace kestrow::console
