// Pseudo file systems: kernel views (proc, sysfs, cgroup, ...) shown as
// folders. They hold no archives, and their links lead back into the tree
// without end (/proc/self/cwd, /proc/<pid>/root), so the scan never enters them.
#pragma once

#include <sys/types.h>

namespace kestrow::engine {

// Whether the open folder `folder_fd`, on device `device`, lies on a pseudo
// file system, told by the file system's type (never by its path). False
// when the type cannot be learnt.
bool on_pseudo_file_system(int folder_fd, dev_t device);

}  // namespace kestrow::engine
