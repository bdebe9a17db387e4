// Stored member names, hostile ones first, as the components they are written under.
#include "salvage/safe_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrow::salvage {
namespace {

using Components = std::vector<std::string>;
using namespace std::string_literals;

struct NameCase {
    std::string stored;
    Components written;
};

void expect_table(const std::vector<NameCase>& cases) {
    for (const NameCase& c : cases) {
        EXPECT_EQ(safe_components(c.stored), c.written)
            << "stored name of " << c.stored.size() << " bytes: " << c.stored;
    }
}

// Whatever the system: nothing reaches above the folder, nothing is empty.
TEST(SafeName, NoComponentLeavesTheFolder) {
    expect_table({
        {"../x", {"%2E%2E", "x"}},
        {"a/../../b", {"a", "%2E%2E", "%2E%2E", "b"}},
        {"/etc/x", {"etc", "x"}},
        {"//a///b/", {"a", "b"}},
        {".", {"%2E"}},
        {"./.", {"%2E", "%2E"}},
        {"", {"%"}},
        {"/", {"%"}},
        {"100%", {"100%25"}},
        {"a\0b"s, {"a%00b"}},
        {"docs/read.me", {"docs", "read.me"}},
    });
}

TEST(SafeName, LongComponentsAreCut) {
    const Components written = safe_components(std::string(300, 'a') + "/" + std::string(10, 'b'));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], std::string(kComponentKept, 'a'));
    EXPECT_EQ(written[1], std::string(10, 'b'));
    // An escape is never cut in half.
    const Components escaped = safe_components(std::string(kComponentKept - 1, 'a') + "%");
    EXPECT_EQ(escaped, Components{std::string(kComponentKept - 1, 'a')});
}

#ifndef _WIN32
// Linux file names are bytes: everything but NUL (and '/', the separator) is kept.
TEST(SafeName, PosixKeepsTheBytes) {
    expect_table({
        {"C:\\x", {"C:\\x"}},
        {"CON", {"CON"}},
        {"con.txt", {"con.txt"}},
        {"\x95\x5C.txt", {"\x95\x5C.txt"}},                          // 表.txt in Shift-JIS
        {"\x83\x5C\x83\x74\x83\x67", {"\x83\x5C\x83\x74\x83\x67"}},  // ソフト
        {"a<b>:c|d?*\"", {"a<b>:c|d?*\""}},
        {"name. ", {"name. "}},
        {"...", {"..."}},
        {"\x01tab\tname", {"\x01tab\tname"}},
    });
}
#else
// Windows names: converted from code page 932 (the tests run under it),
// characters the system refuses escaped.
TEST(SafeName, WindowsEscapesWhatTheSystemRefuses) {
    expect_table({
        {"C:\\x", {"C%3A%5Cx"}},
        {"C:/x", {"C%3A", "x"}},
        {"\\\\server\\share", {"%5C%5Cserver%5Cshare"}},
        {"CON", {"%43ON"}},
        {"con.txt", {"%63on.txt"}},
        {"Aux.tar.gz", {"%41ux.tar.gz"}},
        {"nul", {"%6Eul"}},
        {"COM1", {"%43OM1"}},
        {"lpt9.doc", {"%6Cpt9.doc"}},
        {"CON .txt", {"%43ON .txt"}},
        {"dir/prn/x", {"dir", "%70rn", "x"}},
        {"CONIN$", {"%43ONIN$"}},
        {"CONSOLE", {"CONSOLE"}},
        {"COM10", {"COM10"}},
        {"xcon", {"xcon"}},
        {"a<b>c", {"a%3Cb%3Ec"}},
        {"a:b|c?d*e\"", {"a%3Ab%7Cc%3Fd%2Ae%22"}},
        {"\x01tab\tname", {"%01tab%09name"}},
        {"name. ", {"name.%20"}},
        {"dots...", {"dots..%2E"}},
        {"...", {"..%2E"}},
        {"\x95\x5C.txt", {"\xE8\xA1\xA8.txt"}},  // 表.txt: 0x5C is its second byte
        {"\x83\x5C\x83\x74\x83\x67\\x", {"\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88%5Cx"}},  // ソフト\x
        {"\xB1\xB2", {"\xEF\xBD\xB1\xEF\xBD\xB2"}},  // half-width ｱｲ
        {"a\x81", {"a%81"}},                         // a lead byte at the end
        {"\x81 b", {"%81 b"}},                       // a lead byte before a byte it cannot lead
    });
}

TEST(SafeName, WindowsCutsByUtf16Units) {
    std::string stored;
    for (int i = 0; i < 300; ++i)
        stored += "\x82\xA0";  // あ
    const Components written = safe_components(stored);
    ASSERT_EQ(written.size(), 1u);
    std::string expected;
    for (std::size_t i = 0; i < kComponentKept; ++i)
        expected += "\xE3\x81\x82";
    EXPECT_EQ(written[0], expected);
    // Dots a cut leaves at the end, which the system would drop, go with it.
    EXPECT_EQ(safe_components(std::string(kComponentKept - 2, 'a') + "..b"),
              Components{std::string(kComponentKept - 2, 'a')});
}
#endif

}  // namespace
}  // namespace kestrow::salvage
