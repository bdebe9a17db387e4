/*
 * Splits a stored name at '/' and writes its dot names and lack of a name itself, leaving every
 * other part to the system's safe_component.
 */
#include "salvage/safe_name.h"

#include "salvage/safe_component.h"

namespace kestrow::salvage {

std::string percent_escaped(unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // An unsigned byte keeps both indexes within 0 to 15: 0x95 gives "%95".
    return {'%', kDigits[c >> 4], kDigits[c & 0xF]};
}

std::vector<std::string> safe_components(std::string_view stored) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= stored.size()) {
        std::size_t end = stored.find('/', start);
        if (end == std::string_view::npos) end = stored.size();
        const std::string_view part = stored.substr(start, end - start);
        if (part == ".") {
            components.push_back("%2E");
        } else if (part == "..") {
            components.push_back("%2E%2E");
        } else if (!part.empty()) {
            components.push_back(safe_component(part));
        }
        // After the last part this is size() + 1, which ends the loop: "a//b/" gives "a" and "b".
        start = end + 1;
    }
    // No clash with a stored "%", which becomes "%25".
    if (components.empty()) components.emplace_back(kNoName);
    return components;
}

}  // namespace kestrow::salvage
