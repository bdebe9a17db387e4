// Decoded throughput of the method decoders, one benchmark per archive named
// on the command line: every member is decoded from memory (CRC included, as
// in a check), and the rate is reported in original bytes per second. Reading
// the file and walking the headers are left out; bench/lha-throughput times the
// whole check against the peer tools.
//
// Usage: decode_speed [benchmark options] [--lz-loop=LOOP] ARCHIVE...
//   (make archives with, for example: jlha ao7 big.lzh FILES)
// LOOP names the fast loop of the static LZ methods (-lh4- to -lh7-, lz_loop.h):
// branch-free, with-branches, or both, which measures each archive with each
// loop in turn (ARCHIVE/branch-free, ARCHIVE/with-branches). Without it, the
// loop the programs choose for this processor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lha/archive_layout.h"
#include "lha/byte_source.h"
#include "lha/decoder_interface.h"
#include "lha/lz_loop.h"
#include "lha/member_header.h"
#include "lha/methods.h"

namespace {

using namespace kestrow::lha;

struct Member {
    DecodeFunction decode;
    std::span<const std::uint8_t> data;
    std::uint64_t original_size;
    std::uint16_t crc;
};

struct Archive {
    std::vector<std::uint8_t> bytes;
    std::vector<Member> members;
    std::uint64_t original_bytes = 0;
};

Archive load(const std::string& path) {
    Archive archive;
    std::ifstream file(path, std::ios::binary);
    archive.bytes.assign(std::istreambuf_iterator<char>(file), {});
    BufferSource src(archive.bytes);
    find_first_header(src);
    do {
        const MemberHeader header = read_member_header(src);
        const Method method = find_method(header.method);
        const auto data = std::span(archive.bytes).subspan(src.position(), header.compressed_size);
        if (method.kind == MethodKind::compressed) {
            archive.members.push_back({method.decode, data, header.original_size, header.crc});
            archive.original_bytes += header.original_size;
        }
        src.skip(header.compressed_size);
    } while (header_follows(src));
    return archive;
}

void decode_archive(benchmark::State& state, const Archive& archive, LzLoop loop) {
    use_lz_loop(loop);
    for (auto _ : state) {
        for (const Member& member : archive.members) {
            WholeInput in(member.data);
            DecodedOutput out;
            const DecodeResult result = member.decode(in, member.original_size, out);
            if (!result.ok() || out.crc() != member.crc) {
                state.SkipWithError("a member did not decode to its CRC");
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.original_bytes));
}

// The loops --lz-loop=NAME asks for; empty for a name it does not know.
std::vector<LzLoop> loops_named(std::string_view name) {
    if (name == "both") return {LzLoop::branch_free, LzLoop::with_branches};
    for (const LzLoop loop : {LzLoop::branch_free, LzLoop::with_branches})
        if (name == lz_loop_name(loop)) return {loop};
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<LzLoop> loops = {lz_loop_in_use()};
    int first = 1;
    constexpr std::string_view kLoopOption = "--lz-loop=";
    if (argc > 1 && std::string_view(argv[1]).starts_with(kLoopOption)) {
        loops = loops_named(std::string_view(argv[1]).substr(kLoopOption.size()));
        if (loops.empty()) {
            std::fprintf(stderr, "%s: unknown loop in '%s'\n", argv[0], argv[1]);
            return 2;
        }
        ++first;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [benchmark options] [--lz-loop=LOOP] ARCHIVE...\n",
                     argv[0]);
        return 2;
    }
    std::vector<Archive> archives;
    archives.reserve(argc - first);
    for (int i = first; i < argc; ++i) {
        try {
            archives.push_back(load(argv[i]));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
            return 1;
        }
        for (const LzLoop loop : loops) {
            const std::string name =
                loops.size() > 1 ? std::string(argv[i]) + "/" + lz_loop_name(loop) : argv[i];
            benchmark::RegisterBenchmark(name.c_str(), decode_archive, archives.back(), loop)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
