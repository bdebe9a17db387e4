// Every input the fuzzer kept, and every reproducer of a past fault, run
// through both fuzz targets again, the check's and the salvage's: under the
// sanitizer build a memory or undefined-behaviour fault stops the test, and a
// target itself stops on a verdict whose reason does not fit it or on a
// salvage that writes what it must not. Each input is also checked as a file,
// which reads through the fixed buffers instead of one window over memory;
// both ways must give the same verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "lha/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int salvage_fuzzer_one_input(const std::uint8_t* data, std::size_t size);

namespace kestrow::lha {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted, so that a run is the same each time and a stopped run names its input.
std::vector<fs::path> inputs_in(const fs::path& folder) {
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void replay_folder(const fs::path& folder) {
    const std::vector<fs::path> inputs = inputs_in(folder);
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << folder;
    for (const fs::path& path : inputs) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<std::uint8_t> bytes = read_bytes(path);
        std::cerr << "replaying " << path.filename().string() << "\n";
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        salvage_fuzzer_one_input(bytes.data(), bytes.size());

        const Verdict in_memory = check_buffer(bytes);
        const Verdict from_file = check_file(path.string().c_str());
        EXPECT_EQ(from_file.sound(), in_memory.sound());
        EXPECT_EQ(from_file.reason, in_memory.reason);
    }
    std::cout << "replayed " << inputs.size() << " inputs from " << folder << "\n";
}

TEST(FuzzReplay, CorpusInputs) {
    replay_folder(KESTROW_FUZZ_CORPUS_DIR);
}

TEST(FuzzReplay, RegressionInputs) {
    replay_folder(KESTROW_FUZZ_REGRESSION_DIR);
}

}  // namespace
}  // namespace kestrow::lha
