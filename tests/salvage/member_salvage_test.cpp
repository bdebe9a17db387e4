// The salvage's receiver driven as a survey drives it: begin, the decoded
// bytes, end, then the records; sound members kept, every other one not.
#include "salvage/member_salvage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/temp_tree.h"

namespace kestrow::salvage {
namespace {

namespace fs = std::filesystem;
using engine::testing::content_of;
using engine::testing::native_path;
using engine::testing::TempTree;
using lha::MemberRecord;
using Kind = MemberOutcome::Kind;

// Builds a record as a survey would report it. Fields not named here keep their MemberRecord
// defaults; tests that need a time, reason, folder flag or link target set them afterwards.
MemberRecord record(std::string name, std::uint64_t offset, std::uint64_t size,
                    MemberRecord::State state = MemberRecord::State::sound) {
    MemberRecord member;
    member.name = std::move(name);
    member.offset = offset;
    member.original_size = size;
    member.state = state;
    return member;
}

// The view borrows the memory of `text` and must not outlive it. In survey() the substr()
// temporary lives just until the write() call ends.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What a survey does with a member that has data: its bytes in runs of
// `run`, then its end with its state.
void survey(MemberSalvage& sink, const MemberRecord& member, const std::string& data,
            std::size_t run = 3) {
    // A member refused by begin() gets neither write() nor end(); its outcome is still asked for
    // later through outcomes().
    if (!sink.begin(member)) return;
    // Small runs make a member cross several write() calls: the 11 bytes of "first file!" arrive
    // as 3, 3, 3 and 2, since substr() clips the last run.
    for (std::size_t at = 0; at < data.size(); at += run) {
        sink.write(bytes_of(data.substr(at, run)));
    }
    sink.end(member);
}

class MemberSalvageTest : public ::testing::Test {
protected:
    std::string member_path(const std::string& written) const {
        return tree_.path("a.lzh/" + written);
    }
    // Counts folders as well as files, at every depth. The iterator throws if "a.lzh" does not
    // exist, so a count of 0 means an empty folder, not a missing one.
    std::size_t entries() const {
        std::size_t count = 0;
        for (auto it = fs::recursive_directory_iterator(native_path(tree_.path("a.lzh")));
             it != fs::recursive_directory_iterator(); ++it)
            ++count;
        return count;
    }

