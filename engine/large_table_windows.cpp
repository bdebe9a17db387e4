// Windows gives large pages only to a process holding the privilege to lock
// memory: the table keeps the usual pages.
#include "engine/large_table.h"

namespace kestrow::engine {

void advise_large_table(void*, std::size_t) {}

}  // namespace kestrow::engine
