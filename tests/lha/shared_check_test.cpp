// The check with an archive's members spread over helper threads names the
// same first damage as the check of one member after the other, wherever the
// damage lies and however many there are.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lha/check.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/temp_file.h"
#include "tests/lha/thread_helpers.h"

namespace kestrow::lha {
namespace {

using namespace testing;

constexpr std::size_t kMembers = 36;

// The compressed member of a level-2 fixture, with what its header says of it.
MemberPlan fixture_member(const std::string& fixture) {
    const Bytes bytes = read_file(KESTROW_FIXTURE_DIR "/" + fixture);
    const Archive layout = describe(bytes);
    const std::size_t header = layout.headers.at(0).offset;
    const Range data = layout.data.at(0);
    MemberPlan m;
    m.level = 2;
    m.method = std::string(bytes.begin() + header + 2, bytes.begin() + header + 7);
    m.data.assign(bytes.begin() + data.offset, bytes.begin() + data.offset + data.size);
    m.original_size = bytes[header + 11] | bytes[header + 12] << 8 | bytes[header + 13] << 16 |
                      std::uint32_t{bytes[header + 14]} << 24;
    m.crc = static_cast<std::uint16_t>(bytes[header + 21] | bytes[header + 22] << 8);
    return m;
}

std::string member_name(std::size_t i) {
    return "member-" + std::to_string(100 + i) + ".txt";
}

// kMembers compressed members (-lh5-, -lh6-, -lh7- in turn), each named apart.
const Archive& many_members() {
    static const Archive archive = [] {
        const MemberPlan kinds[] = {fixture_member("lh5_level2.lzh"),
                                    fixture_member("lh6_level2.lzh"),
                                    fixture_member("lh7_level2.lzh")};
        std::vector<MemberPlan> members;
        for (std::size_t i = 0; i < kMembers; ++i) {
            members.push_back(kinds[i % 3]);
            members.back().name = member_name(i);
        }
        return build_archive(members);
    }();
    return archive;
}

// One way of damaging the archive.
struct Hit {
    enum Kind { data, header, cut } kind;
    std::size_t member;
};

void apply(const Hit& hit, Bytes& bytes) {
    const Archive& a = many_members();
    switch (hit.kind) {
        case Hit::data:  // a byte in the middle of the member's data
            bytes[a.data[hit.member].offset + a.data[hit.member].size / 2] ^= 0x5A;
            break;
        case Hit::header:  // the header's first three bytes
            for (std::size_t i = 0; i < 3; ++i)
                bytes[a.headers[hit.member].offset + i] = 0xFF;
            break;
        case Hit::cut:  // the file ends in the middle of the member's data
            bytes.resize(a.data[hit.member].offset + a.data[hit.member].size / 2);
            break;
    }
}

// What names the first damage of `hits`.
std::string first_damage_named(std::vector<Hit> hits) {
    const Hit* first = &hits.front();
    for (const Hit& hit : hits)
        if (hit.member < first->member) first = &hit;
    if (first->kind == Hit::header)
        return "at offset " + std::to_string(many_members().headers[first->member].offset);
    return member_name(first->member);
}

std::string verdict_text(const Verdict& v) {
    static const char* const kKinds[] = {"sound", "damaged", "unopened"};
    return std::string(kKinds[static_cast<int>(v.kind)]) + ": " + v.reason;
}

TEST(SharedCheck, TheFirstDamageInArchiveOrderIsNamedAsInTheCheckOnOneThread) {
    struct Case {
        const char* what;
        std::vector<Hit> hits;
    };
    const Case cases[] = {
        {"first member's data", {{Hit::data, 0}}},
        {"a middle member's data", {{Hit::data, 17}}},
        {"last member's data", {{Hit::data, kMembers - 1}}},
        {"two members' data", {{Hit::data, 30}, {Hit::data, 8}}},
        {"a header before a member's data", {{Hit::header, 20}, {Hit::data, 25}}},
        {"a member's data before a header", {{Hit::data, 12}, {Hit::header, 20}}},
        {"a header behind the first", {{Hit::header, 1}}},
        {"the file cut in a member's data", {{Hit::cut, 30}}},
        {"a member's data before the cut", {{Hit::data, 3}, {Hit::cut, 30}}},
        {"every member's data",
         [] {
             std::vector<Hit> all;
             for (std::size_t i = kMembers; i-- > 0;)
                 all.push_back({Hit::data, i});
             return all;
         }()},
    };
    for (const unsigned threads : {1u, 3u}) {
        ThreadHelpers helpers(threads);
        {
            const TempFile sound(many_members().bytes);
            const Verdict v = check_file(sound.path().c_str(), {}, &helpers);
            EXPECT_TRUE(v.sound()) << v.reason;
        }
        for (const Case& c : cases) {
            Bytes bytes = many_members().bytes;
            for (const Hit& hit : c.hits)
                apply(hit, bytes);
            const TempFile damaged(bytes);
            const Verdict alone = check_file(damaged.path().c_str());
            ASSERT_EQ(alone.kind, Verdict::Kind::damaged) << c.what;
            EXPECT_NE(alone.reason.find(first_damage_named(c.hits)), std::string::npos)
                << c.what << ": " << alone.reason;
            // Threads take the members in a different order each time.
            for (int round = 0; round < 5; ++round) {
                EXPECT_EQ(verdict_text(check_file(damaged.path().c_str(), {}, &helpers)),
                          verdict_text(alone))
                    << c.what << ", " << threads << " helpers";
            }
        }
    }
}

// A later member whose damage takes long to find must not win over an earlier
// one found at once, whichever thread records its failure last.
TEST(SharedCheck, AnEarlierDamageFoundFirstStaysTheOneNamed) {
    std::vector<MemberPlan> members(12);
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i].name = member_name(i);
        members[i].data = sample_data(i == 1 ? 3 << 20 : 1000, static_cast<unsigned>(i));
        members[i].crc = static_cast<std::uint16_t>(crc16(members[i].data) ^ (i < 2 ? 1 : 0));
    }
    const TempFile file(build_archive(members).bytes);
    const Verdict alone = check_file(file.path().c_str());
    ASSERT_EQ(verdict_text(alone), "damaged: CRC mismatch in \"" + member_name(0) + "\"");
    ThreadHelpers helpers(3);
    for (int round = 0; round < 10; ++round)
        EXPECT_EQ(verdict_text(check_file(file.path().c_str(), {}, &helpers)), verdict_text(alone));
}

