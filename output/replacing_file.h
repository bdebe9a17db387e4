// A file written beside its target and put in its place whole: the target is
// either replaced by the complete new content or left as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrow::output {

class ReplacingFile {
public:
    // Starts a new content for `target` (on POSIX systems a link is followed,
    // so the file it names is replaced). An existing target must be a regular
    // file the process may write; it keeps its permissions. Throws OutputError
    // (Create), naming `target`.
    explicit ReplacingFile(std::string target);
    // Without commit(), the new content is thrown away and the target stays as it was.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Throws OutputError (Write).
    void write(std::string_view bytes);

    // Flushes the new content to disk and renames it over the target.
    // Throws OutputError (Write, or Create when the rename fails).
    void commit();

private:
    void flush_buffer();
    void write_out(std::string_view bytes);  // to the temporary file
    void discard() noexcept;

    std::string target_;    // as given, for messages
    std::string replaced_;  // the file that is replaced (the target, links followed)
    std::string temporary_;
    std::intptr_t file_ = -1;  // the temporary file's descriptor (Windows: HANDLE) while open
    std::string buffer_;
};

}  // namespace kestrow::output
