/*
 * Checks UTF-8 from the lead byte, which sets the length and the range of the second byte; later
 * bytes need only lie in 80 to BF. is_utf8() steps from sequence to sequence with utf8_sequence()
 * and stops at the first 0.
 */
#include "platform/utf8.h"

namespace kestrow::platform {

std::size_t utf8_sequence(std::string_view rest) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range allowed for the second byte
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, and 80 to BF only continue a sequence, so both
    // end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so that byte(1) is not read past the end: a final E2 82 gives 0.
    if (rest.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

bool is_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8_sequence(bytes.substr(at));
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace kestrow::platform
