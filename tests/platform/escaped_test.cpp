#include "platform/escaped.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrow::platform {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    Escaping mode;
    std::string shown;
};

using E = Escaping;

const Case kCases[] = {
    // Messages: control bytes and DEL as \xNN in lower case, every other byte kept.
    {"plain text stays", "/data/a.lzh", E::Controls, "/data/a.lzh"},
    {"line break and DEL", "a\nb\r\x7f", E::Controls, "a\\x0ab\\x0d\\x7f"},
    {"terminal escape", "evil\x1b]2;x\x07.txt", E::Controls, "evil\\x1b]2;x\\x07.txt"},
    {"NUL", std::string("a\0b", 3), E::Controls, "a\\x00b"},
    {"shift-jis kept", "\x83\x65\x83\x58", E::Controls, "\x83\x65\x83\x58"},
    {"backslash kept", "C:\\x\\y", E::Controls, "C:\\x\\y"},
    // The window: what is not valid UTF-8, and control bytes, as \xNN.
    {"ascii", "/data/a.lzh", E::Display, "/data/a.lzh"},
    {"utf-8", "/データ/検査.lzh", E::Display, "/データ/検査.lzh"},
    {"shift-jis", "\x83\x65\x83\x58", E::Display, "\\x83e\\x83X"},
    {"line break and DEL shown", "a\nb\x7f", E::Display, "a\\x0ab\\x7f"},
    {"overlong", "\xC0\xAF", E::Display, "\\xc0\\xaf"},
    {"surrogate", "\xED\xA0\x80", E::Display, "\\xed\\xa0\\x80"},
    {"cut short", "x\xE3\x81", E::Display, "x\\xe3\\x81"},
    {"four bytes", "\xF0\x9F\x93\xA6", E::Display, "📦"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", E::Display, "\\xf4\\x90\\x80\\x80"},
    {"high byte lower case", "\xFF", E::Display, "\\xff"},
    // Result lines: untouched without a line break; with one, as sha256sum writes them.
    {"no line break", "/a\\b\x1b\x83.lzh", E::ResultLine, "/a\\b\x1b\x83.lzh"},
    {"LF", "/two\nlines.lzh", E::ResultLine, "\\/two\\nlines.lzh"},
    {"CR and backslash", "/a\\b\r.lzh", E::ResultLine, "\\/a\\\\b\\r.lzh"},
    {"CR as the last of many bytes", "/srv/archives/old-bbs/pub/msdos/lha/a.lzh\r", E::ResultLine,
     "\\/srv/archives/old-bbs/pub/msdos/lha/a.lzh\\r"},
    {"LF after a NUL", std::string("a\0\nb", 4), E::ResultLine, std::string("\\a\0\\nb", 6)},
    // Nothing to write.
    {"empty message", "", E::Controls, ""},
    {"empty display", "", E::Display, ""},
    {"empty result", "", E::ResultLine, ""},
};

TEST(Escaped, EachModeWritesBytesAsItSays) {
    for (const Case& c : kCases) {
        EXPECT_EQ(escaped(c.bytes, c.mode), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace kestrow::platform
