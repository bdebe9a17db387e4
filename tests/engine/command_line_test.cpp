#include "engine/command_line.h"

#include <gtest/gtest.h>

namespace kestrow::engine {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLine, SplitsAsTheStartUpHandlingReadsIt) {
    struct Case {
        std::string line;
        std::string program;
        Words arguments;
    };
    const std::string long_name(300, 'x');
    const Case cases[] = {
        {"KESTROW.EXE", "KESTROW.EXE", {}},
        {"", "", {}},
        {"k C:\\DATA", "k", {"C:\\DATA"}},
        {"k  C:\\DATA \t *.*  ", "k", {"C:\\DATA", "*.*"}},
        {"\"C:\\Program Files\\K.EXE\" \"C:\\My Data\" *.lzh",
         "C:\\Program Files\\K.EXE",
         {"C:\\My Data", "*.lzh"}},
        {"k \"\" x", "k", {"x"}},           // an empty quoted argument counts for nothing
        {"k \"\"\"\"  \"\"x", "k", {"x"}},  // pairs standing together are skipped
        {"k a\"b c\"d", "k", {"ab cd"}},    // a quoted stretch inside a word
        {"k \"open to the end", "k", {"open to the end"}},
        {"k a \"", "k", {"a"}},           // a lone final quotation mark yields nothing
        {"k \"a\\\"b\"", "k", {"a\\b"}},  // no escape
        {"k\x01"
         "a\x1f"
         "b\x20"
         "c",
         "k",
         {"a", "b", "c"}},
        {"k \x83\x5C\x81\x40 x", "k", {"\x83\x5C\x81\x40", "x"}},  // bytes above 0x20 are text
        {"k \"a b\"\"c d\"", "k", {"a bc d"}},
        {"k " + long_name, "k", {long_name}},  // no length limit
        {std::string("k a\0b", 5), "k", {"a"}},
    };
    for (const Case& c : cases) {
        const CommandLine line(c.line);
        EXPECT_EQ(line.argument(0), c.program) << c.line;
        EXPECT_EQ(line.arguments(), c.arguments) << c.line;
        EXPECT_EQ(line.count(), c.arguments.size()) << c.line;
    }
}

TEST(CommandLine, ArgumentBeyondTheCountIsEmpty) {
    const CommandLine line("k C:\\DATA");
    EXPECT_EQ(line.argument(1), "C:\\DATA");
    EXPECT_EQ(line.argument(2), "");
    EXPECT_EQ(line.argument(100), "");
    EXPECT_EQ(CommandLine("").argument(0), "");
}

}  // namespace
}  // namespace kestrow::engine
