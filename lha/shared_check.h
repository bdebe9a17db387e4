// The check of one archive file with its members spread over helper threads.
//
// The calling thread walks the headers (each member's layout checked there,
// its data skipped) and hands each member to a short queue; the helpers and,
// when the queue is full or the walk is over, the calling thread take members
// from it, each reading the file through a source of its own, and decode
// them. The verdict is that of a check of one member after the other: the
// first damage in archive order, whichever thread found it; members behind a
// damage found are not checked. Each thread holds one member at a time, so
// memory stays bounded per thread (a window and a file buffer, plus the
// queue's headers).
#pragma once

#include "lha/archive_file.h"
#include "lha/check.h"
#include "lha/file_source.h"
#include "lha/helpers.h"

namespace kestrow::lha {

// Checks the archive open as `file` (at `path`, which helpers open again),
// walked through `src` from its start. `progress` may be called on the
// helpers' threads, several at once; the call returns only when no helper
// is at work on the archive any more.
Verdict check_file_shared(const char* path, ArchiveFile& file, FileSource& src,
                          const ProgressHook& progress, Helpers& helpers);

}  // namespace kestrow::lha
