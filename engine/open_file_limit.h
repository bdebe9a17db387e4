// The number of files the process may hold open at once.
#pragma once

namespace kestrow::engine {

// Raises the soft limit on open files to the hard one: a deep tree keeps one
// folder open per level, and the workers one archive each. Where the limit
// cannot be raised it stays as it was; running out of handles is then an
// error of the run, never a verdict.
void raise_open_file_limit();

}  // namespace kestrow::engine
