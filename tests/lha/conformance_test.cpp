// Every file of the reference corpus must get the verdict its manifest gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "lha/check.h"
#include "tests/lha/corpus_manifest.h"

namespace kestrow::lha {
namespace {

// Files whose methods the check does not decode yet: none at present. Such a
// file is expected OK like the rest, but reported as a known gap, never
// counted as a pass.
const std::set<std::string> kKnownGaps = {};

TEST(Conformance, EveryCorpusFileGetsItsVerdict) {
    const std::filesystem::path corpus = KESTROW_CORPUS_DIR;
    if (!std::filesystem::exists(corpus / "MANIFEST.tsv"))
        GTEST_SKIP() << "reference corpus not found at " << corpus << " (set KESTROW_CORPUS_DIR)";

    int checked = 0, passed = 0, gaps = 0;
    std::ostringstream failures, gap_report;
    for (const auto& [file, expect, line] : testing::read_manifest(corpus)) {
        ASSERT_TRUE(expect == "OK" || expect == "NG") << line;
        const Verdict v = check_file((corpus / file).string().c_str());
        ++checked;
        const bool right = v.sound() == (expect == "OK");
        if (kKnownGaps.count(file)) {
            ++gaps;
            gap_report << "  " << file << ": " << (v.sound() ? "now passes" : v.reason) << "\n";
        } else if (right) {
            ++passed;
        } else {
            failures << "  " << file << ": expected " << expect << ", got "
                     << (v.sound() ? "OK" : "NG (" + v.reason + ")") << "\n";
        }
    }
    std::cout << "corpus: checked " << checked << " files, " << passed << " right, " << gaps
              << " known gaps\n"
              << gap_report.str();
    EXPECT_GT(checked, 0);
    EXPECT_EQ(failures.str(), "") << "files with the wrong verdict:\n" << failures.str();
}

}  // namespace
}  // namespace kestrow::lha
