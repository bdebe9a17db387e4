// What a replacing file does alike on every system: gathering the content
// into large writes.
#include "output/replacing_file.h"

namespace kestrow::output {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::write(std::string_view bytes) {
    if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
    if (buffer_.size() + bytes.size() > kBufferSize) flush_buffer();
    if (bytes.size() >= kBufferSize) {
        write_out(bytes);
    } else {
        buffer_.append(bytes);
    }
}

void ReplacingFile::flush_buffer() {
    write_out(buffer_);
    buffer_.clear();
}

}  // namespace kestrow::output
