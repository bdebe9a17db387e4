// The CRC-16 used here (polynomial 0x8005, reflected, initial value 0) is the
// reflected CRC-32 of the polynomial P(x) = x^16 * (x^16 + x^15 + x^2 + 1):
// bit by bit both shift right and XOR 0xA001, and the register never leaves
// its low 16 bits. So the standard folding of reflected CRC-32 by carry-less
// multiplication applies: four 128-bit lanes are multiplied by x^(4*128±32)
// mod P and added to the next 64 bytes, then folded to one lane, to 64 bits
// and reduced to 32 bits by Barrett reduction. The constants are derived from
// P below, in the reflected 33-bit form the instructions take.
#include "lha/crc16_fold.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestrow::lha {

#if defined(__x86_64__)
namespace {

// GF(2) polynomials as bit masks: bit i is the coefficient of x^i.
constexpr std::uint64_t kPoly = 0x180050000ull;  // P(x)

// x^n mod P, of degree below 32.
constexpr std::uint64_t x_power_mod(unsigned n) {
    std::uint64_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & (1ull << 32)) r ^= kPoly;
    }
    return r;
}

// The quotient x^64 / P (degree 32), for Barrett reduction.
constexpr std::uint64_t x64_quotient() {
    std::uint64_t high = 1;  // x^64 as bit 64 (kept apart) ...
    std::uint64_t low = 0;   // ... and bits 0-63
    std::uint64_t q = 0;
    for (int i = 64; i >= 32; --i) {
        const bool bit = i == 64 ? (high & 1) : (low >> i & 1);
        if (!bit) continue;
        q |= 1ull << (i - 32);
        // Subtract P * x^(i-32): P has bits 32, 31, 18, 16.
        if (i == 64)
            high ^= 1;
        else
            low ^= 1ull << i;
        low ^= (kPoly & 0xFFFFFFFFull) << (i - 32);
    }
    return q;
}

// Bit i becomes bit 32 - i: the reflected form of a polynomial of degree up to 32.
constexpr std::uint64_t reflect33(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int i = 0; i <= 32; ++i)
        if (v >> i & 1) r |= 1ull << (32 - i);
    return r;
}

constexpr std::uint64_t kFold4Low = reflect33(x_power_mod(4 * 128 + 32));
constexpr std::uint64_t kFold4High = reflect33(x_power_mod(4 * 128 - 32));
constexpr std::uint64_t kFold1Low = reflect33(x_power_mod(128 + 32));
constexpr std::uint64_t kFold1High = reflect33(x_power_mod(128 - 32));
constexpr std::uint64_t kFold64 = reflect33(x_power_mod(64));
constexpr std::uint64_t kReflectedPoly = reflect33(kPoly);
constexpr std::uint64_t kQuotient = reflect33(x64_quotient());

__attribute__((target("pclmul,sse4.1"))) inline __m128i fold_lane(__m128i lane, __m128i k,
                                                                  __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(lane, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t fold(std::uint32_t crc,
                                                            const std::uint8_t* p,
                                                            std::size_t size) {
    auto load = [](const std::uint8_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    size -= 64;
    const __m128i k4 = _mm_set_epi64x(kFold4High, kFold4Low);
    for (; size >= 64; p += 64, size -= 64) {
        x1 = fold_lane(x1, k4, load(p));
        x2 = fold_lane(x2, k4, load(p + 16));
        x3 = fold_lane(x3, k4, load(p + 32));
        x4 = fold_lane(x4, k4, load(p + 48));
    }
    const __m128i k1 = _mm_set_epi64x(kFold1High, kFold1Low);
    x1 = fold_lane(fold_lane(fold_lane(x1, k1, x2), k1, x3), k1, x4);
    for (; size >= 16; p += 16, size -= 16)
        x1 = fold_lane(x1, k1, load(p));

    // 128 bits to 64, then to 32, then Barrett reduction to the CRC.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k1, 0x10));
    const __m128i k64 = _mm_set_epi64x(0, kFold64);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k64, 0x00),
                       _mm_srli_si128(x1, 4));
    const __m128i barrett = _mm_set_epi64x(kQuotient, kReflectedPoly);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

}  // namespace

std::size_t crc16_fold(std::uint16_t& crc, const std::uint8_t* data, std::size_t size) {
    static const bool available =
        __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    if (!available || size < 64) return 0;
    const std::size_t length = size & ~std::size_t{15};
    crc = static_cast<std::uint16_t>(fold(crc, data, length));
    return length;
}

#else

std::size_t crc16_fold(std::uint16_t&, const std::uint8_t*, std::size_t) {
    return 0;
}

#endif

}  // namespace kestrow::lha
