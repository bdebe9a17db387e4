#include "engine/open_file_limit.h"

namespace kestrow::engine {

// Files and folder searches are opened as handles, of which a Windows process
// may hold millions: there is no lower limit to raise.
void raise_open_file_limit() {}

}  // namespace kestrow::engine
