/*
 * Builds names from a random generator kept per thread; whoever creates the file must handle a
 * taken name.
 */
#include "output/temporary_name.h"

#include <random>

namespace kestrow::output {

std::string temporary_name(const std::string& folder) {
    thread_local std::mt19937_64 random(std::random_device{}());
    return folder + ".kestrow-" + std::to_string(random() % 1000000000000ULL) + ".tmp";
}

}  // namespace kestrow::output
