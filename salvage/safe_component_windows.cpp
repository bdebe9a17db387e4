#include <windows.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/code_page_text.h"
#include "platform/utf8.h"
#include "platform/wide_text.h"
#include "salvage/safe_component.h"
#include "salvage/safe_name.h"

namespace kestrow::salvage {
namespace {

// One character of a component: converted, or its bytes escaped.
struct Piece {
    std::string raw;    // the stored bytes
    std::string text;   // what is written: the character in UTF-8, or the escapes
    std::size_t units;  // UTF-16 units of `text`
    wchar_t character;  // the character when it is one UTF-16 unit and kept, else 0
};

Piece escaped_piece(std::string_view raw) {
    Piece piece{std::string(raw), {}, 0, 0};
    for (const char c : raw)
        piece.text += percent_escaped(static_cast<unsigned char>(c));
    piece.units = piece.text.size();
    return piece;
}

bool forbidden(wchar_t c) {
    return c < 0x20 || c == 0x7F ||
           std::wstring_view(L"<>:\"\\|?*%").find(c) != std::wstring_view::npos;
}

// The bytes of the character at the start of `rest` in `code_page`.
std::size_t character_length(std::string_view rest, unsigned code_page) {
    if (code_page == CP_UTF8) return std::max<std::size_t>(1, platform::utf8_sequence(rest));
    const bool lead = IsDBCSLeadByteEx(code_page, static_cast<BYTE>(rest[0])) != 0;
    return lead && rest.size() >= 2 ? 2 : 1;
}

// The character `raw` in UTF-16 when the code page gives it exactly (it
// converts there and back to the same bytes), else nothing.
std::optional<std::wstring> converted(std::string_view raw, unsigned code_page) {
    const int size = static_cast<int>(raw.size());
    std::array<wchar_t, 4> wide{};
    const int length = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, raw.data(), size,
                                           wide.data(), static_cast<int>(wide.size()));
    if (length <= 0) return std::nullopt;
    std::wstring text(wide.data(), static_cast<std::size_t>(length));
    if (platform::in_code_page(platform::narrow(text), code_page) != std::string(raw)) {
        return std::nullopt;
    }
    return text;
}

std::vector<Piece> pieces_of(std::string_view part, unsigned code_page) {
    std::vector<Piece> pieces;
    std::size_t at = 0;
    while (at < part.size()) {
        const std::size_t length = character_length(part.substr(at), code_page);
        std::optional<std::wstring> wide = converted(part.substr(at, length), code_page);
        if (!wide && length > 1) {
            // A lead byte without a fitting second byte: only the lead byte is lost.
            pieces.push_back(escaped_piece(part.substr(at, 1)));
            ++at;
            continue;
        }
        const std::string_view raw = part.substr(at, length);
        const wchar_t single = wide && wide->size() == 1 ? (*wide)[0] : 0;
        if (!wide || (wide->size() == 1 && forbidden(single))) {
            pieces.push_back(escaped_piece(raw));
        } else {
            pieces.push_back(
                Piece{std::string(raw), platform::narrow(*wide), wide->size(), single});
        }
        at += length;
    }
    return pieces;
}

// Whether the pieces name a device: the part before the first dot, blanks at
// its end left out, is one of the system's reserved names.
bool names_device(const std::vector<Piece>& pieces) {
    std::wstring base;
    for (const Piece& piece : pieces) {
        if (piece.character == L'.') break;
        if (piece.character == 0) return false;
        base += static_cast<wchar_t>(piece.character < 0x80 ? towupper(piece.character)
                                                            : piece.character);
    }
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    static const std::array<std::wstring_view, 6> kFixed = {L"CON", L"PRN",    L"AUX",
                                                            L"NUL", L"CONIN$", L"CONOUT$"};
    for (const std::wstring_view name : kFixed) {
        if (base == name) return true;
    }
    if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0)) {
        return false;
    }
    const wchar_t number = base[3];
    return (number >= L'1' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' ||
           number == L'\u00B3';
}

std::size_t units_of(const std::vector<Piece>& pieces) {
    std::size_t units = 0;
    for (const Piece& piece : pieces)
        units += piece.units;
    return units;
}

}  // namespace

std::string safe_component(std::string_view part) {
    const unsigned code_page = platform::ansi_code_page();
    std::vector<Piece> pieces = pieces_of(part, code_page);
    if (names_device(pieces)) pieces.front() = escaped_piece(pieces.front().raw);
    // Cut to the length kept; then dots and blanks at the end (which the
    // system would drop) are escaped, which may call for a shorter cut.
    for (;;) {
        while (units_of(pieces) > kComponentKept)
            pieces.pop_back();
        if (pieces.back().character != L'.' && pieces.back().character != L' ') break;
        pieces.back() = escaped_piece(pieces.back().raw);
    }
    std::string safe;
    for (const Piece& piece : pieces)
        safe += piece.text;
    return safe;
}

}  // namespace kestrow::salvage
