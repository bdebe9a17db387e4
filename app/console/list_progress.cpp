#include "app/console/list_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrow::console {

std::string clock_text(double seconds) {
    const auto whole = static_cast<unsigned long long>(std::ceil(std::max(seconds, 0.0)));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%llu:%02llu", whole / 60, whole % 60);
    }
    return text;
}

std::string list_progress_text(const ListProgress& list, double seconds) {
    if (!list.total) return list.read == 0 ? "" : std::to_string(list.read) + " listed so far";
    // A list that grew after it was counted has at least the entries taken.
    const std::size_t total = std::max(*list.total, list.taken);
    std::string text = std::to_string(list.taken) + " of " + std::to_string(total);
    if (total == 0) return text;
    text += " (" + std::to_string(list.taken * 100 / total) + "%)";
    if (list.taken == 0 || seconds <= 0) return text;
    const double left =
        seconds / static_cast<double>(list.taken) * static_cast<double>(total - list.taken);
    return text + ", " + clock_text(left) + " left";
}

}  // namespace kestrow::console
