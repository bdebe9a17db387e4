#include "fuzz/check_value_repair.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "lha/byte_order.h"
#include "lha/crc16.h"
#include "lha/decoder_interface.h"
#include "lha/header_fields.h"
#include "lha/member_header.h"
#include "lha/methods.h"

namespace kestrow::fuzz {
namespace {

using namespace kestrow::lha;
namespace field = header_field;

// More extended headers than any real archive carries: a guard against chains
// that run in circles inside a changed buffer.
constexpr int kMaxExtendedHeaders = 256;

// Where one header's parts stand, as offsets into the buffer.
struct HeaderPlace {
    std::size_t start = 0;
    std::size_t base_size = 0;              // levels 0 and 1: H + 2
    std::size_t length = 0;                 // base and extended headers
    std::optional<std::size_t> header_crc;  // the CRC bytes of extended header 0x00
    std::size_t data_crc = 0;
    std::uint64_t compressed_size = 0;
};

std::uint64_t load_size(const std::uint8_t* p, unsigned width) {
    return width == 2 ? load_le16(p) : load_le32(p);
}

void store_le16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

// Follows the extended-header chain whose first size field is at `size_at`
// and whose first header begins at `from`, within `limit`. Returns the end of
// the chain and notes the header CRC's place, or nothing when the chain does
// not fit.
std::optional<std::size_t> walk_chain(std::span<const std::uint8_t> b, std::size_t size_at,
                                      std::size_t from, std::size_t limit, unsigned width,
                                      HeaderPlace& place) {
    std::uint64_t size = load_size(&b[size_at], width);
    std::size_t at = from;
    for (int count = 0; size != 0; ++count) {
        if (count == kMaxExtendedHeaders || size < 1 + width || size > limit - at) return {};
        if (b[at] == 0x00 && !place.header_crc && size >= 1 + 2 + width) place.header_crc = at + 1;
        at += size;
        size = load_size(&b[at - width], width);
    }
    return at;
}

std::optional<HeaderPlace> place_of(std::span<const std::uint8_t> b, std::size_t start) {
    const std::uint8_t* h = &b[start];
    const std::size_t room = b.size() - start;
    HeaderPlace place;
    place.start = start;
    const unsigned level = h[field::kLevel];
    if (level <= 1) {
        if (room <= field::kNameLength) return {};
        place.base_size = h[field::kBaseSize] + std::size_t{2};
        const std::size_t name_end = field::kName + h[field::kNameLength];
        if (place.base_size > room || name_end + 2 > place.base_size) return {};
        place.data_crc = start + name_end;
        place.length = place.base_size;
        place.compressed_size = load_le32(&h[field::kCompressedSize]);
        if (level == 1) {
            const std::optional<std::size_t> end = walk_chain(
                b, start + place.base_size - 2, start + place.base_size, b.size(), 2, place);
            if (!end) return {};
            place.length = *end - start;
            const std::uint64_t extended = place.length - place.base_size;
            if (place.compressed_size < extended) return {};
            place.compressed_size -= extended;  // the skip size counts the extended headers
        }
        return place;
    }
    if (level > 3) return {};
    const field::Level2Or3& f = level == 2 ? field::kLevel2 : field::kLevel3;
    if (room < f.base_size) return {};
    const std::uint64_t total = load_size(&h[f.total_size], f.size_width);
    if (total < f.base_size || total > room) return {};
    if (!walk_chain(b, start + f.first_extended_size, start + f.base_size,
                    start + static_cast<std::size_t>(total), f.size_width, place))
        return {};
    place.length = static_cast<std::size_t>(total);
    place.data_crc = start + field::kDataCrc;
    place.compressed_size = load_le32(&h[field::kCompressedSize]);
    return place;
}

// The CRC of the member's data decoded with its method, when it decodes to
// exactly its original size.
std::optional<std::uint16_t> decoded_crc(std::span<const std::uint8_t> b,
                                         const HeaderPlace& place) {
    const std::uint8_t* h = &b[place.start];
    const std::uint64_t original = load_le32(&h[field::kOriginalSize]);
    const std::size_t data = place.start + place.length;
    if (original > kMaxRepairedDataSize || place.compressed_size > b.size() - data) return {};
    MethodId id;
    std::copy_n(&h[field::kMethod], id.size(), id.begin());
    const Method method = find_method(id);
    if (method.decode == nullptr) return {};
    WholeInput in(b.subspan(data, static_cast<std::size_t>(place.compressed_size)));
    DecodedOutput out;
    if (!method.decode(in, original, out).ok() || out.size() != original) return {};
    return out.crc();
}

void repair(std::span<std::uint8_t> b, const HeaderPlace& place, bool data_crcs) {
    std::uint8_t* h = &b[place.start];
    if (data_crcs) {
        if (const std::optional<std::uint16_t> crc = decoded_crc(b, place))
            store_le16(&b[place.data_crc], *crc);
    }
    if (h[field::kLevel] <= 1) h[field::kChecksum] = header_checksum({h, place.base_size});
    if (place.header_crc) {
        store_le16(&b[*place.header_crc], 0);
        store_le16(&b[*place.header_crc], crc16_update(0, h, place.length));
    }
}

}  // namespace

void repair_check_values(std::span<std::uint8_t> buffer, bool data_crcs) {
    for (std::size_t at = 0; at + field::kLevel < buffer.size(); ++at) {
        if (!looks_like_method_id(&buffer[at + field::kMethod])) continue;
        if (const std::optional<HeaderPlace> place = place_of(buffer, at))
            repair(buffer, *place, data_crcs);
    }
}

}  // namespace kestrow::fuzz
