// libFuzzer's mutation hook: the usual mutation, then the check values put
// right, so that a mutant is not stopped by the first header checksum or CRC
// it meets. One mutation in eight is left as it is (the faults of check values
// themselves stay in reach); one in four also has its data CRCs put right.
#include <cstddef>
#include <cstdint>

#include "fuzz/check_value_repair.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, max_size);
    if (seed % 8 != 0) kestrow::fuzz::repair_check_values({data, size}, seed % 4 == 1);
    return size;
}
