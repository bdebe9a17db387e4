// Windows: kestrow-check's output streams. On a console the text goes through
// the console's wide output, so that every name shows whatever the code page;
// redirected to a file or a pipe it is written as it is held: UTF-8.
#pragma once

#include <windows.h>

#include <streambuf>
#include <string>

namespace kestrow::console {

// Writes UTF-8 text to a console as UTF-16 (WriteConsoleW). A character split
// between two writes is held back until it is whole.
class ConsoleOutput final : public std::streambuf {
public:
    explicit ConsoleOutput(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    HANDLE console_;
    std::string pending_;
};

// Whether `handle` is a console (not a file or a pipe).
bool is_console(HANDLE handle);

}  // namespace kestrow::console
