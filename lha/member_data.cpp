#include "lha/member_data.h"

#include "lha/damage.h"
#include "lha/decoder_interface.h"
#include "lha/method_decoders.h"
#include "lha/methods.h"

namespace kestrow::lha {
namespace {

// A member's compressed bytes: never more than its compressed size.
class MemberInput final : public CompressedInput {
public:
    MemberInput(ByteSource& src, std::uint64_t size) : src_(src), left_(size) {}

    std::span<const std::uint8_t> next_chunk() override {
        if (left_ == 0) return {};
        const auto run = src_.take(left_);
        left_ -= run.size();
        return run;
    }

    std::uint64_t left() const { return left_; }

private:
    ByteSource& src_;
    std::uint64_t left_;
};

// The method the member's data is decoded with: the one its id names, except
// that LHARK writes a coding of its own under the id -lh7-, told apart only by
// a level-1 header with the OS id 0x20 (no other -lh7- writer uses that pair).
Method member_method(const MemberHeader& header) {
    if (header.level == 1 && header.os_id == 0x20 && method_text(header.method) == "-lh7-")
        return {MethodKind::compressed, decode_lhark};
    return find_method(header.method);
}

}  // namespace

Method check_member_layout(const ByteSource& src, const MemberHeader& header) {
    const Method method = member_method(header);
    switch (method.kind) {
        case MethodKind::unsupported:
            throw Damage("unsupported method " + method_text(header.method));
        case MethodKind::folder:
            // A folder or link entry has no data; bytes here would be skipped unchecked.
            if (header.compressed_size != 0)
                throw Damage(damaged_header(header.offset, "folder entry with data"));
            break;
        case MethodKind::stored:
            if (header.compressed_size != header.original_size)
                throw Damage(in_member("wrong size", header.name));
            break;
        case MethodKind::compressed:
            break;
    }
    if (header.compressed_size > src.size() - src.position())
        throw Damage(in_member("data ends early", header.name));
    return method;
}

void check_member_data(ByteSource& src, const MemberHeader& header, const ProgressHook& progress,
                       MemberDataSink* sink) {
    const Method method = check_member_layout(src, header);
    if (method.kind == MethodKind::folder) return;
    auto fail = [&](const char* what, const std::string& detail = "") {
        throw Damage(in_member(what, header.name) + detail);
    };
    MemberInput in(src, header.compressed_size);
    DecodedOutput out(&progress, sink);
    if (header.original_size > 0) {
        const DecodeResult result = method.decode(in, header.original_size, out);
        if (result.error == DecodeError::data_ends_early) fail("data ends early");
        if (result.error == DecodeError::bad_data)
            fail("bad compressed data", " (" + std::string(result.detail) + ")");
    }
    if (out.size() != header.original_size) fail("wrong size");
    if (out.crc() != header.crc) fail("CRC mismatch");
    if (src.skip(in.left()) != in.left()) throw Damage(in_member("data ends early", header.name));
}

}  // namespace kestrow::lha
