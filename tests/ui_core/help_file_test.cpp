// Where Help > Contents looks for the help text, for each kind of path.
#include "ui_core/help_file.h"

#include <gtest/gtest.h>

namespace kestrow::ui_core {
namespace {

using engine::PathStyle;
using engine::TextRules;

// Under these rules a lead byte takes the byte after it along, so a 0x5C in second place is part
// of a name and separates nothing.
const TextRules kWindowsSjis{engine::shift_jis_lead_byte, PathStyle::Windows};
const TextRules kWindowsSingle{engine::no_lead_byte, PathStyle::Windows};
const TextRules kPosix{engine::no_lead_byte, PathStyle::Posix};

struct Case {
    const char* what;
    // Left empty in kWindowsCases, whose test supplies the rules from its own loop; kCases fills
    // it in.
    TextRules rules;
    const char* executable;
    // The whole path expected. The new extension is in capitals whatever the old one looked like:
    // /opt/kestrow.bin gives /opt/kestrow.TXT.
    const char* help;
};

// The same for Shift-JIS and single-byte Windows names.
const Case kWindowsCases[] = {
    {"extension replaced", {}, "C:\\TOOLS\\KESTROW.EXE", "C:\\TOOLS\\KESTROW.TXT"},
    {"no extension", {}, "C:\\TOOLS\\KESTROW", "C:\\TOOLS\\KESTROW.TXT"},
    {"folder with a period", {}, "C:\\MY.TOOLS\\KESTROW", "C:\\MY.TOOLS\\KESTROW.TXT"},
    {"last period", {}, "C:\\MY.TOOLS\\KESTROW.V1.EXE", "C:\\MY.TOOLS\\KESTROW.V1.TXT"},
    {"drive colon", {}, "C.D:KESTROW", "C.D:KESTROW.TXT"},
    {"two-byte name", {}, "C:\\\x95\x5C\\\x83\x65.EXE", "C:\\\x95\x5C\\\x83\x65.TXT"},
};

// Cases whose answer hangs on the rules. Read as single bytes, the final 0x5C of KES.\x95\x5C is a
// separator, so the period belongs to a folder, the file name is empty and .TXT is added at the
// end.
const Case kCases[] = {
    // "表" (0x95 0x5C) after the period: one character in Shift-JIS, whose
    // second byte would otherwise be a backslash that ends the extension.
    {"Shift-JIS second byte 0x5C in the extension", kWindowsSjis, "C:\\TOOLS\\KES.\x95\x5C",
     "C:\\TOOLS\\KES.TXT"},
    {"single-byte 0x5C in the extension", kWindowsSingle, "C:\\TOOLS\\KES.\x95\x5C",
     "C:\\TOOLS\\KES.\x95\x5C.TXT"},
    {"POSIX no extension", kPosix, "/usr/lib/kestrow/kestrow", "/usr/lib/kestrow/kestrow.TXT"},
    {"POSIX extension replaced", kPosix, "/opt/kestrow.bin", "/opt/kestrow.TXT"},
    {"POSIX folder with a period", kPosix, "/home/a/.local/bin/kestrow",
     "/home/a/.local/bin/kestrow.TXT"},
    {"POSIX last period", kPosix, "/opt/kestrow-1.0/kestrow.v1.bin",
     "/opt/kestrow-1.0/kestrow.v1.TXT"},
    {"POSIX backslash and colon are name bytes", kPosix, "/opt/a.b\\c:d", "/opt/a.TXT"},
    {"POSIX bytes that are not UTF-8", kPosix, "/opt/\xE9t\xE9/kestrow",
     "/opt/\xE9t\xE9/kestrow.TXT"},
};

TEST(HelpFilePath, WindowsNamesInEitherCharacterSet) {
    // Both sets must agree even on the two-byte name: read as single bytes, its 0x5C is one more
    // separator, but the period before EXE still comes after the last one.
    for (const TextRules& rules : {kWindowsSjis, kWindowsSingle}) {
        for (const Case& c : kWindowsCases) {
            EXPECT_EQ(help_file_path(c.executable, rules), c.help)
                << c.what << (rules.lead_byte == engine::no_lead_byte ? " (single-byte)" : "");
        }
    }
}

TEST(HelpFilePath, ExtensionAfterTheLastSeparator) {
    for (const Case& c : kCases) {
        EXPECT_EQ(help_file_path(c.executable, c.rules), c.help) << c.what;
    }
}

}  // namespace
}  // namespace kestrow::ui_core
