// Every file of the reference corpus must get the verdict its manifest gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "lha/check.h"

namespace kestrow::lha {
namespace {

// Files whose methods the check does not decode yet (PMarc -pm1-/-pm2-). They
// are expected OK like the rest, but reported as known gaps, never counted as passes.
const std::set<std::string> kKnownGaps = {
    "generated/pm1/pm1.pma", "pmarc2/comment.pma", "pmarc2/long.pma",
    "pmarc2/pm2.pma",        "pmarc2/sfx.com",
};

TEST(Conformance, EveryCorpusFileGetsItsVerdict) {
    const std::filesystem::path corpus = KESTROW_CORPUS_DIR;
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    if (!manifest)
        GTEST_SKIP() << "reference corpus not found at " << corpus << " (set KESTROW_CORPUS_DIR)";

    int checked = 0, passed = 0, gaps = 0;
    std::ostringstream failures, gap_report;
    std::string line;
    std::getline(manifest, line);  // column names
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, expect;
        std::getline(fields, file, '\t');
        std::getline(fields, expect, '\t');
        if (file.empty()) continue;
        ASSERT_TRUE(expect == "OK" || expect == "NG") << line;
        const Verdict v = check_file((corpus / file).c_str());
        ++checked;
        const bool right = v.sound == (expect == "OK");
        if (kKnownGaps.count(file)) {
            ++gaps;
            gap_report << "  " << file << ": " << (v.sound ? "now passes" : v.reason) << "\n";
        } else if (right) {
            ++passed;
        } else {
            failures << "  " << file << ": expected " << expect << ", got "
                     << (v.sound ? "OK" : "NG (" + v.reason + ")") << "\n";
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
