// What the error box says about an error that left a handler.
#include "ui_core/error_text.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "output/output_error.h"

namespace kestrow::ui_core {
namespace {

using output::OutputError;
using output::OutputFault;

// An exception_ptr can hold any thrown type, which lets the table include a plain int.
struct Case {
    const char* what;
    std::exception_ptr error;
    std::string text;
};

// A period is added only where the message has no end mark: "Disk full." and "満杯。" stay as they
// are. Bytes that cannot be shown are written in hex, so \x83\x65 reads \x83e, since 0x65 is a
// plain "e", and a line break reads \x0a. The error numbers 13 and 28 do not appear in the
// expected texts. The unsafe batch path differs from the others: its text ends in a Japanese full
// stop and suggests a .sh name.
TEST(ErrorText, TheMessageInTheWindowsWordsEndingInOnePeriod) {
    const Case cases[] = {
        {"message gets a period", std::make_exception_ptr(std::runtime_error("行を挿入できません")),
         "行を挿入できません."},
        {"no second period", std::make_exception_ptr(std::runtime_error("Disk full.")),
         "Disk full."},
        {"nor after a Japanese full stop", std::make_exception_ptr(std::runtime_error("満杯。")),
         "満杯。"},
        {"memory", std::make_exception_ptr(std::bad_alloc()), "メモリが不足しています."},
        {"not a std::exception", std::make_exception_ptr(42), "An unexpected error occurred."},
        {"file not created, its name shown readably",
         std::make_exception_ptr(OutputError(OutputFault::Create, "/out/\x83\x65.bat", 13)),
         "ﾌｧｲﾙ /out/\\x83e.bat を作成できません."},
        {"write failed", std::make_exception_ptr(OutputError(OutputFault::Write, "/out/a.txt", 28)),
         "ｽﾄﾘｰﾑへの書き込みｴﾗｰ."},
        {"line break in a list line",
         std::make_exception_ptr(OutputError(OutputFault::LineBreakInLine, "/a\nb.lzh")),
         "行 /a\\x0ab.lzh は改行を含むため、ﾘｽﾄﾌｧｲﾙに書けません."},
        {"path a batch cannot carry",
         std::make_exception_ptr(OutputError(OutputFault::UnsafeBatchPath, "/a\"b.lzh")),
         "ﾊﾟｽ /a\"b.lzh は \" か改行を含むため、ﾊﾞｯﾁﾌｧｲﾙに書けません。"
         "名前を .sh で終えるとｼｪﾙｽｸﾘﾌﾟﾄとして保存できます。"},
        {"path the code page cannot carry",
         std::make_exception_ptr(OutputError(OutputFault::NotInCodePage, "/a/b.lzh")),
         "ﾊﾟｽ /a/b.lzh はｼｽﾃﾑのｺｰﾄﾞﾍﾟｰｼﾞにない文字を含むため、ﾌｧｲﾙに書けません."},
    };
    for (const Case& c : cases) {
        // The case name is printed on failure, and the remaining cases still run.
        EXPECT_EQ(error_text(c.error), c.text) << c.what;
    }
}

}  // namespace
}  // namespace kestrow::ui_core
