// Results as JSON lines and back.
#include "app/console/result_record.h"

#include <gtest/gtest.h>

namespace kestrow::console {
namespace {

using engine::CheckResult;
using engine::Verdict;

TEST(ResultRecord, MemberIsTakenFromTheReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"CRC mismatch in \"docs/readme.txt\"", "docs/readme.txt"},
        {"bad compressed data in \"a.bin\" (bad code table)", "a.bin"},
        {"wrong size in \"say \"hi\".txt\"", "say \"hi\".txt"},
        {"data ends early in \"in \\x0A.txt\"", "in \\x0A.txt"},
        {"not an LHA archive", ""},
        {"damaged header at offset 12 (header checksum error)", ""},
        {"", ""},
    };
    for (const auto& [reason, member] : cases)
        EXPECT_EQ(reason_member(reason), member) << reason;
}

TEST(ResultRecord, EveryResultComesBackFromItsLine) {
    CheckResult ng;
    ng.verdict = Verdict::ng;
    ng.path = "old/\x83\x5c\n.lzh";  // Shift-JIS and a line break
    ng.reason = "CRC mismatch in \"x\x83.txt\"";
    ng.absolute = "/data/old/\x83\x5c\n.lzh";
    ng.stamp = engine::FileStamp{123456789012, -1'500'000'000};
    ng.seconds = 0.25;
    CheckResult ok;
    ok.path = "a.lzh";
    ok.stamp = engine::FileStamp{0, 1'797'522'163'123'456'789};
    ok.recalled = true;
    CheckResult missing;
    missing.verdict = Verdict::not_found;
    missing.path = "";
    CheckResult folder;
    folder.verdict = Verdict::unreadable;
    folder.trouble = engine::Trouble::Kind::Folder;
    folder.path = "locked/";
    folder.reason = "Permission denied";

    // Read one by one, and in turn into one result and one set of fields, as
    // a journal is read: nothing of a line stays with the next.
    output::JsonFields fields;
    CheckResult reused;
    for (const CheckResult& result : {ng, ok, missing, folder, ng, folder, ok}) {
        SCOPED_TRACE(result.path);
        const std::string line = result_line(result);
        ASSERT_TRUE(line.ends_with("}\n"));
        ASSERT_EQ(line.find('\n'), line.size() - 1);
        const std::string_view text = std::string_view(line).substr(0, line.size() - 1);
        const std::optional<CheckResult> parsed = parse_result_line(text);
        ASSERT_TRUE(parsed) << line;
        ASSERT_TRUE(read_result_line(text, fields, reused)) << line;
        const CheckResult* const read_back[] = {&*parsed, &reused};
        for (const CheckResult* back : read_back) {
            EXPECT_EQ(back->verdict, result.verdict);
            EXPECT_EQ(back->path, result.path);
            EXPECT_EQ(back->reason, result.reason);
            EXPECT_EQ(back->absolute, result.absolute);
            EXPECT_EQ(back->trouble, result.trouble);
            EXPECT_EQ(back->stamp, result.stamp);
            EXPECT_EQ(back->seconds, result.seconds);
            EXPECT_EQ(back->recalled, result.recalled);
        }
    }
    const std::string ng_line = result_line(ng);
    EXPECT_NE(ng_line.find(R"("verdict":"ng")"), std::string::npos) << ng_line;
    EXPECT_NE(ng_line.find(R"("member":"x)"), std::string::npos) << ng_line;
    EXPECT_NE(ng_line.find(R"("path_bytes":"6f6c642f835c0a2e6c7a68")"), std::string::npos)
        << ng_line;
    EXPECT_NE(ng_line.find(R"("mtime":"1969-12-31T23:59:58.500000000Z")"), std::string::npos)
        << ng_line;
    EXPECT_EQ(result_line(missing), "{\"path\":\"\",\"verdict\":\"not-found\"}\n");
    EXPECT_FALSE(parse_result_line(R"({"path":"a","verdict":"sound"})"));
    EXPECT_FALSE(parse_result_line(R"({"verdict":"ok"})"));
    EXPECT_FALSE(parse_result_line(R"({"path":"a","verdict":"ok","size":1,"mtime":"x"})"));
}

}  // namespace
}  // namespace kestrow::console
