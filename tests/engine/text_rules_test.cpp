/*
 * Checks the text rules for masks, extensions, folders and paths, for both path styles and for
 * single-byte and Shift-JIS text. A TextRules value pairs a lead-byte test with a path style and
 * is handed to each function, so Windows rules can be tested on any system. Most tests are tables
 * of input and expected text run through one function. Many cases turn on a byte that is a
 * separator, period or letter by itself but belongs to the character before it after a lead byte.
 * The last tests compare the single-byte shortcut with asking per byte, and look at the rules
 * chosen for the host.
 */
#include "engine/text_rules.h"

#include <gtest/gtest.h>

#include "engine/host_text_rules.h"

namespace kestrow::engine {
namespace {

// The four combinations of lead-byte rule and path style; a test picks those under which its bytes
// change their meaning.
const TextRules kWindowsSjis{shift_jis_lead_byte, PathStyle::Windows};
const TextRules kWindowsSingle{no_lead_byte, PathStyle::Windows};
const TextRules kPosixSingle{no_lead_byte, PathStyle::Posix};
const TextRules kPosixSjis{shift_jis_lead_byte, PathStyle::Posix};

// "表" in Shift-JIS: its second byte is 0x5C, the backslash.
const std::string kHyo = "\x95\x5C";

struct MaskCase {
    std::string mask;
    std::string filter;
};

// The filter is the text from the last period on, in upper case: "a.b.c" gives ".C", and of
// "*.lzh;*.lha" only ".LHA" remains. Wildcards in it are kept as plain characters. A mask without
// a period gives an empty filter.
TEST(MaskFilter, TakesTheUpperCasedExtensionInBothStyles) {
    const MaskCase cases[] = {
        {"*.lzh", ".LZH"},
        {"ABC*.LZH", ".LZH"},
        {"x.Lzh", ".LZH"},
        {"*.*", ".*"},
        {"*", ""},
        {"", ""},
        {"*.lzh;*.lha", ".LHA"},
        {"*.lz?", ".LZ?"},
        {"a.b.c", ".C"},
        {"name.", "."},
        {".lzh", ".LZH"},
    };
    for (const TextRules& rules : {kWindowsSjis, kWindowsSingle, kPosixSingle, kPosixSjis}) {
        for (const MaskCase& c : cases) {
            EXPECT_EQ(mask_filter(c.mask, rules), c.filter) << "mask " << c.mask;
        }
    }
}

TEST(MaskFilter, SeparatorAfterThePeriodMeansNoExtension) {
    // The last period belongs to a folder name here, so what follows it is no extension; taking
    // ".X\*" would be wrong.
    EXPECT_EQ(mask_filter("dir.x\\*", kWindowsSingle), "");
    EXPECT_EQ(mask_filter("a.b:c", kWindowsSingle), "");
    EXPECT_EQ(mask_filter("dir.x/*", kPosixSingle), "");
    // A colon or backslash is an ordinary byte in a POSIX name.
    EXPECT_EQ(mask_filter("a.b:c", kPosixSingle), ".B:C");
    EXPECT_EQ(mask_filter("a.b\\c", kPosixSingle), ".B\\C");
}

TEST(MaskFilter, TwoByteCharactersAreTakenWhole) {
    // The 0x5C second byte of "表" is no separator under the Shift-JIS rule.
    EXPECT_EQ(mask_filter("*." + kHyo, kWindowsSjis), "." + kHyo);
    // Read byte by byte, the 0x5C is a backslash after the period, and the extension is gone.
    EXPECT_EQ(mask_filter("*." + kHyo, kWindowsSingle), "");
    // Second bytes in the a-z range are not upper-cased: 0x82 0x61 is one character.
    EXPECT_EQ(upper_case("\x82\x61.lzh", kWindowsSjis), "\x82\x61.LZH");
    // Under the single-byte rule 0x61 is the letter "a" and becomes 0x41.
    EXPECT_EQ(upper_case("\x82\x61.lzh", kWindowsSingle), "\x82\x41.LZH");
    // A lead byte at the very end stands alone.
    EXPECT_EQ(upper_case("ab\x95", kWindowsSjis), "AB\x95");
}

struct AdmitCase {
    std::string filter;
    std::string name;
    bool admitted;
};

// The name's extension is upper-cased before it is compared, so the filter has to be in upper case
// already, as mask_filter() gives it. ".*" admits every name, and an empty filter only names
// without an extension. "?" is no wildcard: ".LZ?" admits "x.lz?" but not "x.lzh".
TEST(FilterAdmits, ComparesExtensionsByteForByte) {
    const AdmitCase cases[] = {
        {".LZH", "ARC.LZH", true},      {".LZH", "arc.lzh", true},  {".LZH", "arc.Lzh", true},
        {".LZH", "arc.lzh.bak", false}, {".LZH", "arc.lha", false}, {".LZH", "lzh", false},
        {".*", "readme", true},         {".*", "a.txt", true},      {"", "readme", true},
        {"", "a.txt", false},           {".LHA", "x.lha", true},    {".LHA", "x.lzh", false},
        {".LZ?", "x.lzh", false},       {".LZ?", "x.lz?", true},    {".LZH", ".lzh", true},
    };
    for (const TextRules& rules : {kWindowsSjis, kPosixSingle}) {
        for (const AdmitCase& c : cases) {
            EXPECT_EQ(filter_admits(c.filter, c.name, rules), c.admitted)
                << c.filter << " / " << c.name;
        }
    }
    // A second byte in the a-z range is no letter of its own: it is not upper-cased.
    const AdmitCase two_byte[] = {
        {".\x82\x61", "x.\x82\x61", true},
        {".\x82\x41", "x.\x82\x61", false},
        {".\x82\x41", "x.\x82\x41", true},
        {".LZH", "\x82.lzh", false},  // the period goes with the lead byte
    };
    for (const AdmitCase& c : two_byte)
        EXPECT_EQ(filter_admits(c.filter, c.name, kWindowsSjis), c.admitted) << c.name;
    // The same bytes as in the second case above, but now 0x61 is a letter of its own and matches
    // after upper-casing.
    EXPECT_TRUE(filter_admits(".\x82\x41", "x.\x82\x61", kWindowsSingle));
}

struct FolderCase {
    std::string folder;
    std::string scan_folder;
    std::string pattern;
};

TEST(SearchFolder, WindowsStyle) {
    // A separator is added unless the folder ends in one. "C:" becomes the root of the drive and
    // an empty folder the root of the current one. The name ending in the two-byte character still
    // gets its separator, although its last byte is 0x5C.
    const FolderCase cases[] = {
        {"C:\\", "C:\\", "C:\\*.*"},
        {"C:", "C:\\", "C:\\*.*"},
        {"", "\\", "\\*.*"},
        {"C:\\DATA", "C:\\DATA\\", "C:\\DATA\\*.*"},
        {"C:\\DATA\\", "C:\\DATA\\", "C:\\DATA\\*.*"},
        {"C:\\" + kHyo, "C:\\" + kHyo + "\\", "C:\\" + kHyo + "\\*.*"},
    };
    for (const FolderCase& c : cases) {
        const SearchFolder got = search_folder(c.folder, kWindowsSjis);
        EXPECT_EQ(got.folder, c.scan_folder) << c.folder;
        EXPECT_EQ(got.pattern, c.pattern) << c.folder;
    }
    // Under a single-byte rule the same bytes end in a backslash.
    EXPECT_EQ(search_folder("C:\\" + kHyo, kWindowsSingle).folder, "C:\\" + kHyo);
}

TEST(SearchFolder, PosixStyle) {
    // There is no "*.*" in this style: the pattern is the folder itself with its separator. The
    // trailing 0x5C is no separator here under any rule.
    const FolderCase cases[] = {
        {"/", "/", "/"},
        {"", "/", "/"},
        {"data", "data/", "data/"},
        {"/srv/data/", "/srv/data/", "/srv/data/"},
        {kHyo, kHyo + "/", kHyo + "/"},
    };
    for (const FolderCase& c : cases) {
        const SearchFolder got = search_folder(c.folder, kPosixSjis);
        EXPECT_EQ(got.folder, c.scan_folder) << c.folder;
        EXPECT_EQ(got.pattern, c.pattern) << c.folder;
    }
}

struct FullPathCase {
    std::string path;
    std::string full;
};

// Paths are completed from C:\WORK. A ".." at the root has no effect: in "..\..\..\x.lzh" the
// first removes WORK and the other two nothing. Server and share together act as a root that
// cannot be left. "C:a" starts from the current folder because the drive matches in either case,
// while "D:a" starts from the root of its own drive.
TEST(FullPath, WindowsStyle) {
    const FullPathCase cases[] = {
        {"a.lzh", "C:\\WORK\\a.lzh"},
        {"..\\x.lzh", "C:\\x.lzh"},
        {"..\\..\\..\\x.lzh", "C:\\x.lzh"},
        {"\\x\\.\\y", "C:\\x\\y"},
        {"D:\\a\\..\\..\\b", "D:\\b"},
        {"C:a", "C:\\WORK\\a"},
        {"c:a", "C:\\WORK\\a"},
        {"D:a", "D:\\a"},
        {"C:", "C:\\WORK"},
        {"\\\\srv\\share\\a\\..\\..\\b", "\\\\srv\\share\\b"},
        {"a/b", "C:\\WORK\\a\\b"},
        {"dir\\", "C:\\WORK\\dir\\"},
        {"x\\\\y", "C:\\WORK\\x\\y"},
        {"", "C:\\WORK"},
        {"*.lzh", "C:\\WORK\\*.lzh"},
        {kHyo + "\\..\\x", "C:\\WORK\\x"},
        {kHyo + "\\a", "C:\\WORK\\" + kHyo + "\\a"},
    };
    for (const FullPathCase& c : cases) {
        EXPECT_EQ(full_path(c.path, "C:\\WORK", kWindowsSjis), c.full) << c.path;
    }
    // Without the two-byte rule 0x5C ends the name, and the doubled separator is joined.
    EXPECT_EQ(full_path(kHyo + "\\a", "C:\\WORK", kWindowsSingle), "C:\\WORK\\\x95\\a");
}

TEST(FullPath, PosixStyle) {
    // From /home/u the first two ".." of "../../../x" remove both names and the third stays at the
    // root. A trailing separator is kept, and a doubled one becomes single, but a final "." or
    // ".." leaves none. Names that merely begin or end with periods, such as "..b" and "c.", are
    // ordinary.
    const FullPathCase cases[] = {
        {"a.lzh", "/home/u/a.lzh"},
        {"../../../x", "/x"},
        {"/a//b/./c/..", "/a/b"},
        {"", "/home/u"},
        {".", "/home/u"},
        {"sub/", "/home/u/sub/"},
        {"/", "/"},
        {"a\\b", "/home/u/a\\b"},
        {"*.lzh", "/home/u/*.lzh"},
        // Absolute paths, most of them already full.
        {"/srv/a/b.lzh", "/srv/a/b.lzh"},
        {"/srv/a/", "/srv/a/"},
        {"/srv/.a/..b/c.", "/srv/.a/..b/c."},
        {"//srv/a", "/srv/a"},
        {"/srv/a//", "/srv/a/"},
        {"/srv/a/.", "/srv/a"},
        {"/srv/./a", "/srv/a"},
        {"/srv/a/..", "/srv"},
        {"/..", "/"},
    };
    for (const FullPathCase& c : cases) {
        EXPECT_EQ(full_path(c.path, "/home/u", kPosixSingle), c.full) << c.path;
    }
    // A lead byte takes the byte after it along, a separator too.
    EXPECT_EQ(full_path("/\x95/./x", "/home/u", kPosixSjis), "/\x95/./x");
    // Byte by byte, 0x95 is a whole name and the "." after it a folder name of its own, which is
    // dropped.
    EXPECT_EQ(full_path("/\x95/./x", "/home/u", kPosixSingle), "/\x95/x");
}

// What a delete command names: ".." is folded only where the system itself
// folds it by the text (Windows); on POSIX a link before it leads elsewhere.
TEST(AbsolutePath, JoinsTheCurrentFolderAndKeepsWhatThePathNames) {
    // "." and doubled separators go, since they never change what is named. "link/.." stays,
    // unlike in full_path().
    const FullPathCase posix[] = {
        {"./a.lzh", "/home/u/a.lzh"},
        {"rel//sub/./x.lzh", "/home/u/rel/sub/x.lzh"},
        {"link/../x.lzh", "/home/u/link/../x.lzh"},
        {"/abs/./x.lzh", "/abs/x.lzh"},
        {"a\\b", "/home/u/a\\b"},
    };
    for (const FullPathCase& c : posix) {
        EXPECT_EQ(absolute_path(c.path, "/home/u", kPosixSingle), c.full) << c.path;
    }
    // Here "a\.." is folded away. A path from the root, "\top\x.lzh", takes only the drive from
    // the current folder, and "C:sub" continues from the folder itself.
    const FullPathCase windows[] = {
        {"rel\\docs.lzh", "C:\\WORK\\rel\\docs.lzh"},
        {".\\a\\..\\b.lzh", "C:\\WORK\\b.lzh"},
        {"\\top\\x.lzh", "C:\\top\\x.lzh"},
        {"C:sub\\x.lzh", "C:\\WORK\\sub\\x.lzh"},
        {"D:\\x.lzh", "D:\\x.lzh"},
        {kHyo + "\\x.lzh", "C:\\WORK\\" + kHyo + "\\x.lzh"},
    };
    for (const FullPathCase& c : windows) {
        EXPECT_EQ(absolute_path(c.path, "C:\\WORK", kWindowsSjis), c.full) << c.path;
    }
}

// Lets a caller skip asking for the current folder when the path is complete. On Windows that
// takes both a drive and a root, or a server: "C:a" lacks the root and "\a" the drive.
TEST(FullPath, KnowsWhenItNeedsTheCurrentFolder) {
    EXPECT_FALSE(needs_current_folder("/a", kPosixSingle));
    EXPECT_TRUE(needs_current_folder("a", kPosixSingle));
    EXPECT_TRUE(needs_current_folder("", kPosixSingle));
    EXPECT_FALSE(needs_current_folder("C:\\a", kWindowsSingle));
    EXPECT_FALSE(needs_current_folder("\\\\srv\\share", kWindowsSingle));
    EXPECT_TRUE(needs_current_folder("C:a", kWindowsSingle));
    EXPECT_TRUE(needs_current_folder("\\a", kWindowsSingle));
}

// A single-byte set is told by its test, no_lead_byte, and then no byte is
// asked about; a test that says the same of every byte must give the same
// answers byte by byte.
bool never_lead(unsigned char) {
    // Gives the same answer as no_lead_byte but is another function, so rules holding it are not
    // recognised as single-byte.
    return false;
}

TEST(TextRules, EveryByteAloneGivesTheSameAnswersWithoutAskingPerByte) {
    const std::string texts[] = {
        "",
        "a.lzh",
        "/srv/a/b.LZH",
        "/srv/a//b/./c/..",
        "rel/../x.lzh",
        "dir.x/*",
        "a.b:c",
        "C:\\W\\a.lz?",
        "\\\\srv\\share\\x",
        "C:sub\\x.lzh",
        "name.",
        ".lzh",
        "/",
        "sub/",
        "a\\b.tar.lzh",
        "\x95\x5C.lzh",
        "/\x95/./x",
        "x\x82\x61.lzh",
        "/a/.",
        "/a/..",
        "/.",
        "/..",
        "//",
        "/a//",
        "/a/.b/..c/d.",
        "/.../x",
        "/srv/old/a.lzh",
    };
    for (const PathStyle style : {PathStyle::Posix, PathStyle::Windows}) {
        const TextRules quick{no_lead_byte, style};
        const TextRules asked{never_lead, style};
        const std::string current = style == PathStyle::Posix ? "/home/u" : "C:\\WORK";
        // Each text goes through both styles, also where it makes little sense, such as a drive
        // under POSIX: only the agreement of the two rules is tested, not the result itself. Bytes
        // that could be Shift-JIS lead bytes are included, as they must count as plain here.
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            EXPECT_EQ(mask_filter(text, quick), mask_filter(text, asked));
            EXPECT_EQ(upper_case(text, quick), upper_case(text, asked));
            EXPECT_EQ(ends_with_separator(text, quick), ends_with_separator(text, asked));
            EXPECT_EQ(needs_current_folder(text, quick), needs_current_folder(text, asked));
            EXPECT_EQ(full_path(text, current, quick), full_path(text, current, asked));
            EXPECT_EQ(absolute_path(text, current, quick), absolute_path(text, current, asked));
            EXPECT_EQ(search_folder(text, quick).folder, search_folder(text, asked).folder);
            // An ordinary extension, the filter for all names, the one for names without an
            // extension, a one-letter extension and a bare period.
            for (const std::string filter : {".LZH", ".*", "", ".C", "."}) {
                EXPECT_EQ(filter_admits(filter, text, quick), filter_admits(filter, text, asked))
                    << filter;
            }
        }
    }
}

TEST(HostTextRules, RecognisesShiftJisCharacterSets) {
    // Either letter case and different spellings of the name are accepted. EUC-JP is refused below
    // although it is Japanese too, since its bytes follow other rules.
    for (const char* name : {"SHIFT_JIS", "Shift-JIS", "SJIS", "sjis", "CP932", "WINDOWS-31J"}) {
        EXPECT_TRUE(is_shift_jis_codeset(name)) << name;
    }
    for (const char* name : {"UTF-8", "ANSI_X3.4-1968", "EUC-JP", "ISO-8859-1", ""}) {
        EXPECT_FALSE(is_shift_jis_codeset(name)) << name;
    }
}

TEST(HostTextRules, PathStyleOfTheSystem) {
#ifdef _WIN32
    // Paths are held in UTF-8: no lead bytes.
    EXPECT_EQ(host_text_rules().style, PathStyle::Windows);
    // Compared by address, because the single-byte shortcut is taken for this very function and
    // not for one that merely answers the same.
    EXPECT_EQ(host_text_rules().lead_byte, &no_lead_byte);
#else
    EXPECT_EQ(host_text_rules().style, PathStyle::Posix);
#endif
}

}  // namespace
}  // namespace kestrow::engine
