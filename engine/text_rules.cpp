#include "engine/text_rules.h"

#include <vector>

namespace kestrow::engine {

namespace {

// Length in bytes of the character starting at `pos`: a lead byte takes the
// byte after it along, when there is one. Where every byte stands alone (the
// usual case) the test is not called for each byte.
std::size_t char_length(std::string_view text, std::size_t pos, const TextRules& rules) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    return rules.lead_byte != no_lead_byte && rules.lead_byte(byte) && pos + 1 < text.size() ? 2
                                                                                             : 1;
}

// Calls visit(pos, length) for each character of `text`, left to right.
template <typename Visit>
void for_each_char(std::string_view text, const TextRules& rules, Visit visit) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = char_length(text, pos, rules);
        visit(pos, length);
        pos += length;
    }
}

bool ends_extension(char c, PathStyle style) {
    return style == PathStyle::Windows ? c == '\\' || c == ':' : c == '/';
}

char upper_byte(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The extension of `text` (see extension()), within it.
std::string_view extension_of(std::string_view text, const TextRules& rules) {
    std::size_t period = std::string_view::npos;
    for_each_char(text, rules, [&](std::size_t pos, std::size_t length) {
        if (length != 1) return;
        if (text[pos] == '.') {
            period = pos;
        } else if (ends_extension(text[pos], rules.style)) {
            period = std::string_view::npos;
        }
    });
    return period == std::string_view::npos ? std::string_view() : text.substr(period);
}

// Windows accepts '/' wherever '\' may stand; the full path uses '\' only.
std::string with_native_separators(std::string_view path, const TextRules& rules) {
    std::string out(path);
    if (rules.style == PathStyle::Windows) {
        for_each_char(path, rules, [&](std::size_t pos, std::size_t length) {
            if (length == 1 && out[pos] == '/') out[pos] = '\\';
        });
    }
    return out;
}

bool is_drive(std::string_view path) {
    const char c = path.size() >= 2 ? path[0] : '\0';
    return path.size() >= 2 && path[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

bool same_drive(std::string_view a, std::string_view b) {
    return is_drive(a) && is_drive(b) && (a[0] | 0x20) == (b[0] | 0x20);
}

// Positions of the separators of `text` that are whole characters.
std::vector<std::size_t> separator_positions(std::string_view text, const TextRules& rules) {
    std::vector<std::size_t> positions;
    const char sep = separator(rules.style);
    for_each_char(text, rules, [&](std::size_t pos, std::size_t length) {
        if (length == 1 && text[pos] == sep) positions.push_back(pos);
    });
    return positions;
}

// The root of a full path, without its separator: "" for POSIX, the drive
// ("C:") or the share ("\\server\share") for Windows.
std::string_view root_of(std::string_view full, const TextRules& rules) {
    if (rules.style == PathStyle::Posix) return {};
    if (is_drive(full)) return full.substr(0, 2);
    if (full.starts_with("\\\\")) {
        const auto seps = separator_positions(full, rules);
        // \\server\share: the share ends at the fourth separator.
        return seps.size() > 3 ? full.substr(0, seps[3]) : full;
    }
    return {};
}

// `path` made absolute by joining it to the current folder where needed.
std::string absolute(const std::string& path, std::string_view current, const TextRules& rules) {
    const char sep = separator(rules.style);
    if (rules.style == PathStyle::Posix) {
        return path.starts_with('/') ? path : std::string(current) + sep + path;
    }
    if (path.starts_with("\\\\")) return path;
    if (is_drive(path)) {
        if (path.size() > 2 && path[2] == '\\') return path;
        // Drive-relative ("C:name"): against the current folder on that drive.
        if (same_drive(path, current)) return std::string(current) + sep + path.substr(2);
        return path.substr(0, 2) + sep + path.substr(2);
    }
    if (path.starts_with('\\')) return std::string(root_of(current, rules)) + path;
    return std::string(current) + sep + path;
}

// Whether folding leaves the POSIX `path` as it is: absolute, without a
// repeated separator and without a "." or ".." component. Most paths are
// such, and are told so in one pass without a copy.
bool already_folded(std::string_view path, const TextRules& rules) {
    if (rules.style != PathStyle::Posix || !path.starts_with('/')) return false;
    // Where every byte stands alone, what follows each separator tells: not
    // another one, nor "." or ".." ending a component.
    if (rules.lead_byte == no_lead_byte) {
        for (std::size_t pos = 0; pos < path.size(); ++pos) {
            if (path[pos] != '/') continue;
            const std::string_view rest = path.substr(pos + 1);
            if (rest.starts_with('/')) return false;
            std::size_t dots = 0;
            while (dots < 2 && dots < rest.size() && rest[dots] == '.')
                ++dots;
            if (dots > 0 && (dots == rest.size() || rest[dots] == '/')) return false;
        }
        return true;
    }
    std::size_t part = 0;  // where the current component starts
    for (std::size_t pos = 1; pos <= path.size();) {
        if (pos == path.size() || path[pos] == '/') {
            const std::string_view name = path.substr(part + 1, pos - part - 1);
            if ((name.empty() && pos != path.size()) || name == "." || name == "..") return false;
            part = pos++;
        } else {
            pos += char_length(path, pos, rules);
        }
    }
    return true;
}

// The path joined to the current folder with its components folded; ".."
// climbs only when `fold_parents` says so, and never above the root.
std::string folded(std::string_view path, std::string_view current_folder, const TextRules& rules,
                   bool fold_parents) {
    if (already_folded(path, rules)) return std::string(path);
    const char sep = separator(rules.style);
    const std::string native = with_native_separators(path, rules);
    const std::string whole =
        absolute(native, with_native_separators(current_folder, rules), rules);
    const std::string_view root = root_of(whole, rules);
    const std::string_view rest = std::string_view(whole).substr(root.size());

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    auto take = [&](std::size_t end) {
        const std::string_view part = rest.substr(start, end - start);
        if (part == ".." && fold_parents) {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    };
    for (std::size_t pos : separator_positions(rest, rules))
        take(pos);
    take(rest.size());

    std::string out(root);
    for (std::string_view part : parts) {
        out += sep;
        out += part;
    }
    if (parts.empty() || ends_with_separator(native, rules)) out += sep;
    return out;
}

}  // namespace

bool shift_jis_lead_byte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool no_lead_byte(unsigned char) {
    return false;
}

char separator(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

std::string upper_case(std::string_view text, const TextRules& rules) {
    std::string out(text);
    for_each_char(text, rules, [&](std::size_t pos, std::size_t length) {
        if (length == 1) out[pos] = upper_byte(out[pos]);
    });
    return out;
}

std::string extension(std::string_view text, const TextRules& rules) {
    return std::string(extension_of(text, rules));
}

std::string mask_filter(std::string_view mask, const TextRules& rules) {
    return upper_case(extension(mask, rules), rules);
}

bool filter_admits(std::string_view filter, std::string_view name, const TextRules& rules) {
    if (filter == ".*") return true;
    // Upper-casing changes no character's length, nor where the extension
    // starts: the name's own extension is compared, upper-cased as it goes.
    const std::string_view found = extension_of(name, rules);
    if (found.size() != filter.size()) return false;
    bool same = true;
    for_each_char(found, rules, [&](std::size_t pos, std::size_t length) {
        if (length == 1) {
            same = same && upper_byte(found[pos]) == filter[pos];
        } else {
            same = same && found.substr(pos, length) == filter.substr(pos, length);
        }
    });
    return same;
}

bool ends_with_separator(std::string_view text, const TextRules& rules) {
    bool last_is_separator = false;
    const char sep = separator(rules.style);
    for_each_char(text, rules, [&](std::size_t pos, std::size_t length) {
        last_is_separator = length == 1 && text[pos] == sep;
    });
    return last_is_separator;
}

SearchFolder search_folder(std::string_view folder, const TextRules& rules) {
    SearchFolder result{std::string(folder), {}};
    if (!ends_with_separator(folder, rules)) result.folder += separator(rules.style);
    result.pattern = result.folder;
    if (rules.style == PathStyle::Windows) result.pattern += "*.*";
    return result;
}

bool needs_current_folder(std::string_view path, const TextRules& rules) {
    if (rules.style == PathStyle::Posix) return !path.starts_with('/');
    const std::string native = with_native_separators(path, rules);
    return !native.starts_with("\\\\") &&
           !(is_drive(native) && native.size() > 2 && native[2] == '\\');
}

std::string full_path(std::string_view path, std::string_view current_folder,
                      const TextRules& rules) {
    return folded(path, current_folder, rules, true);
}

std::string absolute_path(std::string_view path, std::string_view current_folder,
                          const TextRules& rules) {
    return folded(path, current_folder, rules, rules.style == PathStyle::Windows);
}

}  // namespace kestrow::engine
