/*
 * Collects UTF-8 bytes in pending_ and writes them to the console as UTF-16. The buffer has no put
 * area, so single characters come through overflow and runs through xsputn; sync does the writing,
 * on a flush or when overflow gets a line end.
 */
#include "app/console/console_output_windows.h"

#include "platform/wide_text.h"

namespace kestrow::console {
namespace {

// How many bytes at the end of `text` start a UTF-8 character that is not whole yet.
std::size_t unfinished_tail(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        // The lead byte tells the length: for a text ending in E3 81, E3 is found 2 bytes back but
        // needs 3, so 2 bytes wait.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n' && sync() != 0) return traits_type::eof();
    return c;
}

std::streamsize ConsoleOutput::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
}

int ConsoleOutput::sync() {
    const std::size_t whole = pending_.size() - unfinished_tail(pending_);
    const std::wstring wide = platform::widen(std::string_view(pending_).substr(0, whole));
    // Removed before writing, so a failed write is not repeated by the next sync.
    pending_.erase(0, whole);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(console_, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                           &written, nullptr) ||
            written == 0) {
            return -1;
        }
        // WriteConsoleW may take only part of the text.
        done += written;
    }
    return 0;
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace kestrow::console
