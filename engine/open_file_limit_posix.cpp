/*
 * Reads the process's open-file limits, then writes them back with the soft one raised.
 */
#include "engine/open_file_limit.h"

#include <sys/resource.h>

namespace kestrow::engine {

void raise_open_file_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    // Going no higher than rlim_max needs no privilege.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace kestrow::engine
