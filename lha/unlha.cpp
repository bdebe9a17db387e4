#include "lha/unlha.h"

#include "lha/check.h"

extern "C" int UnlhaCheckArchive(const char* path, int /*mode*/) {
    try {
        return kestrow::lha::check_file(path).sound() ? 1 : 0;
    } catch (...) {
        return 0;  // whatever goes wrong, the archive is not called sound
    }
}
