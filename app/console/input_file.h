// A file read from start to end in pieces: a list of paths or a journal,
// from a named file or standard input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrow::console {

class InputFile {
public:
    // Opens `path` ("-": standard input, which is then not closed). Throws
    // std::runtime_error naming the file and why it cannot be read.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Whether it does not exist: then read() gives nothing.
    bool missing() const { return missing_; }

    // Whether it is a regular file, which a second reader finds the same (not
    // a pipe, a terminal or a device).
    bool regular() const;

    // Reads up to `size` bytes into `buffer`; 0 at the end. Throws
    // std::runtime_error naming the file and why it cannot be read.
    std::size_t read(char* buffer, std::size_t size);

private:
    std::string name_;
    std::intptr_t file_ = -1;  // the descriptor (on Windows the HANDLE)
    bool owned_ = false;
    bool missing_ = false;
};

// "cannot read 'NAME': reason".
std::string cannot_read(const std::string& name, int error);

}  // namespace kestrow::console
