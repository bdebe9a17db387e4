/*
 * Runs LZH method decoders over bytes in memory and holds the results to what the archive's
 * headers state. The checks go through decode(), which feeds the data in chunks and returns the
 * decoder's verdict with the size and CRC of its output. SetUp() loads one member, found by
 * walking the archive's headers, into member_, and the fixture's other methods only read it. They
 * decode the member whole, cut short, or with a smaller original size than the header gives.
 */
#include "tests/lha/member_input.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "lha/archive_layout.h"
#include "lha/byte_source.h"

namespace kestrow::lha::testing {

std::span<const std::uint8_t> ChunkedInput::next_chunk() {
    // The last run may be shorter than chunk_, and kWholeInput makes the first run the whole data.
    // Once the data is used up, each further call returns an empty run.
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

void expect_arbitrary_bytes_stay_within_size(std::initializer_list<DecodeFunction> methods,
                                             std::initializer_list<std::uint64_t> sizes) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The lengths wrap at 3000, so short and long inputs mix: seed 30 gives 2910 bytes, seed
        // 31 gives 7.
        const Bytes data = sample_data(seed * 97 % 3000, seed);
        for (DecodeFunction method : methods) {
            for (std::uint64_t size : sizes) {
                const Decoded d = decode(method, data, size);
                if (d.result.ok()) {
                    EXPECT_EQ(d.size, size) << "seed " << seed;
                } else {
                    // Strictly less: a decoder that wrote the full size must also report success.
                    EXPECT_LT(d.size, size) << "seed " << seed;
                }
            }
        }
    }
}

Member archive_member(const std::string& path, std::size_t index) {
    const Bytes archive = read_file(path);
    BufferSource src(archive);
    find_first_header(src);
    Member member;
    for (std::size_t i = 0;; ++i) {
        member.header = read_member_header(src);
        // Leaves before the skip, so that the source still stands at the start of the wanted
        // member's data.
        if (i == index) break;
        src.skip(member.header.compressed_size);
        if (!header_follows(src)) throw std::runtime_error(path + " has too few members");
    }
    const auto* data = archive.data() + src.position();
    member.data.assign(data, data + member.header.compressed_size);
    return member;
}

void PrintTo(const RealMember& m, std::ostream* os) {
    *os << m.file;
    // The index counts from 0, so "member 1" is the archive's second.
    if (m.index > 0) *os << " member " << m.index;
}

void RealMemberTest::SetUp() {
    const std::string file = GetParam().file;
    const std::string fixture = "fixture:";
    std::string path;
    if (file.starts_with(fixture)) {
        path = std::string(KESTROW_FIXTURE_DIR) + "/" + file.substr(fixture.size());
    } else {
        // The skip returns from SetUp() with member_ unset, and the test body does not run.
        // Fixture files never get here, so they are tested without the corpus.
        if (!std::filesystem::exists(KESTROW_CORPUS_DIR "/MANIFEST.tsv"))
            GTEST_SKIP() << "reference corpus not found at " KESTROW_CORPUS_DIR
                            " (set KESTROW_CORPUS_DIR)";
        path = std::string(KESTROW_CORPUS_DIR) + "/" + file;
    }
    member_ = archive_member(path, GetParam().index);
    ASSERT_EQ(std::string(member_.header.method.begin(), member_.header.method.end()),
              GetParam().method);
    // The size checks on cut data need room below the original size, which 0 would not give.
    ASSERT_GT(member_.header.original_size, 0u);
}

Decoded RealMemberTest::decode_data(std::span<const std::uint8_t> data, std::uint64_t original_size,
                                    std::size_t chunk) const {
    return decode(GetParam().decode, data, original_size, chunk);
}

void RealMemberTest::expect_sound(std::size_t chunk) const {
    const Decoded d = decode_data(member_.data, member_.header.original_size, chunk);
    EXPECT_TRUE(d.result.ok()) << "chunk " << chunk << ": " << d.result.detail;
    EXPECT_EQ(d.size, member_.header.original_size) << "chunk " << chunk;
    EXPECT_EQ(d.crc, member_.header.crc) << "chunk " << chunk;
}

std::vector<std::size_t> RealMemberTest::spread_positions(std::size_t lead, std::size_t between,
                                                          std::size_t end) const {
    const std::size_t n = std::min(end, member_.data.size());
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < lead; ++i)
        at.push_back(i);
    // Needs n of at least 2, or n - 2 wraps around. The list is unsorted and may repeat a
    // position.
    at.insert(at.end(), {n / 2, n - 2, n - 1});
    // The + 1 keeps the step above zero when n is less than between. With lead 4, between 10 and n
    // 100 the step is 11, giving 4, 15, 26 and so on to 92.
    for (std::size_t i = lead; i < n; i += n / between + 1)
        at.push_back(i);
    return at;
}

std::size_t RealMemberTest::stream_end() const {
    auto sound = [this](std::size_t length) {
        const Decoded d =
            decode_data(std::span(member_.data).first(length), member_.header.original_size);
        return d.result.ok() && d.crc == member_.header.crc;
    };
    // Every start of the data at least as long as the stream decodes.
    std::size_t low = 0, high = member_.data.size();
    // Binary search for the shortest sound length; the full length is taken as sound without a
    // trial. With 10 bytes and a stream of 6, it tries 5 (fails), 8, 7 and 6 (sound), and returns
    // 6.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (sound(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

void RealMemberTest::expect_cut_short_ends_early(const std::vector<std::size_t>& cuts) const {
    for (std::size_t cut : cuts) {
        const Decoded d =
            decode_data(std::span(member_.data).first(cut), member_.header.original_size);
        // Holds only for cuts before stream_end(), since a longer start still decodes.
        EXPECT_EQ(d.result.error, DecodeError::data_ends_early) << "cut at " << cut;
        EXPECT_LT(d.size, member_.header.original_size) << "cut at " << cut;
    }
}

void RealMemberTest::expect_stops_at_each_size(std::uint64_t largest) const {
    int refused = 0;
    for (std::uint64_t size = 1; size <= largest && size < member_.header.original_size; ++size) {
        const Decoded d = decode_data(member_.data, size);
        if (d.result.ok()) {
            EXPECT_EQ(d.size, size);
        } else {
            EXPECT_EQ(d.result.error, DecodeError::bad_data) << "size " << size;
            // The exact text tells this refusal from other causes of bad_data.
            EXPECT_STREQ(d.result.detail, "copy runs past the original size");
            EXPECT_LT(d.size, size);
            ++refused;
        }
    }
    EXPECT_GT(refused, 0) << "no copy straddled any of the sizes tried";
}

void RealMemberTest::expect_stops_exactly_at_each_size(std::uint64_t largest) const {
    // A refusal fails here, unlike in expect_stops_at_each_size().
    for (std::uint64_t size = 1; size <= largest && size < member_.header.original_size; ++size) {
        const Decoded d = decode_data(member_.data, size);
        EXPECT_TRUE(d.result.ok()) << "size " << size << ": " << d.result.detail;
        EXPECT_EQ(d.size, size);
    }
}

}  // namespace kestrow::lha::testing
