// libFuzzer target: the archive check over arbitrary bytes, the survey of its
// members over the same bytes, and a method decoder over them taken as a
// member's compressed data.
//
// Any crash, sanitizer report, leak, input slower than the time limit or use
// of memory above the RSS limit is a fault. So is a verdict whose reason does
// not fit it: a damaged archive always names its cause, a sound one none. So
// is a survey whose verdict is not the check's, a member it calls sound whose
// bytes do not have the size and CRC its header gives, or records out of
// archive order. So is a decoder that calls its data sound without giving
// exactly the original size, or that gives more. So is any difference between
// the two fast loops of the static LZ decoder (lz_loop.h): every input is
// checked and decoded with each, for the same verdict, reason and bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "lha/byte_source.h"
#include "lha/check.h"
#include "lha/crc16.h"
#include "lha/decoder_interface.h"
#include "lha/lz_loop.h"
#include "lha/member_header.h"
#include "lha/member_survey.h"
#include "lha/methods.h"

namespace {

using namespace kestrow::lha;

// The original size the decoders are asked for: room for long copies and
// table updates, small enough to keep each input fast.
constexpr std::uint64_t kOriginalSize = 64 * 1024;

const std::vector<MethodId>& compressed_methods() {
    static const std::vector<MethodId> ids = [] {
        std::vector<MethodId> list;
        for (const MethodId& id : known_method_ids())
            if (find_method(id).kind == MethodKind::compressed) list.push_back(id);
        return list;
    }();
    return ids;
}

// The archive check reaches a decoder only behind a header whose check values
// hold, which keeps most changed bytes away from deep decoder states; decoded
// directly, the bytes reach them at once. The first byte picks the method (one
// per input keeps the target fast), the rest is the data.
// Keeps the bytes a decoder writes.
class KeptBytes final : public MemberDataSink {
public:
    bool begin(const MemberRecord&) override { return true; }
    void write(std::span<const std::uint8_t> bytes) override {
        kept.insert(kept.end(), bytes.begin(), bytes.end());
    }
    void end(const MemberRecord&) override {}

    std::vector<std::uint8_t> kept;
};

struct Decoded {
    DecodeResult result;
    std::vector<std::uint8_t> bytes;
};

Decoded decode_with(LzLoop loop, const MethodId& id, std::span<const std::uint8_t> data) {
    use_lz_loop(loop);
    WholeInput in(data);
    KeptBytes sink;
    DecodedOutput out(nullptr, &sink);
    const DecodeResult result = find_method(id).decode(in, kOriginalSize, out);
    if (result.ok() ? out.size() != kOriginalSize : out.size() >= kOriginalSize) {
        std::fprintf(stderr, "%s, %s loop: %s after %llu of %llu bytes\n", method_text(id).c_str(),
                     lz_loop_name(loop), result.ok() ? "sound" : "failed",
                     static_cast<unsigned long long>(out.size()),
                     static_cast<unsigned long long>(kOriginalSize));
        std::abort();
    }
    return {result, std::move(sink.kept)};
}

void decode_directly(std::span<const std::uint8_t> input) {
    if (input.empty()) return;
    const auto& methods = compressed_methods();
    const MethodId& id = methods[input[0] % methods.size()];
    const Decoded free = decode_with(LzLoop::branch_free, id, input.subspan(1));
    const Decoded branching = decode_with(LzLoop::with_branches, id, input.subspan(1));
    if (free.result.error != branching.result.error ||
        std::strcmp(free.result.detail, branching.result.detail) != 0 ||
        free.bytes != branching.bytes) {
        std::fprintf(stderr,
                     "%s: the loops differ: branch-free \"%s\" after %zu bytes, "
                     "with branches \"%s\" after %zu bytes\n",
                     method_text(id).c_str(), free.result.detail, free.bytes.size(),
                     branching.result.detail, branching.bytes.size());
        std::abort();
    }
}

Verdict check_with(LzLoop loop, std::span<const std::uint8_t> archive) {
    use_lz_loop(loop);
    std::uint64_t progress_calls = 0;
    return check_buffer(archive, [&progress_calls] { ++progress_calls; });
}

[[noreturn]] void fault(const char* what, const MemberRecord& member) {
    std::fprintf(stderr, "%s: member at offset %llu\n", what,
                 static_cast<unsigned long long>(member.offset));
    std::abort();
}

// Counts and hashes each member's bytes, and holds a member called sound to
// the size and CRC its header gives, read again from the archive.
class CheckingSink final : public MemberDataSink {
public:
    explicit CheckingSink(std::span<const std::uint8_t> archive) : archive_(archive) {}

    bool begin(const MemberRecord& member) override {
        if (open_) fault("begin inside a member", member);
        open_ = true;
        size_ = 0;
        crc_ = 0;
        return true;
    }

    void write(std::span<const std::uint8_t> bytes) override {
        size_ += bytes.size();
        crc_ = crc16_update(crc_, bytes.data(), bytes.size());
    }

    void end(const MemberRecord& member) override {
        if (!open_) fault("end without begin", member);
        open_ = false;
        if (member.state != MemberRecord::State::sound) return;
        BufferSource src(archive_);
        src.seek(member.offset);
        const MemberHeader header = read_member_header(src);
        if (size_ != header.original_size || crc_ != header.crc)
            fault("sound member with a wrong size or CRC", member);
    }

private:
    std::span<const std::uint8_t> archive_;
    bool open_ = false;
    std::uint64_t size_ = 0;
    std::uint16_t crc_ = 0;
};

void survey(std::span<const std::uint8_t> archive, const Verdict& check) {
    CheckingSink sink(archive);
    const Survey survey = survey_buffer(archive, &sink);
    if (survey.verdict.kind != check.kind || survey.verdict.reason != check.reason) {
        std::fprintf(stderr, "survey verdict \"%s\", check verdict \"%s\"\n",
                     survey.verdict.reason.c_str(), check.reason.c_str());
        std::abort();
    }
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < survey.members.size(); ++i) {
        const MemberRecord& m = survey.members[i];
        if (i > 0 && m.offset <= previous) fault("records out of archive order", m);
        previous = m.offset;
        if ((m.state == MemberRecord::State::sound) != m.reason.empty())
            fault("a reason that does not fit the state", m);
        if (check.sound() && m.state != MemberRecord::State::sound)
            fault("a sound archive with a member not sound", m);
        if (m.state == MemberRecord::State::unreachable && !m.name.empty())
            fault("an unreachable stretch with a name", m);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Verdict verdict = check_with(LzLoop::branch_free, {data, size});
    const Verdict branching = check_with(LzLoop::with_branches, {data, size});
    if (branching.kind != verdict.kind || branching.reason != verdict.reason) {
        std::fprintf(stderr, "the loops differ: branch-free \"%s\", with branches \"%s\"\n",
                     verdict.reason.c_str(), branching.reason.c_str());
        std::abort();
    }
    // Bytes in memory are always looked at: sound without a reason, or damaged with one.
    if (verdict.kind == Verdict::Kind::unopened || verdict.sound() != verdict.reason.empty()) {
        std::fprintf(stderr, "verdict %d with reason \"%s\"\n", static_cast<int>(verdict.kind),
                     verdict.reason.c_str());
        std::abort();
    }
    survey({data, size}, verdict);
    decode_directly({data, size});
    return 0;
}
