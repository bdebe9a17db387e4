/*
 * Parses the bytes of a compiled catalogue into a sorted list of originals and translations, and
 * answers look-ups from it without copying the texts. read holds every table entry to the end of
 * the bytes, so the look-ups need not check that again; it also keeps the header apart and takes
 * the plural rule from it. find does a binary search, and find_plural builds a joined key and goes
 * through find. All texts handed out are views into the caller's bytes.
 */
#include "i18n/mo_catalogue.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kestrow::i18n {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;

// The catalogue's 32-bit words, in the byte order its magic number tells.
class Words {
public:
    Words(std::span<const unsigned char> bytes, bool big_endian)
        : bytes_(bytes), big_endian_(big_endian) {}

    std::optional<std::uint32_t> at(std::uint64_t offset) const {
        if (offset + 4 > bytes_.size()) return std::nullopt;
        const unsigned char* b = bytes_.data() + offset;
        if (big_endian_) return std::uint32_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3];
        return std::uint32_t{b[3]} << 24 | b[2] << 16 | b[1] << 8 | b[0];
    }

    // The text of table entry `index` of the table at `table` (length, offset).
    std::optional<std::string_view> text(std::uint32_t table, std::uint32_t index) const {
        // Worked out in 64 bits, so that a large index or table offset cannot wrap round to a
        // place inside the bytes. With the table at 28, entry 2 has its length at 44 and its
        // offset at 48.
        const std::uint64_t entry = table + std::uint64_t{8} * index;
        const std::optional<std::uint32_t> length = at(entry);
        const std::optional<std::uint32_t> offset = at(entry + 4);
        // The text is followed by its NUL.
        if (!length || !offset || std::uint64_t{*offset} + *length >= bytes_.size())
            return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + *offset, *length);
    }

private:
    std::span<const unsigned char> bytes_;
    bool big_endian_;
};

}  // namespace

std::optional<MoCatalogue> MoCatalogue::read(std::span<const unsigned char> bytes) {
    if (bytes.size() < 28) return std::nullopt;
    std::optional<std::uint32_t> magic = Words(bytes, false).at(0);
    // Bytes 95 04 12 de read little-endian give 0xde120495, not the magic number, so big-endian is
    // taken on trial; the test below refuses bytes that fit neither order.
    const bool big_endian = magic != kMagic;
    const Words words(bytes, big_endian);
    if (words.at(0) != kMagic) return std::nullopt;
    const std::optional<std::uint32_t> count = words.at(8);
    const std::optional<std::uint32_t> originals = words.at(12);
    const std::optional<std::uint32_t> translations = words.at(16);
    if (!count || !originals || !translations) return std::nullopt;

    MoCatalogue catalogue;
    // A count larger than the tables ends, at the latest, at the first entry past the bytes, and
    // that refuses the whole catalogue.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::string_view> original = words.text(*originals, i);
        const std::optional<std::string_view> translation = words.text(*translations, i);
        if (!original || !translation) return std::nullopt;
        if (original->empty()) {
            catalogue.header_ = *translation;
        } else {
            catalogue.entries_.push_back({*original, *translation});
        }
    }
    // The binary search in find rests on this order; the order in the bytes is not relied on.
    std::ranges::sort(catalogue.entries_, {}, &CatalogueEntry::original);
    // Without a rule that reads, English's, as gettext does.
    if (const std::optional<std::string_view> forms = catalogue.header_field("Plural-Forms")) {
        if (std::optional<PluralRule> rule = PluralRule::read(*forms))
            catalogue.plural_rule_ = std::move(*rule);
    }
    return catalogue;
}

std::optional<std::string_view> MoCatalogue::find(std::string_view original) const {
    const auto found = std::ranges::lower_bound(entries_, original, {}, &CatalogueEntry::original);
    if (found == entries_.end() || found->original != original || found->translation.empty())
        return std::nullopt;
    return found->translation;
}

std::optional<std::string_view> MoCatalogue::find_plural(std::string_view one,
                                                         std::string_view many,
                                                         unsigned long n) const {
    // The key is both English forms with a NUL between them: "file" and "files" make 10 bytes.
    std::string original(one);
    original += '\0';
    original += many;
    const std::optional<std::string_view> forms = find(original);
    const unsigned long wanted = plural_rule_.form(n);
    if (!forms || wanted >= plural_rule_.forms()) return std::nullopt;
    std::string_view rest = *forms;
    // The forms stand in one text, parted by NULs: form 1 of "Datei", NUL, "Dateien" is reached by
    // dropping everything up to the first NUL. A text with fewer forms than the rule asks for
    // gives nothing.
    for (unsigned long i = 0; i < wanted; ++i) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(end + 1);
    }
    const std::string_view form = rest.substr(0, rest.find('\0'));
    if (form.empty()) return std::nullopt;
    return form;
}

std::optional<std::string_view> MoCatalogue::header_field(std::string_view field) const {
    std::string_view rest = header_;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // The size test keeps line[field.size()] in range and asks for something after the colon;
        // the colon test keeps "Language" from matching "Language-Team:".
        if (line.size() > field.size() + 1 && line.starts_with(field) &&
            line[field.size()] == ':') {
            std::string_view value = line.substr(field.size() + 1);
            while (value.starts_with(' '))
                value.remove_prefix(1);
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace kestrow::i18n
