// Long runs go to carry-less multiplication where the processor has it (see
// crc16_fold.cpp); the rest uses slicing-by-16: table k holds the CRC of a
// byte followed by k zero bytes, so sixteen bytes are folded into the CRC with
// sixteen independent table look-ups.
#include "lha/crc16.h"

#include <array>

#include "lha/byte_order.h"
#include "lha/crc16_fold.h"

namespace kestrow::lha {
namespace {

constexpr int kSlices = 16;
using Tables = std::array<std::array<std::uint16_t, 256>, kSlices>;

constexpr Tables make_tables() {
    Tables t{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned crc = b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t[0][b] = static_cast<std::uint16_t>(crc);
    }
    for (int k = 1; k < kSlices; ++k)
        for (unsigned b = 0; b < 256; ++b)
            t[k][b] = static_cast<std::uint16_t>((t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF]);
    return t;
}

constexpr Tables kTables = make_tables();

// Continuing the CRC over zero bytes is linear in the register: an operator
// holds what each of its 16 bits turns into, and two operators combine by
// applying one to the other's images.
using Operator = std::array<std::uint16_t, 16>;

constexpr std::uint16_t applied(const Operator& op, std::uint16_t v) {
    std::uint16_t r = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (v >> bit & 1) r ^= op[bit];
    return r;
}

// Entry k: the operator for 2^k zero bytes.
constexpr std::array<Operator, 64> make_zero_runs() {
    std::array<Operator, 64> runs{};
    for (int bit = 0; bit < 16; ++bit) {
        const unsigned v = 1u << bit;
        runs[0][bit] = static_cast<std::uint16_t>((v >> 8) ^ kTables[0][v & 0xFF]);
    }
    for (std::size_t k = 1; k < runs.size(); ++k)
        for (int bit = 0; bit < 16; ++bit)
            runs[k][bit] = applied(runs[k - 1], runs[k - 1][bit]);
    return runs;
}

constexpr std::array<Operator, 64> kZeroRuns = make_zero_runs();

}  // namespace

std::uint16_t crc16_update(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    const std::size_t folded = crc16_fold(crc, data, size);
    data += folded;
    size -= folded;
    unsigned c = crc;
    while (size >= kSlices) {
        const std::uint8_t* d = data;
        c ^= load_le16(d);
        c = kTables[15][c & 0xFF] ^ kTables[14][c >> 8] ^ kTables[13][d[2]] ^ kTables[12][d[3]] ^
            kTables[11][d[4]] ^ kTables[10][d[5]] ^ kTables[9][d[6]] ^ kTables[8][d[7]] ^
            kTables[7][d[8]] ^ kTables[6][d[9]] ^ kTables[5][d[10]] ^ kTables[4][d[11]] ^
            kTables[3][d[12]] ^ kTables[2][d[13]] ^ kTables[1][d[14]] ^ kTables[0][d[15]];
        data += kSlices;
        size -= kSlices;
    }
    while (size--)
        c = (c >> 8) ^ kTables[0][(c ^ *data++) & 0xFF];
    return static_cast<std::uint16_t>(c);
}

std::uint16_t crc16_zeros(std::uint16_t crc, std::uint64_t count) {
    for (std::size_t k = 0; count != 0; ++k, count >>= 1)
        if (count & 1) crc = applied(kZeroRuns[k], crc);
    return crc;
}

}  // namespace kestrow::lha
