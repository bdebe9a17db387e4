// The production archive check's answers: only damage found in an archive's
// bytes is NG; a file not opened and a failure of the check itself are no verdict.
#include "engine/lha_archive_check.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace kestrow::engine {
namespace {

using Kind = lha::Verdict::Kind;

// What the engine makes of one check: "OK", "NG: reason", "trouble: reason",
// or the exception that reached it.
std::string answer_of(
    LhaArchiveCheck& check, const ProgressHook& progress = [] {}) {
    try {
        const ArchiveAnswer answer = check.check("/d/a.lzh", progress);
        return is_sound(answer) ? "OK" : "NG: " + answer.reason;
    } catch (const CheckTrouble& trouble) {
        return std::string("trouble: ") + trouble.what();
    } catch (const std::bad_alloc&) {
        return "bad_alloc";
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
}

struct FakeCase {
    const char* what;
    LhaArchiveCheck::FileCheck file_check;
    const char* answer;
};

TEST(LhaArchiveCheck, OnlyDamageFoundInTheBytesIsNg) {
    const FakeCase cases[] = {
        {"sound",
         [](const char*, const ProgressHook&, lha::Helpers*) {
             return lha::Verdict{Kind::sound, {}};
         },
         "OK"},
        {"damaged",
         [](const char*, const ProgressHook&, lha::Helpers*) {
             return lha::Verdict{Kind::damaged, "CRC mismatch in \"a.txt\""};
         },
         "NG: CRC mismatch in \"a.txt\""},
        {"read error",
         [](const char*, const ProgressHook&, lha::Helpers*) {
             return lha::Verdict{Kind::damaged, "cannot read: Input/output error"};
         },
         "NG: cannot read: Input/output error"},
        {"unopened",
         [](const char*, const ProgressHook&, lha::Helpers*) {
             return lha::Verdict{Kind::unopened, "Permission denied"};
         },
         "trouble: Permission denied"},
        {"fault of the check",
         [](const char*, const ProgressHook&, lha::Helpers*) -> lha::Verdict {
             throw std::out_of_range("vector::at");
         },
         "trouble: archive check failed: vector::at"},
        {"fault without a message",
         [](const char*, const ProgressHook&, lha::Helpers*) -> lha::Verdict { throw 42; },
         "trouble: archive check failed"},
        {"memory exhausted",
         [](const char*, const ProgressHook&, lha::Helpers*) -> lha::Verdict {
             throw std::bad_alloc();
         },
         "bad_alloc"},
    };
    for (const FakeCase& c : cases) {
        LhaArchiveCheck check(c.file_check);
        EXPECT_EQ(answer_of(check), c.answer) << c.what;
    }
}

// The caller's hook gives up on a check by throwing: that must reach the caller
// as it was thrown, whatever its type, never as a verdict or a trouble.
TEST(LhaArchiveCheck, ExceptionFromTheHookReachesTheCaller) {
    LhaArchiveCheck check([](const char*, const ProgressHook& progress, lha::Helpers*) {
        progress();
        return lha::Verdict{Kind::sound, {}};
    });
    EXPECT_EQ(answer_of(check, [] { throw std::runtime_error("stop"); }), "error: stop");
    struct Abandoned {};
    EXPECT_THROW(check.check("/d/a.lzh", [] { throw Abandoned{}; }), Abandoned);
}

TEST(LhaArchiveCheck, RealCheckNeverOpensADevice) {
    LhaArchiveCheck check;
#ifdef _WIN32
    // The system's words, in the system's language.
    EXPECT_TRUE(answer_of(check).starts_with("trouble: ")) << answer_of(check);
    const char* device = "NUL";
#else
    EXPECT_EQ(answer_of(check), "trouble: No such file or directory");
    const char* device = "/dev/zero";
#endif
    try {
        check.check(device, {});
        ADD_FAILURE() << "a device was given a verdict";
    } catch (const CheckTrouble& trouble) {
        EXPECT_STREQ(trouble.what(), "not a regular file");
    }
}

}  // namespace
}  // namespace kestrow::engine
