// Windows: how much memory the process holds, for tests and benchmarks.
#pragma once

#include <cstddef>

namespace kestrow::platform {

// The process's committed private memory in bytes (PagefileUsage: wine
// leaves PrivateUsage at 0).
std::size_t committed_private_bytes();

}  // namespace kestrow::platform
