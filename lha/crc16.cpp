// Long runs go to carry-less multiplication where the processor has it (see
// crc16_fold.cpp); the rest uses slicing-by-16: table k holds the CRC of a
// byte followed by k zero bytes, so sixteen bytes are folded into the CRC with
// sixteen independent table look-ups.
#include "lha/crc16.h"

#include "lha/crc16_fold.h"

#include <array>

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

}  // namespace

std::uint16_t crc16_update(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    const std::size_t folded = crc16_fold(crc, data, size);
    data += folded;
    size -= folded;
    unsigned c = crc;
    while (size >= kSlices) {
        const std::uint8_t* d = data;
        c ^= d[0] | (d[1] << 8);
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

}  // namespace kestrow::lha