TEST(SharedCheck, AnExceptionFromTheHookOnAnyThreadReachesTheCaller) {
    // Members long enough for the hook to be called in each.
    std::vector<MemberPlan> members(8);
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i].name = member_name(i);
        members[i].data = sample_data(300 * 1024, static_cast<unsigned>(i));
    }
    const TempFile file(build_archive(members).bytes);
    ThreadHelpers helpers(2);
    struct Stop {};
    EXPECT_THROW(check_file(
                     file.path().c_str(), [] { throw Stop{}; }, &helpers),
                 Stop);
}

TEST(SharedCheck, ArchivesBelowTheHelpersSmallestAreNotShared) {
    struct NoHelp final : Helpers {
        void offer(const std::shared_ptr<SharedWork>&) override { ++offered; }
        void withdraw(const SharedWork*) override {}
        std::uint64_t smallest_shared() const override { return size; }
        std::uint64_t size = 0;
        int offered = 0;
    } helpers;
    const TempFile file(many_members().bytes);
    helpers.size = many_members().bytes.size() + 1;
    EXPECT_TRUE(check_file(file.path().c_str(), {}, &helpers).sound());
    EXPECT_EQ(helpers.offered, 0);
    helpers.size = many_members().bytes.size();
    EXPECT_TRUE(check_file(file.path().c_str(), {}, &helpers).sound());
    EXPECT_EQ(helpers.offered, 1);
}

}  // namespace
}  // namespace kestrow::lha
