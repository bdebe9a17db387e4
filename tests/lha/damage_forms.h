// Damage a bad disk sector or a stray write leaves at a member header, and the
// endings a sound archive may have; shared by the damage tests over built
// archives and over the reference corpus.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/lha/archive_builder.h"

namespace kestrow::lha::testing {

// One way of hitting the header that starts at `at`.
struct HeaderHit {
    std::string what;
    std::function<void(Bytes& archive, std::size_t at)> apply;
};

// The first 3, 8 and 15 bytes set to 0xFF, and the first 8 set to random
// non-zero bytes.
std::vector<HeaderHit> header_hits();

// The first byte (the header's size) and the first 3 bytes set to 0x00: the
// zero reads like an end marker, after which anything may follow.
std::vector<HeaderHit> zeroed_header_starts();

struct Ending {
    std::string what;
    Bytes archive;
};

// Sound endings of `archive` after its last member: 0x1A padding to a
// multiple of 128 bytes with and without an end marker, and after an end
// marker: zero bytes, random bytes, and zero bytes then random bytes.
std::vector<Ending> sound_endings(const Archive& archive);

// An archive the damage tests hit in every way, with the layout they aim at.
struct DamageFixture {
    std::string name;
    Archive archive;
    bool compressed = false;
};

// The jlha archives (-lh5-, -lh6-, -lh7- at levels 0-2) and stored archives
// built here at levels 0-3; every one holds two members and an end marker.
std::vector<DamageFixture> damage_fixtures();

// `f` behind a program stub, its ranges moved along.
DamageFixture behind_stub(DamageFixture f);

// The fixtures as they are and behind a program stub.
std::vector<DamageFixture> damage_fixtures_and_stubbed();

}  // namespace kestrow::lha::testing
