/*
 * Asks the system for this process's memory counters and returns one of them.
 */
#include <windows.h>

#include <psapi.h>

#include "platform/process_memory.h"

namespace kestrow::platform {

std::size_t committed_private_bytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    // The call expects the structure's size in cb beforehand.
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    return counters.PagefileUsage;
}

}  // namespace kestrow::platform
