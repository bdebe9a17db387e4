// Journals read back into the verdicts a resumed run recalls.
#include "app/console/journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/console/result_record.h"
#include "tests/engine/temp_tree.h"

namespace kestrow::console {
namespace {

using engine::CheckResult;
using engine::FileStamp;
using engine::Verdict;
using engine::testing::TempTree;

constexpr FileStamp kStamp{473, 1'797'522'163'123'456'789};

// A line as the journal's writer writes it.
std::string written(const std::string& path, Verdict verdict, const std::string& reason = "") {
    CheckResult result;
    result.path = path;
    result.verdict = verdict;
    result.reason = reason;
    if (verdict != Verdict::not_found) result.stamp = kStamp;
    result.seconds = 0.000125;
    return result_line(result);
}

// The same kind of lines in forms only the general reading takes: keys in
// another order, spaces, escapes.
const std::string kMtime = "\"2026-12-17T15:42:43.123456789Z\"";

// What a resumed run recalls of `path` with the stamp `stamp`, as one line.
std::string recalled(const engine::RememberedResults& remembered, const std::string& path,
                     const FileStamp& stamp = kStamp) {
    const std::optional<engine::Recalled> found = remembered.recall(path, stamp);
    if (!found) return "checked again";
    return (found->verdict == Verdict::ok ? "ok" : "ng ") + found->reason;
}

// Each journal's lines are read in the writer's form and in any other the
// general reading takes; a later line of a path wins over an earlier one in
// either form, whatever its form; a torn last line counts for nothing.
TEST(RememberJournals, LaterLinesWinInEveryForm) {
    struct Case {
        std::string name;
        std::vector<std::string> journals;  // the files' contents, read in this order
        std::string path;
        std::string expected;
    };
    const std::string general_ng = R"({"verdict":"ng","reason":"bad header","path":"/a.lzh",)"
                                   R"( "size":473,"mtime":)" +
                                   kMtime + "}\n";
    const Case cases[] = {
        {"written ok", {written("/a.lzh", Verdict::ok)}, "/a.lzh", "ok"},
        {"written ng",
         {written("/a.lzh", Verdict::ng, "CRC mismatch in \"x\"")},
         "/a.lzh",
         "ng CRC mismatch in \"x\""},
        {"written, then general",
         {written("/a.lzh", Verdict::ok) + general_ng},
         "/a.lzh",
         "ng bad header"},
        {"general, then written", {general_ng + written("/a.lzh", Verdict::ok)}, "/a.lzh", "ok"},
        {"a later journal wins",
         {written("/a.lzh", Verdict::ok), general_ng},
         "/a.lzh",
         "ng bad header"},
        {"not found forgets",
         {written("/a.lzh", Verdict::ok) + written("/a.lzh", Verdict::not_found)},
         "/a.lzh",
         "checked again"},
        {"unreadable forgets",
         {written("/a.lzh", Verdict::ok) + written("/a.lzh", Verdict::unreadable, "I/O error")},
         "/a.lzh",
         "checked again"},
        {"torn last line",
         {written("/a.lzh", Verdict::ok) + written("/a.lzh", Verdict::ng, "x").substr(0, 60)},
         "/a.lzh",
         "ok"},
        {"escaped path",
         {R"({"path":"/a\u0062\n.lzh","verdict":"ok","size":473,"mtime":)" + kMtime + "}\n"},
         "/ab\n.lzh",
         "ok"},
        {"path bytes",
         {R"({"path":"/\ufffd.lzh","path_bytes":"2f832e6c7a68","verdict":"ok","size":473,)"
          R"("mtime":)" +
          kMtime + "}\n"},
         "/\x83.lzh",
         "ok"},
        {"written, other paths around",
         {written("/b.lzh", Verdict::ng, "x") + written("/a.lzh", Verdict::ok) +
          written("/c.lzh", Verdict::ok)},
         "/a.lzh",
         "ok"},
        {"no stamp",
         {R"({"path":"/a.lzh","verdict":"ok","seconds":0.1})"
          "\n"},
         "/a.lzh",
         "checked again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        std::vector<std::string> files;
        for (const std::string& text : c.journals) {
            files.push_back(tree.path("journal" + std::to_string(files.size())));
            std::ofstream(engine::testing::native_path(files.back()), std::ios::binary) << text;
        }
        engine::RememberedResults remembered;
        remember_journals(files, remembered);
        EXPECT_EQ(recalled(remembered, c.path), c.expected);
        // Only a file as the line saw it is recalled.
        EXPECT_EQ(recalled(remembered, c.path, FileStamp{kStamp.size + 1, kStamp.modified_ns}),
                  "checked again");
        EXPECT_EQ(recalled(remembered, c.path, FileStamp{kStamp.size, kStamp.modified_ns + 1}),
                  "checked again");
    }
}

}  // namespace
}  // namespace kestrow::console
