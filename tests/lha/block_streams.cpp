/*
 * Checks block decoders on real members, whole, chunked or damaged, and on streams put together
 * bit by bit. For a built stream, a BitWriter first takes a block header that carries the code
 * lengths, then the symbols written with the same codes, and last a zero tail if wanted. The
 * finished bytes go through the decoder in several chunkings, which must all give the same
 * outcome.
 */
#include "tests/lha/block_streams.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace kestrow::lha::testing {

void BlockMemberTest::expect_sound_however_chunked() const {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
                              std::size_t{4093}, kWholeInput})
        expect_sound(chunk);
}

void BlockMemberTest::expect_damage_noticed() const {
    for (std::size_t at : positions()) {
        if (at < 2 || at + 1 == member_.data.size()) continue;
        for (std::uint8_t flip : {0x01, 0x10, 0xFF}) {
            Bytes damaged = member_.data;
            damaged[at] ^= flip;
            const Decoded d = decode_data(damaged, member_.header.original_size);
            EXPECT_FALSE(d.result.ok() && d.crc == member_.header.crc)
                << "byte " << at << " ^ " << int{flip} << " went unnoticed";
            EXPECT_LE(d.size, member_.header.original_size);
        }
    }
}

BitWriter& BitWriter::put(std::uint32_t value, unsigned n) {
    for (unsigned i = n; i-- > 0;) {
        // Bits enter from the right; bits_ counts all bits written, so a multiple of 8 means
        // partial_ holds a full byte.
        partial_ = (partial_ << 1) | ((value >> i) & 1);
        if (++bits_ % 8 == 0) {
            bytes_.push_back(static_cast<std::uint8_t>(partial_));
            partial_ = 0;
        }
    }
    return *this;
}

BitWriter& BitWriter::fill_byte(unsigned bit) {
    while (bits_ % 8)
        put(bit, 1);
    return *this;
}

Bytes BitWriter::bytes() const {
    Bytes out = bytes_;
    // Pending bits move to the top of their byte: 101 becomes 0xA0. The writer itself is
    // unchanged, so writing can go on afterwards.
    if (bits_ % 8) out.push_back(static_cast<std::uint8_t>(partial_ << (8 - bits_ % 8)));
    return out;
}

Code::Code(unsigned symbols, const Lengths& symbol_lengths)
    : lengths_(symbols, 0), codes_(symbols, 0) {
    for (auto [symbol, length] : symbol_lengths)
        lengths_[symbol] = length;
    // Lengths 1, 2, 2 give 0, 10, 11: after the first code the counter is 1, and the shift makes
    // it 2.
    unsigned code = 0;
    for (unsigned length = 1; length <= 16; ++length) {
        for (unsigned s = 0; s < symbols; ++s)
            if (lengths_[s] == length) codes_[s] = code++;
        code <<= 1;
    }
}

void FamilyHeader::write_start(BitWriter& w, unsigned codes) {
    w.put(codes, 16).put(19, 5);
    for (unsigned i = 0; i < 19; ++i) {
        w.put(5, 3);
        // The format has a 2-bit zero-run count after the third length; without it the decoder
        // would take bits of the fourth.
        if (i == 2) w.put(0, 2);
    }
}

void FamilyHeader::write(BitWriter& w) const {
    write_start(w, codes);
    if (symbols) {
        w.put(static_cast<unsigned>(symbols->lengths().size()), 9);
        // Symbols 0 to 2 stand for zero lengths, so length 16 is sent as 18, the last of the 19.
        for (unsigned length : symbols->lengths())
            w.put(length ? length + 2 : 0, 5);
    } else {
        w.put(0, 9).put(single_symbol, 9);
    }
    if (positions) {
        w.put(static_cast<unsigned>(positions->lengths().size()), position_bits);
        for (unsigned length : positions->lengths()) {
            // 7 and up: 7, then a 1 bit for each further step, then a 0 bit.
            w.put(std::min(length, 7u), 3);
            // Length 9 gives 111 and then 110, length 7 just 111 and 0.
            if (length >= 7) w.put(((1u << (length - 7)) - 1) << 1, length - 7 + 1);
        }
    } else {
        w.put(0, position_bits).put(single_position, position_bits);
    }
}

Bytes with_tail(BitWriter& w) {
    w.put(0, 32).put(0, 32).put(0, 32);
    return w.bytes();
}

void expect_stream(const Stream& s) {
    SCOPED_TRACE(s.what);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{13}, kWholeInput}) {
        ChunkedInput in(s.data, chunk);
        DecodedOutput out;
        const DecodeResult result = s.decode(in, s.original_size, out);
        EXPECT_EQ(result.error, s.error) << "chunk " << chunk << ": " << result.detail;
        EXPECT_LE(out.size(), s.original_size);
        if (s.error == DecodeError::none) {
            EXPECT_EQ(out.size(), s.original_size);
            EXPECT_EQ(out.crc(), crc16(bytes_of(s.expect))) << "chunk " << chunk;
        } else if (s.error == DecodeError::bad_data) {
            // When data_ends_early is expected, only the error and the size limit are checked.
            EXPECT_EQ(std::string(result.detail), s.expect);
        }
    }
}

}  // namespace kestrow::lha::testing
