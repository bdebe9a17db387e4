// The decoding loop shared by -lh1- and -lh2-: LZ77 whose items are symbols of
// one adaptive Huffman tree, started with every count at 1. Symbols 0-255 are
// literal bytes; symbol 256 and up start a copy of (symbol − 253) bytes or
// more. The methods differ in their history size and in how the rest of a
// copy (extra length bits, the position) is read.
#pragma once

#include <cstdint>

#include "lha/adaptive_huffman.h"
#include "lha/bit_reader.h"
#include "lha/decoder_interface.h"
#include "lha/history_ring.h"

namespace kestrow::lha {

struct AdaptiveCopy {
    unsigned distance;  // 0 = the byte just written
    unsigned length;
};

// Decodes one member with a history of HistorySize bytes and a symbol tree of
// `symbol_count` leaves. `read_copy(bits, symbol, produced)` reads the rest of
// a copy that starts with `symbol`, after `produced` bytes of output.
template <unsigned HistorySize, class ReadCopy>
DecodeResult decode_adaptive_lz(CompressedInput& in, std::uint64_t original_size,
                                DecodedOutput& out, unsigned symbol_count, ReadCopy&& read_copy) {
    BitReader bits(in);
    HistoryRing<HistorySize> history(out, original_size);
    AdaptiveHuffmanTree symbols(symbol_count, 1);
    while (history.remaining() != 0) {
        const unsigned symbol = symbols.decode(bits);
        symbols.update(symbol);
        if (symbol < 256) {
            if (bits.overrun()) return {DecodeError::data_ends_early};
            history.put(static_cast<std::uint8_t>(symbol));
            continue;
        }
        const AdaptiveCopy copy = read_copy(bits, symbol, history.produced());
        if (bits.overrun()) return {DecodeError::data_ends_early};
        if (!history.copy_back(copy.distance, copy.length)) return kCopyPastOriginalSize;
    }
    history.flush();
    return {};
}

}  // namespace kestrow::lha
