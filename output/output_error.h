// Why a list file or a delete batch could not be written.
#pragma once

#include <stdexcept>
#include <string>

namespace kestrow::output {

enum class OutputFault {
    Create,           // the file cannot be created (or replaced)
    Write,            // writing its content failed
    LineBreakInLine,  // a list line holds CR or LF and would read back as two lines
    UnsafeBatchPath,  // a path a quoted batch command cannot carry literally
    NotInCodePage,    // a line the file's code page has no form for (Windows)
};

// The message (what()) is for a console user; a window words its own text
// from fault(), path() and error_number().
class OutputError : public std::runtime_error {
public:
    // `path` is the file for Create and Write, the offending list line otherwise;
    // `error_number` is the system's error number (errno; on Windows a
    // GetLastError() code), or 0.
    OutputError(OutputFault fault, std::string path, int error_number = 0);

    OutputFault fault() const { return fault_; }
    const std::string& path() const { return path_; }
    int error_number() const { return error_number_; }

private:
    OutputFault fault_;
    std::string path_;
    int error_number_;
};

}  // namespace kestrow::output
