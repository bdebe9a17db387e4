// The classic C entry point of the archive check, for callers that know only
// the path and a mode. Every mode runs the full check of check_file().
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Returns a value whose low byte is non-zero when the archive is sound, zero otherwise.
int UnlhaCheckArchive(const char* path, int mode);

#ifdef __cplusplus
}
#endif
