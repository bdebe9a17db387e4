/*
 * Turns counts and elapsed seconds into the text of a progress line. Without a total it is a bare
 * count, or nothing before the first entry; with one it is a share, and a time left once there is
 * something to reckon it from.
 */
#include "app/console/list_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "i18n/text.h"

namespace kestrow::console {

std::string clock_text(double seconds) {
    // Rounded before it is split, so 59.2 becomes 60 and reads "1:00"; a negative time counts as
    // 0.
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
    using i18n::fill;
    using i18n::tr;
    if (!list.total) {
        if (list.read == 0) return "";
        return fill(tr("{count} listed so far"), {{"count", std::to_string(list.read)}});
    }
    // A list that grew after it was counted has at least the entries taken.
    const std::size_t total = std::max(*list.total, list.taken);
    const std::string taken = std::to_string(list.taken);
    const std::string of = std::to_string(total);
    // An empty list gets no percentage, which would divide by zero.
    if (total == 0) return fill(tr("{taken} of {total}"), {{"taken", taken}, {"total", of}});
    const std::string percent = std::to_string(list.taken * 100 / total);
    if (list.taken == 0 || seconds <= 0) {
        return fill(tr("{taken} of {total} ({percent}%)"),
                    {{"taken", taken}, {"total", of}, {"percent", percent}});
    }
    // The mean time per entry so far, times the entries still to take: 2 of 8 in 10 seconds gives
    // 5 * 6 = 30, shown as "0:30".
    const double left =
        seconds / static_cast<double>(list.taken) * static_cast<double>(total - list.taken);
    return fill(
        tr("{taken} of {total} ({percent}%), {time} left"),
        {{"taken", taken}, {"total", of}, {"percent", percent}, {"time", clock_text(left)}});
}

}  // namespace kestrow::console
