// The archive check alone, as kestrow-check -j1 runs it: every archive named
// is checked with check_file, ROUNDS times in turn, on one thread. Built
// against the library of any commit (bench/check-against-commit), it times
// the check without the engine and the lists around it.
//
// Usage: check_repeat ROUNDS ARCHIVE...   (exit status 1 when one was not sound)
#include <cstdio>
#include <cstdlib>

#include "lha/check.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: check_repeat ROUNDS ARCHIVE...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    bool all_sound = true;
    for (int round = 0; round < rounds; ++round)
        for (int i = 2; i < argc; ++i)
            all_sound = kestrow::lha::check_file(argv[i]).sound() && all_sound;
    return all_sound ? 0 : 1;
}