    // Declared before folder_, whose initializer needs tree_.root(); the tree is also destroyed
    // after it.
    TempTree tree_;
    SalvageFolder folder_{tree_.root(), "a.lzh"};
};

TEST_F(MemberSalvageTest, KeepsOnlySoundMembers) {
    MemberSalvage sink(folder_, {});
    std::vector<MemberRecord> members = {
        record("one.txt", 0, 11),
        record("dir/two.txt", 40, 7, MemberRecord::State::damaged),
        record("", 90, 0, MemberRecord::State::unreachable),
        record("dir/three.txt", 200, 5),
    };
    members[0].mtime = 946684800;
    members[1].reason = "CRC mismatch in \"dir/two.txt\"";
    members[2].reason = "bad header checksum";
    // members[2] is left out of the survey: it has no data, so its outcome has to come from its
    // record alone.
    survey(sink, members[0], "first file!");
    survey(sink, members[1], "garbled");
    survey(sink, members[3], "third");
    const std::vector<MemberOutcome> told = sink.outcomes(members);
    // Fatal, because the checks below index the outcomes by the position of their records.
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[0].kind, Kind::kept);
    EXPECT_EQ(told[0].written, "one.txt");
    EXPECT_EQ(told[1].kind, Kind::lost);
    EXPECT_EQ(told[1].why, "CRC mismatch in \"dir/two.txt\"");
    EXPECT_EQ(told[2].kind, Kind::lost);
    EXPECT_EQ(told[2].why, "bad header checksum");
    EXPECT_EQ(told[3].kind, Kind::kept);
    EXPECT_EQ(content_of(member_path("one.txt")), "first file!");
    // Read through the path the outcome reports, so that path must really lead to the file.
    EXPECT_EQ(content_of(member_path(told[3].written)), "third");
    EXPECT_FALSE(fs::exists(native_path(member_path("dir/two.txt"))));
    EXPECT_EQ(entries(), 3u);  // one.txt, dir, dir/three.txt
}

// The cap is inclusive: with a cap of 10 a member of 10 bytes is accepted and one of 11 refused.
// begin() decides from the size in the record, before it has seen a byte.
TEST_F(MemberSalvageTest, SkipsWhatPassesALimitBeforeWritingIt) {
    MemberSalvage sink(folder_, {.member_cap = 10});
    const MemberRecord small = record("small", 0, 10);
    const MemberRecord large = record("large", 30, 11);
    const MemberRecord huge = record("huge", 60, UINT64_MAX);
    EXPECT_TRUE(sink.begin(small));
    sink.write(bytes_of("0123456789"));
    sink.end(small);
    EXPECT_FALSE(sink.begin(large));
    // A second sink without a cap, so that free space alone can be the reason for refusing `huge`.
    MemberSalvage uncapped(folder_, {});
    EXPECT_FALSE(uncapped.begin(huge));  // beyond any free space
    const std::vector<MemberOutcome> told = sink.outcomes({small, large});
    EXPECT_EQ(told[0].kind, Kind::kept);
    EXPECT_EQ(told[1].kind, Kind::skipped);
    EXPECT_NE(told[1].why.find("limit"), std::string::npos) << told[1].why;
    const std::vector<MemberOutcome> huge_told = uncapped.outcomes({huge});
    EXPECT_EQ(huge_told[0].kind, Kind::skipped);
    EXPECT_NE(huge_told[0].why.find("free space"), std::string::npos) << huge_told[0].why;
    EXPECT_EQ(entries(), 1u);
}

// The record claims 4 bytes and is sound, but 14 arrive. In runs of 3 the second write() already
// passes the claimed size (6 > 4), and nothing of the member may stay on disk.
TEST_F(MemberSalvageTest, MoreBytesThanTheHeaderSaysAreNotKept) {
    MemberSalvage sink(folder_, {});
    const MemberRecord member = record("short", 0, 4);
    survey(sink, member, "more than four");
    const std::vector<MemberOutcome> told = sink.outcomes({member});
    EXPECT_EQ(told[0].kind, Kind::skipped);
    EXPECT_EQ(entries(), 0u);
}

TEST_F(MemberSalvageTest, DuplicateNamesAreBothKept) {
    MemberSalvage sink(folder_, {});
    const std::vector<MemberRecord> members = {record("same.txt", 0, 1), record("same.txt", 20, 1),
                                               record("./same.txt", 40, 1)};
    survey(sink, members[0], "1");
    survey(sink, members[1], "2");
    survey(sink, members[2], "3");
    const std::vector<MemberOutcome> told = sink.outcomes(members);
    EXPECT_EQ(told[0].written, "same.txt");
    EXPECT_EQ(told[1].written, "same (2).txt");
    EXPECT_EQ(content_of(member_path("same.txt")), "1");
    EXPECT_EQ(content_of(member_path("same (2).txt")), "2");
    // The third name is spelled differently, so only its kind and content are checked, through
    // whatever path was reported.
    EXPECT_EQ(told[2].kind, Kind::kept);
    EXPECT_EQ(content_of(member_path(told[2].written)), "3");
}

TEST_F(MemberSalvageTest, FoldersAreMadeAndLinksNever) {
    MemberSalvage sink(folder_, {});
    MemberRecord empty_folder = record("empty/inner/", 0, 0);
    empty_folder.folder = true;
    MemberRecord link = record("passwd", 30, 0);
    // The link carries the folder flag too, so this checks that a link target outweighs the flag.
    link.folder = true;
    link.link_target = "/etc/passwd";
    EXPECT_FALSE(sink.begin(link));
    // The empty folder never went through begin(), so it is this call that makes it.
    const std::vector<MemberOutcome> told = sink.outcomes({empty_folder, link});
    EXPECT_EQ(told[0].kind, Kind::folder);
    EXPECT_TRUE(fs::is_directory(native_path(member_path("empty/inner"))));
    EXPECT_EQ(told[1].kind, Kind::skipped);
    // symlink_status() looks at the link itself. A plain exists() on the path would follow it and
    // miss a link whose target does not exist.
    EXPECT_FALSE(fs::exists(fs::symlink_status(native_path(member_path("passwd")))));
}

}  // namespace
}  // namespace kestrow::salvage
