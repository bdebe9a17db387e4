// The method decoders, one per method family (see decoder_interface.h for the contract).
#pragma once

#include "lha/decoder_interface.h"

namespace kestrow::lha {

// -lh0-, -lz4-, -pm0-: stored data.
DecodeResult decode_stored(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);

// Block static Huffman family.
DecodeResult decode_lh4(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
DecodeResult decode_lh5(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
DecodeResult decode_lh6(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
DecodeResult decode_lh7(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
DecodeResult decode_lhx(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
// The -lh7- of LHARK, a coding of its own (told apart by the member header, see member_data.cpp).
DecodeResult decode_lhark(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
DecodeResult decode_lh3(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);

// Adaptive Huffman (LZHUF) family.
DecodeResult decode_lh1(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
DecodeResult decode_lh2(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);

// LZSS methods.
DecodeResult decode_lzs(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
DecodeResult decode_lz5(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);

// PMarc methods: move-to-front literals, no end code.
DecodeResult decode_pm1(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);
DecodeResult decode_pm2(CompressedInput& in, std::uint64_t original_size, DecodedOutput& out);

}  // namespace kestrow::lha
