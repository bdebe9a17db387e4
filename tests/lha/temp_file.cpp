/*
 * Writes the given bytes to a file on construction and removes that file on destruction.
 */
#include "tests/lha/temp_file.h"

#include <unistd.h>

#include <fstream>

namespace kestrow::lha::testing {

TempFile::TempFile(const Bytes& bytes, const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("kestrow_lha_" + std::to_string(::getpid()) + "_" + name)) {
    // The stream closes as the constructor ends, so the bytes are flushed before path() is used.
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TempFile::~TempFile() {
    std::filesystem::remove(path_);
}

}  // namespace kestrow::lha::testing
