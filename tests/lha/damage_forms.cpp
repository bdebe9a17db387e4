/*
 * Makes the inputs the damage tests share: functions that overwrite the start of a header, valid
 * tails after the last member, and archives with the ranges of their headers, data and fields. A
 * hit writes into the caller's copy at an offset taken from that layout, so layout and bytes have
 * to stay in step. This is why putting a stub in front moves each range as well.
 */
#include "tests/lha/damage_forms.h"

#include <algorithm>

namespace kestrow::lha::testing {
namespace {

// Zeros become ones, since a zero at a header's start would read as an end marker, which
// zeroed_header_starts() covers.
Bytes random_nonzero(std::size_t size, unsigned seed) {
    Bytes bytes = sample_data(size, seed);
    std::replace(bytes.begin(), bytes.end(), std::uint8_t{0}, std::uint8_t{1});
    return bytes;
}

// Adds at least one byte: 200 bytes grow to 256, and 256 grow to 384.
Bytes padded_to_record(Bytes archive) {
    constexpr std::size_t kRecord = 128;
    archive.resize((archive.size() / kRecord + 1) * kRecord, 0x1A);
    return archive;
}

Bytes joined(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

std::vector<HeaderHit> header_hits() {
    std::vector<HeaderHit> hits;
    // The method id lies in bytes 2 to 6, so 3 bytes break only its first character, 8 cover it
    // whole, and 15 also take both size fields but stop before the time stamp.
    for (std::size_t n : {3, 8, 15}) {
        hits.push_back(
            {"first " + std::to_string(n) + " bytes 0xFF", [n](Bytes& archive, std::size_t at) {
                 std::fill_n(archive.begin() + static_cast<std::ptrdiff_t>(at), n, 0xFF);
             }});
    }
    hits.push_back({"first 8 bytes random", [](Bytes& archive, std::size_t at) {
                        const Bytes noise = random_nonzero(8, static_cast<unsigned>(at));
                        std::copy(noise.begin(), noise.end(),
                                  archive.begin() + static_cast<std::ptrdiff_t>(at));
                    }});
    return hits;
}

std::vector<HeaderHit> zeroed_header_starts() {
    std::vector<HeaderHit> hits;
    for (std::size_t n : {1, 3}) {
        hits.push_back(
            {"first " + std::to_string(n) + " bytes 0x00", [n](Bytes& archive, std::size_t at) {
                 std::fill_n(archive.begin() + static_cast<std::ptrdiff_t>(at), n, 0x00);
             }});
    }
    return hits;
}

std::vector<Ending> sound_endings(const Archive& archive) {
    const Range last = archive.data.back();
    // Stops where the last member's data ends, which drops the archive's own end marker. There
    // must be at least one member.
    const Bytes members(
        archive.bytes.begin(),
        archive.bytes.begin() + static_cast<std::ptrdiff_t>(last.offset + last.size));
    const Bytes with_marker = joined(members, {0});
    const Bytes random = sample_data(100, static_cast<unsigned>(members.size()));
    const Bytes zeros(50, 0);
    return {
        {"0x1A padding without end marker", padded_to_record(members)},
        {"end marker and 0x1A padding", padded_to_record(with_marker)},
        {"end marker and zero bytes", joined(with_marker, zeros)},
        {"end marker and random bytes", joined(with_marker, random)},
        {"end marker, zero bytes and random bytes", joined(joined(with_marker, zeros), random)},
    };
}

std::vector<DamageFixture> damage_fixtures() {
    std::vector<DamageFixture> list;
    for (int method : {5, 6, 7}) {
        for (int level : {0, 1, 2}) {
            const std::string name =
                "lh" + std::to_string(method) + "_level" + std::to_string(level) + ".lzh";
            list.push_back(
                {name, describe(read_file(std::string(KESTROW_FIXTURE_DIR) + "/" + name)), true});
        }
    }
    for (unsigned level = 0; level <= 3; ++level) {
        MemberPlan first, second;
        first.level = second.level = level;
        first.name = "first.txt";
        first.data = bytes_of("stored text of the first member\n");
        second.name = "second.bin";
        second.data = sample_data(200);
        list.push_back(
            {"stored level " + std::to_string(level), build_archive({first, second}), false});
    }
    return list;
}

// Works on its own copy of the fixture. The stub is 17 bytes long, so a header at offset 0 moves
// to 17.
DamageFixture behind_stub(DamageFixture f) {
    const Bytes stub = bytes_of("MZ a program stub");
    f.name += " behind a stub";
    f.archive.bytes.insert(f.archive.bytes.begin(), stub.begin(), stub.end());
    for (auto* ranges : {&f.archive.headers, &f.archive.data})
        for (Range& r : *ranges)
            r.offset += stub.size();
    for (Field& field : f.archive.fields)
        field.offset += stub.size();
    return f;
}

std::vector<DamageFixture> damage_fixtures_and_stubbed() {
    std::vector<DamageFixture> list = damage_fixtures();
    // Taken before the loop, because the list grows while it runs and a stubbed fixture must not
    // get a second stub.
    const std::size_t plain = list.size();
    for (std::size_t i = 0; i < plain; ++i)
        list.push_back(behind_stub(list[i]));
    return list;
}

}  // namespace kestrow::lha::testing
