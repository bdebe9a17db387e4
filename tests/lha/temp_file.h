// A file in the system's temporary folder for one test, removed at the end.
#pragma once

#include <filesystem>
#include <string>

#include "tests/lha/archive_builder.h"

namespace kestrow::lha::testing {

class TempFile {
public:
    // `name` is made unique to the test program's process.
    explicit TempFile(const Bytes& bytes, const std::string& name = "archive.lzh");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace kestrow::lha::testing
