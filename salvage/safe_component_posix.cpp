#include "salvage/safe_component.h"

#include "salvage/safe_name.h"

namespace kestrow::salvage {

// POSIX file names hold every byte but NUL and '/'; the bytes are kept, so a
// Shift-JIS name stays Shift-JIS, as the archive's other tools would write it.
std::string safe_component(std::string_view part) {
    std::string safe;
    for (const char c : part) {
        const std::string piece = c == '\0' || c == '%'
                                      ? percent_escaped(static_cast<unsigned char>(c))
                                      : std::string(1, c);
        if (safe.size() + piece.size() > kComponentKept) break;
        safe += piece;
    }
    return safe;
}

}  // namespace kestrow::salvage
