// The fast loop of the static LZ decoder chosen by processor, and the two
// loops held to each other: over the reference corpus and the damaged copies
// the damage tests make, either loop gives the same verdict, the same reason,
// the same member states and the same decoded bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "lha/check.h"
#include "lha/lz_loop.h"
#include "lha/member_survey.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/corpus_manifest.h"
#include "tests/lha/damage_forms.h"

namespace kestrow::lha {
namespace {

using namespace testing;

TEST(LzLoopChoice, ByProcessorVendor) {
    const struct {
        const char* vendor;
        LzLoop loop;
    } cases[] = {
        {"GenuineIntel", LzLoop::with_branches},
        {"AuthenticAMD", LzLoop::branch_free},
        {"HygonGenuine", LzLoop::branch_free},
        {"CentaurHauls", LzLoop::branch_free},
        {"  Shanghai  ", LzLoop::branch_free},
        {"", LzLoop::branch_free},  // no cpuid: not an x86 processor
        {"genuineintel", LzLoop::branch_free},
        {"GenuineIntel ", LzLoop::branch_free},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lz_loop_for_vendor(c.vendor), c.loop) << '"' << c.vendor << '"';
}

#if defined(__x86_64__) || defined(__i386__)
TEST(LzLoopChoice, VendorIsCpuidsTwelveCharacters) {
    const std::string vendor = processor_vendor();
    ASSERT_EQ(vendor.size(), 12u);
#ifdef __linux__
    // The kernel reads the same string: its vendor_id line.
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line) && !line.starts_with("vendor_id")) {
    }
    ASSERT_TRUE(line.starts_with("vendor_id")) << "no vendor_id in /proc/cpuinfo";
    EXPECT_EQ(line.substr(line.find(": ") + 2), vendor);
#else
    for (const char c : vendor)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << vendor;
#endif
}
#else
TEST(LzLoopChoice, NoVendorWithoutCpuid) {
    EXPECT_EQ(processor_vendor(), "");
}
#endif

// Every test here puts back the loop it found, so that this holds whatever ran before.
TEST(LzLoopChoice, TheDecoderUsesTheProcessorsLoop) {
    EXPECT_EQ(lz_loop_in_use(), lz_loop_for_vendor(processor_vendor()));
}

// Uses `loop` while in scope.
class LoopInUse {
public:
    explicit LoopInUse(LzLoop loop) : before_(lz_loop_in_use()) { use_lz_loop(loop); }
    ~LoopInUse() { use_lz_loop(before_); }
    LoopInUse(const LoopInUse&) = delete;
    LoopInUse& operator=(const LoopInUse&) = delete;

private:
    LzLoop before_;
};

// Keeps each member's decoded bytes.
class KeptBytes final : public MemberDataSink {
public:
    bool begin(const MemberRecord&) override {
        members.emplace_back();
        return true;
    }
    void write(std::span<const std::uint8_t> bytes) override {
        members.back().insert(members.back().end(), bytes.begin(), bytes.end());
    }
    void end(const MemberRecord&) override {}

    std::vector<Bytes> members;
};

// What the check and the survey make of an archive.
struct Outcome {
    Verdict::Kind kind;
    std::string reason;
    std::vector<MemberRecord::State> states;
    std::vector<std::string> member_reasons;
    std::vector<Bytes> decoded;  // every member's bytes, sound or not
};

Outcome outcome(const Verdict& verdict, const Survey& survey, KeptBytes& kept) {
    Outcome o{verdict.kind, verdict.reason, {}, {}, std::move(kept.members)};
    for (const MemberRecord& m : survey.members) {
        o.states.push_back(m.state);
        o.member_reasons.push_back(m.reason);
    }
    return o;
}

Outcome outcome_of_buffer(std::span<const std::uint8_t> archive) {
    KeptBytes kept;
    const Verdict verdict = check_buffer(archive);
    const Survey survey = survey_buffer(archive, &kept);
    return outcome(verdict, survey, kept);
}

Outcome outcome_of_file(const std::string& path) {
    KeptBytes kept;
    const Verdict verdict = check_file(path.c_str());
    const Survey survey = survey_file(path.c_str(), &kept);
    return outcome(verdict, survey, kept);
}

// One input, by the check and the survey with each loop in turn: the same outcome.
template <class Input>
void expect_same_from_both_loops(const Input& input, Outcome (*of)(Input),
                                 const std::string& what) {
    const auto with = [&](LzLoop loop) {
        const LoopInUse in_use(loop);
        return of(input);
    };
    const Outcome free = with(LzLoop::branch_free);
    const Outcome branching = with(LzLoop::with_branches);
    EXPECT_EQ(free.kind, branching.kind) << what;
    EXPECT_EQ(free.reason, branching.reason) << what;
    EXPECT_EQ(free.states, branching.states) << what;
    EXPECT_EQ(free.member_reasons, branching.member_reasons) << what;
    ASSERT_EQ(free.decoded.size(), branching.decoded.size()) << what;
    for (std::size_t i = 0; i < free.decoded.size(); ++i)
        EXPECT_TRUE(free.decoded[i] == branching.decoded[i])
            << what << ": member " << i + 1 << " decoded to other bytes";
}

void expect_same_from_both_loops(std::span<const std::uint8_t> archive, const std::string& what) {
    expect_same_from_both_loops<std::span<const std::uint8_t>>(archive, outcome_of_buffer, what);
}

bool corpus_found() {
    return std::filesystem::exists(KESTROW_CORPUS_DIR "/MANIFEST.tsv");
}

TEST(BothLzLoops, EveryCorpusFile) {
    if (!corpus_found())
        GTEST_SKIP() << "reference corpus not found at " KESTROW_CORPUS_DIR
                        " (set KESTROW_CORPUS_DIR)";
    int files = 0;
    for (const ManifestRow& row : read_manifest(KESTROW_CORPUS_DIR)) {
        const std::string path = std::string(KESTROW_CORPUS_DIR "/") + row.file;
        expect_same_from_both_loops<const std::string&>(path, outcome_of_file, row.file);
        ++files;
    }
    EXPECT_GT(files, 0);
}

// The damaged copies of the damage tests that reach a decoder with damage: every
// cut and every flipped byte in the compressed data of the fixtures.
TEST(BothLzLoops, DamagedFixtures) {
    int copies = 0;
    for (const DamageFixture& f : damage_fixtures()) {
        if (!f.compressed) continue;
        const Bytes& whole = f.archive.bytes;
        for (const Range data : f.archive.data) {
            for (std::size_t at = data.offset; at < data.offset + data.size; ++at) {
                const std::string where = f.name + " data byte " + std::to_string(at);
                expect_same_from_both_loops(std::span(whole).first(at), where + " cut");
                Bytes damaged = whole;
                damaged[at] ^= 0xFF;
                expect_same_from_both_loops(damaged, where + " flipped");
                copies += 2;
            }
        }
    }
    EXPECT_GT(copies, 0);
}

}  // namespace
}  // namespace kestrow::lha
