// Results as JSON lines and back.
#include "app/console/result_record.h"

#include "app/console/written_line.h"

#include <gtest/gtest.h>

namespace kestrow::console {
namespace {

using engine::CheckResult;
using engine::Verdict;

// Every field of `read` is the one of `expected`.
void expect_same(const CheckResult& read, const CheckResult& expected) {
    // EXPECT rather than ASSERT, so that one wrong reading reports each field that differs. A
    // field added to CheckResult goes unchecked by the tests that use this helper until it is
    // compared here too.
    EXPECT_EQ(read.verdict, expected.verdict);
    EXPECT_EQ(read.path, expected.path);
    EXPECT_EQ(read.reason, expected.reason);
    EXPECT_EQ(read.absolute, expected.absolute);
    EXPECT_EQ(read.trouble, expected.trouble);
    EXPECT_EQ(read.stamp, expected.stamp);
    // Compared without tolerance: the readers have to arrive at exactly the same number, not
    // merely a close one.
    EXPECT_EQ(read.seconds, expected.seconds);
    EXPECT_EQ(read.recalled, expected.recalled);
}

TEST(ResultRecord, MemberIsTakenFromTheReason) {
    // In these cases the member runs from the first quote to the last one. That keeps the inner
    // quotes of say "hi".txt and drops the remark in brackets after "a.bin". An escape such as
    // \x0A stays as the four characters it is written with, and a reason without quotes gives an
    // empty member.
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
    // The byte 0x83 is not valid UTF-8 here, 0x5c is a backslash and the line break would split
    // the record, so this path needs both escaping and the separate hex form to come back byte for
    // byte.
    ng.path = "old/\x83\x5c\n.lzh";  // Shift-JIS and a line break
    ng.reason = "CRC mismatch in \"x\x83.txt\"";
    ng.absolute = "/data/old/\x83\x5c\n.lzh";
    // The stamp is a size and a time in nanoseconds from the start of 1970. The negative time lies
    // 1.5 seconds before it, which makes the writer round down to second 58 and add half a second
    // rather than print a negative fraction.
    ng.stamp = engine::FileStamp{123456789012, -1'500'000'000};
    ng.seconds = 0.25;
    CheckResult ok;
    ok.path = "a.lzh";
    ok.stamp = engine::FileStamp{0, 1'797'522'163'123'456'789};
    ok.recalled = true;
    CheckResult missing;
    missing.verdict = Verdict::not_found;
    // An empty path is still a path: the key is written with an empty value, and a line without
    // the key is refused further down.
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
    // The order matters for the reused result: ng fills reason, absolute, stamp and seconds, and
    // sparser results follow it, so a field that a reader forgets to reset shows up as a
    // difference. The second ng does the same for the folder mark left by folder.
    for (const CheckResult& result : {ng, ok, missing, folder, ng, folder, ok}) {
        SCOPED_TRACE(result.path);
        const std::string line = result_line(result);
        ASSERT_TRUE(line.ends_with("}\n"));
        // The first line break found has to be the last character, even for the path that contains
        // one; a journal split at line breaks then gets one whole result per piece.
        ASSERT_EQ(line.find('\n'), line.size() - 1);
        // The readers take the line without its ending. The view points into line, which has to
        // outlive both readings.
        const std::string_view text = std::string_view(line).substr(0, line.size() - 1);
        const std::optional<CheckResult> parsed = parse_result_line(text);
        ASSERT_TRUE(parsed) << line;
        ASSERT_TRUE(read_result_line(text, fields, reused)) << line;
        const CheckResult* const read_back[] = {&*parsed, &reused};
        for (const CheckResult* back : read_back) {
            expect_same(*back, result);
        }
    }
    const std::string ng_line = result_line(ng);
    EXPECT_NE(ng_line.find(R"("verdict":"ng")"), std::string::npos) << ng_line;
    // Only the start of the member is pinned down, since the byte after x is not valid UTF-8 and
    // appears in the text in some replaced form.
    EXPECT_NE(ng_line.find(R"("member":"x)"), std::string::npos) << ng_line;
    // The hex holds the raw bytes of the path, two digits each: 6f6c642f is "old/", then 83, 5c
    // and 0a, then 2e6c7a68 for ".lzh".
    EXPECT_NE(ng_line.find(R"("path_bytes":"6f6c642f835c0a2e6c7a68")"), std::string::npos)
        << ng_line;
    EXPECT_NE(ng_line.find(R"("mtime":"1969-12-31T23:59:58.500000000Z")"), std::string::npos)
        << ng_line;
    // Fields that were never set leave no key behind, so the shortest line has just the path and
    // the verdict.
    EXPECT_EQ(result_line(missing), "{\"path\":\"\",\"verdict\":\"not-found\"}\n");
    // An unknown verdict, a missing path and a time that cannot be read each make the whole line
    // fail; no partly filled result is handed back.
    EXPECT_FALSE(parse_result_line(R"({"path":"a","verdict":"sound"})"));
    EXPECT_FALSE(parse_result_line(R"({"verdict":"ok"})"));
    EXPECT_FALSE(parse_result_line(R"({"path":"a","verdict":"ok","size":1,"mtime":"x"})"));
}

// The quick reading of the lines result_line writes, against the general
// reading of the same lines: whatever it takes, it reads as the general one
// does; what it leaves, the general reading decides.
TEST(ResultRecord, QuickReadingAgreesWithTheGeneralOne) {
    struct Case {
        std::string line;
        bool quick;  // taken by the quick reading
    };
    // A false here says only that the quick reading has to refuse the line; whether the general
    // one accepts it is worked out in the loop. The limits are tried from both sides:
    // 18446744073709551615 is the largest unsigned 64-bit size and is taken, while a size of -1,
    // seconds of 1e400, beyond the range of a double, and a 30th of February are left to the
    // general reading.
    const Case cases[] = {
        {R"({"path":"/a/b.lzh","verdict":"ok","size":473,"mtime":"2026-12-18T04:14:40.307570010Z","seconds":0.000070})",
         true},
        {R"({"path":"b.lzh","verdict":"ng","reason":"not an LHA archive","absolute":"/w/b.lzh","size":0,"mtime":"1969-12-31T23:59:58.500000000Z","seconds":0.25,"recalled":true})",
         true},
        {R"({"path":"","verdict":"not-found"})", true},
        {R"({"path":"locked/","verdict":"unreadable","reason":"Permission denied","folder":true})",
         true},
        {"{\"path\":\"\xE6\x97\xA5\xE6\x9C\xAC.lzh\",\"verdict\":\"ok\",\"size\":1,\"mtime\":"
         "\"2026-01-01T00:00:00.000000000Z\",\"seconds\":0.5}",
         true},
        {R"({"path":"n.lzh","verdict":"ok","reason":"","size":18446744073709551615,"mtime":"2026-01-01T00:00:00.000000001Z"})",
         true},
        // Seconds in the writer's form, and beside it.
        {R"({"path":"s","verdict":"ok","seconds":123456789.987654})", true},
        {R"({"path":"s","verdict":"ok","seconds":0.000001})", true},
        {R"({"path":"s","verdict":"ok","seconds":0.000005})", true},
        {R"({"path":"s","verdict":"ok","seconds":0.000033})", true},
        {R"({"path":"s","verdict":"ok","seconds":0.300000})", true},
        {R"({"path":"s","verdict":"ok","seconds":1234567890.987654})", true},
        {R"({"path":"s","verdict":"ok","seconds":0.1234567})", true},
        {R"({"path":"s","verdict":"ok","seconds":3.5e-7})", true},
        {R"({"path":"s","verdict":"ok","seconds":1.00000x})", false},
        {R"({"path":"s","verdict":"ok","seconds":-0.000001})", true},
        // Bytes a JSON text may not hold as they are, early, late and last
        // in a long text; DEL and UTF-8 it may.
        {"{\"path\":\"/srv/archives/\x1f/old.lzh\",\"verdict\":\"ok\"}", false},
        {"{\"path\":\"/srv/archives/old-bbs/pub/msdos/lha/a\tb.lzh\",\"verdict\":\"ok\"}", false},
        {"{\"path\":\"/srv/archives/old-bbs/pub/msdos/lha/a.lzh\x01\",\"verdict\":\"ok\"}", false},
        {"{\"path\":\"/srv/archives/old-bbs/pub/msdos/lha/a.lzh\x7f\",\"verdict\":\"ok\"}", true},
        {"{\"path\":\"/srv/archives/old-bbs/pub/msdos/lha/\xE6\x97\xA5\",\"verdict\":\"ok\"}",
         true},
        {"{\"path\":\"/srv/archives/old-bbs/pub/msdos/lha/\xE6\x97\",\"verdict\":\"ok\"}", false},
        {R"({"path":"/srv/archives/old-bbs/pub/msdos/lha/a\u00e9.lzh","verdict":"ok"})", false},
        // Escapes: in the path, in the reason.
        {R"({"path":"a\nb.lzh","verdict":"ok"})", false},
        {R"({"path":"q.lzh","verdict":"ng","reason":"CRC mismatch in \"x.txt\"","member":"x.txt","seconds":0.1})",
         false},
        {R"({"path":"\u00e9.lzh","verdict":"ok"})", false},
        // Not valid UTF-8: the bytes come from "path_bytes".
        {"{\"path\":\"\xEF\xBF\xBD.lzh\",\"path_bytes\":\"832e6c7a68\",\"verdict\":\"ok\"}", false},
        {"{\"path\":\"\x83.lzh\",\"verdict\":\"ok\"}", false},
        {R"({"path":"a.lzh","path_bytes":"zz","verdict":"ok"})", false},
        // Other orders, spaces, unknown keys, other values.
        {R"({"verdict":"ok","path":"a.lzh"})", false},
        {R"({"path":"a.lzh","verdict":"ok","mtime":"2026-01-01T00:00:00.000000000Z","size":5})",
         false},
        {R"({"path": "a.lzh","verdict":"ok"})", false},
        {R"({"path":"a.lzh","verdict":"ok"} )", false},
        {R"({"path":"a.lzh","verdict":"ok","note":1})", false},
        {R"({"path":"a.lzh","verdict":"ok","recalled":false})", false},
        {R"({"path":"a.lzh","verdict":"ok","size":-1,"mtime":"2026-01-01T00:00:00.000000000Z"})",
         false},
        {R"({"path":"a.lzh","verdict":"ok","size":5})", false},
        {R"({"path":"a.lzh","verdict":"ok","seconds":1e400})", false},
        {R"({"path":"a.lzh","verdict":"ok","size":1,"mtime":"2026-02-30T00:00:00.000000000Z"})",
         false},
        {R"({"path":"a.lzh","verdict":"sound"})", false},
        {R"({"path":"a","path":"b","verdict":"ok"})", false},
        // Torn lines, a summary, a foreign line.
        {R"({"path":"a.lzh","verdict":"ok","size":47)", false},
        {R"({"path":"a.lzh","verd)", false},
        {R"({"path":"a.lz)", false},
        {"", false},
        {R"({"summary":{"checked":1}})", false},
        {"path,verdict", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        output::JsonFields fields;
        CheckResult general;
        // The general reading sets the standard: its success and its fields are what the other two
        // readings are measured against.
        const bool read = read_any_result_line(c.line, fields, general);
        // What a journal run left in the result must not show through.
        CheckResult quick;
        // A line such as {"path":"","verdict":"not-found"} names only two fields, so the quick
        // reading has to clear the rest itself for these values to disappear.
        quick.path = "left over";
        quick.reason = "left over";
        quick.absolute = "left over";
        quick.stamp = engine::FileStamp{7, 7};
        quick.seconds = 7;
        quick.recalled = true;
        quick.trouble = engine::Trouble::Kind::Folder;
        ASSERT_EQ(read_written_line(c.line, quick), c.quick);
        // Starts from whatever the quick attempt left, possibly half filled by a line it gave up
        // on. read_result_line has to give the general answer from there too, with the fields
        // object already used once.
        CheckResult both = quick;
        ASSERT_EQ(read_result_line(c.line, fields, both), read);
        if (c.quick) {
            // The quick reading may be stricter than the general one but never looser: a line it
            // takes has to be readable by both.
            ASSERT_TRUE(read);
        }
        // For a line refused by both, the contents of the results carry no meaning and are not
        // compared.
        if (!read) continue;
        // After a refusal the quick result is not a reading, so the combined one takes its place
        // in the array and is simply compared twice.
        const CheckResult* const readings[] = {&both, c.quick ? &quick : &both};
        for (const CheckResult* reading : readings) {
            expect_same(*reading, general);
        }
    }
}

// Every line result_line writes for a path of plain UTF-8 text is taken by
// the quick reading.
TEST(ResultRecord, QuickReadingTakesWhatTheWriterWrites) {
    CheckResult result;
    result.path = "/srv/\xE3\x81\x82/a b.lzh";
    result.stamp = engine::FileStamp{473, 1'797'522'163'123'456'789};
    for (const Verdict verdict : {Verdict::ok, Verdict::ng, Verdict::not_found}) {
        result.verdict = verdict;
        // This reason has no quotes on purpose: a quote is written as an escape, and the quick
        // reading leaves lines with escapes to the general one. The result is reused between
        // rounds, so reason and absolute are emptied again for the other verdicts.
        result.reason = verdict == Verdict::ng ? "not an LHA archive" : "";
        result.absolute = verdict == Verdict::ng ? "/abs/a.lzh" : "";
        for (const bool recalled : {false, true}) {
            result.recalled = recalled;
            std::string line = result_line(result);
            // Drops the line break that ends each written line, as the readers expect the bare
            // object.
            line.pop_back();
            SCOPED_TRACE(line);
            CheckResult back;
            // ASSERT stops at the first refused line, because comparing the fields of a failed
            // reading would only add noise.
            ASSERT_TRUE(read_written_line(line, back));
            EXPECT_EQ(back.path, result.path);
            EXPECT_EQ(back.verdict, verdict);
            EXPECT_EQ(back.reason, result.reason);
            EXPECT_EQ(back.absolute, result.absolute);
            EXPECT_EQ(back.stamp, result.stamp);
            EXPECT_EQ(back.recalled, recalled);
        }
    }
}

}  // namespace
}  // namespace kestrow::console
