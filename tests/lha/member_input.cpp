#include "member_input.h"

#include <algorithm>

#include "lha/archive_layout.h"
#include "lha/byte_source.h"

namespace kestrow::lha::testing {

std::span<const std::uint8_t> ChunkedInput::next_chunk() {
    const std::size_t n = std::min(chunk_, data_.size());
    const auto run = data_.first(n);
    data_ = data_.subspan(n);
    return run;
}

Decoded decode(DecodeFunction method, std::span<const std::uint8_t> data,
               std::uint64_t original_size, std::size_t chunk) {
    ChunkedInput in(data, chunk);
    DecodedOutput out;
    const DecodeResult result = method(in, original_size, out);
    return {result, out.size(), out.crc()};
}

Member first_member(const std::string& path) {
    const Bytes archive = read_file(path);
    BufferSource src(archive);
    find_first_header(src);
    Member member;
    member.header = read_member_header(src);
    const auto* data = archive.data() + src.position();
    member.data.assign(data, data + member.header.compressed_size);
    return member;
}

}  // namespace kestrow::lha::testing
