// Memory for a large table that is read at random (the recall table of a
// million paths): asked of the system in large pages where it has them, so
// that a lookup misses the processor's address cache less often.
#pragma once

#include <cstddef>

namespace kestrow::engine {

// Advises the system that the `bytes` from `data`, not yet touched, are one
// table read at random. Only a hint: nothing happens where it is not known.
void advise_large_table(void* data, std::size_t bytes);

}  // namespace kestrow::engine
