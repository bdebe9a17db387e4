// Damage made in the plain archives of the reference corpus that its manifest
// calls sound: every header after a member hit as a bad sector or a stray
// write leaves it (zeroed at its start too), and every bit of each header
// CRC's type byte flipped. Each
// such copy must be NG, naming the damaged header; the endings sound archives
// are written with must stay sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "lha/check.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/corpus_manifest.h"
#include "tests/lha/damage_forms.h"
#include "tests/lha/temp_file.h"
#include "tests/lha/thread_helpers.h"

namespace kestrow::lha {
namespace {

using namespace testing;

class CorpusDamage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(KESTROW_CORPUS_DIR "/MANIFEST.tsv"))
            GTEST_SKIP() << "reference corpus not found at " KESTROW_CORPUS_DIR
                            " (set KESTROW_CORPUS_DIR)";
        archives_ = sound_plain_archives(KESTROW_CORPUS_DIR);
        ASSERT_FALSE(archives_.empty());
    }

    // A damaged copy of `file` with the header at `header` hit: NG, and, where
    // the file is sound as it is, for a reason that names that header.
    void expect_damage(const CorpusArchive& a, const Bytes& copy, std::size_t header,
                       const std::string& what) {
        const Verdict v = check_buffer(copy);
        // The members spread over threads: the same first damage.
        const TempFile file(copy);
        const Verdict shared = check_file(file.path().c_str(), {}, &helpers_);
        EXPECT_EQ(shared.kind, v.kind) << a.file << " header at " << header << ": " << what;
        EXPECT_EQ(shared.reason, v.reason) << a.file << " header at " << header << ": " << what;
        ++copies_;
        if (v.sound()) ++called_sound_;
        EXPECT_FALSE(v.sound()) << a.file << " header at " << header << ": " << what;
        if (!v.sound() && check_buffer(a.layout.bytes).sound()) {
            EXPECT_NE(v.reason.find("at offset " + std::to_string(header)), std::string::npos)
                << a.file << " header at " << header << ": " << what << ": " << v.reason;
        }
    }

    void report(const char* what) const {
        std::cout << what << ": " << called_sound_ << " of " << copies_ << " copies called sound\n";
    }

    std::vector<CorpusArchive> archives_;
    ThreadHelpers helpers_{2};
    int copies_ = 0;
    int called_sound_ = 0;
};

TEST_F(CorpusDamage, HitHeaderAfterAMember) {
    for (const CorpusArchive& a : archives_) {
        for (std::size_t i = 1; i < a.layout.headers.size(); ++i) {
            const std::size_t at = a.layout.headers[i].offset;
            for (const HeaderHit& hit : header_hits()) {
                Bytes copy = a.layout.bytes;
                hit.apply(copy, at);
                expect_damage(a, copy, at, hit.what);
            }
        }
    }
    report("headers hit after a member");
    EXPECT_GT(copies_, 0);
}

// A zero where a later header begins reads like an end marker, and after an
// end marker anything may follow: the members from there on would be lost
// without a word. Every multi-member archive, every later header.
TEST_F(CorpusDamage, ZeroedStartOfALaterHeader) {
    for (const CorpusArchive& a : archives_) {
        for (std::size_t i = 1; i < a.layout.headers.size(); ++i) {
            const std::size_t at = a.layout.headers[i].offset;
            for (const HeaderHit& hit : zeroed_header_starts()) {
                Bytes copy = a.layout.bytes;
                hit.apply(copy, at);
                expect_damage(a, copy, at, hit.what);
            }
        }
    }
    report("later headers' first bytes zeroed");
    EXPECT_GT(copies_, 0);
}

TEST_F(CorpusDamage, HeaderCrcTypeByteFlipped) {
    for (const CorpusArchive& a : archives_) {
        for (std::size_t member = 0; member < a.layout.headers.size(); ++member) {
            const std::size_t header = a.layout.headers[member].offset;
            const Range next = member + 1 < a.layout.headers.size()
                                   ? a.layout.headers[member + 1]
                                   : Range{a.layout.bytes.size(), 0};
            for (const Field& f : a.layout.fields) {
                if (!is_header_crc_type(f) || f.offset < header || f.offset >= next.offset)
                    continue;
                for (int bit = 0; bit < 8; ++bit) {
                    Bytes copy = a.layout.bytes;
                    copy[f.offset] ^= static_cast<std::uint8_t>(1 << bit);
                    expect_damage(a, copy, header, "type bit " + std::to_string(bit));
                }
            }
        }
    }
    report("header CRC type bits flipped");
    EXPECT_GT(copies_, 0);
}

TEST_F(CorpusDamage, SoundEndingsStaySound) {
    for (const CorpusArchive& a : archives_) {
        if (!check_buffer(a.layout.bytes).sound()) continue;  // a method not decoded yet
        for (const Ending& ending : sound_endings(a.layout)) {
            const Verdict v = check_buffer(ending.archive);
            EXPECT_TRUE(v.sound()) << a.file << ", " << ending.what << ": " << v.reason;
        }
    }
}

}  // namespace
}  // namespace kestrow::lha
