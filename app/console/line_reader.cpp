#include "app/console/line_reader.h"

#include <cstring>

namespace kestrow::console {

namespace {

constexpr std::size_t kPiece = 64 * 1024;
constexpr std::size_t kCountingPiece = 1024 * 1024;

}  // namespace

std::size_t count_lines(InputFile& input, char end, bool keep_unended) {
    std::vector<char> buffer(kCountingPiece);
    std::size_t lines = 0;
    bool unended = false;  // the last piece read ends inside a line
    while (const std::size_t got = input.read(buffer.data(), buffer.size())) {
        const char* at = buffer.data();
        const char* const stop = at + got;
        while (const void* found = std::memchr(at, end, static_cast<std::size_t>(stop - at))) {
            ++lines;
            at = static_cast<const char*>(found) + 1;
        }
        unended = at != stop;
    }
    return lines + (keep_unended && unended ? 1 : 0);
}

LineReader::LineReader(InputFile& input, char end, bool keep_unended)
    : input_(input), end_(end), keep_unended_(keep_unended), buffer_(kPiece) {}

bool LineReader::next(std::string& line) {
    line.clear();
    while (true) {
        const char* from = buffer_.data() + start_;
        const auto* found = static_cast<const char*>(std::memchr(from, end_, filled_ - start_));
        if (found != nullptr) {
            line.append(from, found);
            start_ = static_cast<std::size_t>(found - buffer_.data()) + 1;
            return true;
        }
        // A line longer than the buffer is gathered in `line`.
        line.append(from, filled_ - start_);
        start_ = filled_ = 0;
        if (at_end_) break;
        filled_ = input_.read(buffer_.data(), buffer_.size());
        if (filled_ == 0) at_end_ = true;
    }
    if (line.empty() || !keep_unended_) {
        line.clear();
        return false;
    }
    return true;
}

}  // namespace kestrow::console
