/*
 * Checks the texts of generated delete commands against tables of paths and expected lines. A
 * batch path stands in double quotes with its percent signs doubled, so some characters have to be
 * refused beforehand; a shell path stands in single quotes, where only the single quote itself
 * needs care. The ending of the delete file's name decides between the two forms.
 */
#include "output/delete_commands.h"

#include <gtest/gtest.h>

namespace kestrow::output {
namespace {

TEST(DeleteCommands, BatchLinesQuoteThePathAndDoublePercentSigns) {
    struct Case {
        std::string path;
        std::string command;
    };
    const Case cases[] = {
        {R"(C:\A\X.LZH)", "del \"C:\\A\\X.LZH\"\r\n"},
        {R"(C:\B C\50%.LZH)", "del \"C:\\B C\\50%%.LZH\"\r\n"},
        {"/a/%%x%/b", "del \"/a/%%%%x%%/b\"\r\n"},
        {"/j/\x83\x5C.lzh", "del \"/j/\x83\x5C.lzh\"\r\n"},  // Shift-JIS bytes kept as they are
        {"", "del \"\"\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(batch_command(c.path), c.command) << c.path;
}

TEST(DeleteCommands, BatchRefusesWhatAQuotedCommandCannotCarry) {
    EXPECT_TRUE(batch_can_carry("/a b/it's 50% $x `y`.lzh"));
    // The last path is given its length because a plain literal would end at the NUL and become
    // "/a".
    const std::string refused[] = {"/a\"b.lzh", "/a\nb.lzh", "/a\rb.lzh", std::string("/a\0b", 4)};
    for (const std::string& path : refused)
        EXPECT_FALSE(batch_can_carry(path)) << path;
}

TEST(DeleteCommands, ScriptLinesTakeAnyNameLiterally) {
    struct Case {
        std::string path;
        std::string command;
    };
    // A single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'. The -- keeps a name such as -rf from being read as options.
    const Case cases[] = {
        {"/a/x.lzh", "rm -f -- '/a/x.lzh'\n"},
        {"/a/it's.lzh", "rm -f -- '/a/it'\\''s.lzh'\n"},
        {"''", "rm -f -- ''\\'''\\'''\n"},
        {"/a/$HOME \"q\" `c` 50%\n.lzh", "rm -f -- '/a/$HOME \"q\" `c` 50%\n.lzh'\n"},
        {"-rf", "rm -f -- '-rf'\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(script_command(c.path), c.command) << c.path;
}

TEST(DeleteCommands, ShellScriptOnlyForNamesEndingInDotSh) {
    for (const char* name : {"LhaDel.sh", "/x/DEL.SH", "a.Sh", ".sh"})
        EXPECT_EQ(delete_form_for(name), DeleteForm::ShellScript) << name;
    for (const char* name : {"LhaDel.bat", "LhaDel", "sh", "x.shx", "x.sh.bat", "xsh", ""})
        EXPECT_EQ(delete_form_for(name), DeleteForm::Batch) << name;
}

}  // namespace
}  // namespace kestrow::output
