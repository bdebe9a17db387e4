// Sound archives of every header level and layout, and how the check is called.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "lha/check.h"
#include "lha/unlha.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/temp_file.h"
#include "tests/support/unprivileged.h"

namespace kestrow::lha {
namespace {

using namespace testing;

Verdict check(const Bytes& bytes) {
    return check_buffer(bytes);
}

// Puts the reason into the compared string, so that a failed expectation prints it. Damaged and
// unopened look alike here; outcome() tells them apart.
std::string sound_or_reason(const Verdict& v) {
    return v.sound() ? "sound" : v.reason;
}

// Keeps the default method "-lh0-", and leaves original size and CRC unset so that the builder
// derives them from `data`.
MemberPlan stored(unsigned level, std::string name, Bytes data) {
    MemberPlan m;
    m.level = level;
    m.name = std::move(name);
    m.data = std::move(data);
    return m;
}

struct SoundCase {
    const char* what;
    std::vector<MemberPlan> members;
    bool end_marker = true;
};

// Seven layouts are repeated per level, three of them only from level 1 on, since the builder
// writes no extended headers at level 0. The layouts after the loop belong to one level or mix
// them.
std::vector<SoundCase> sound_cases() {
    std::vector<SoundCase> cases;
    for (unsigned level = 0; level <= 3; ++level) {
        const std::string l = std::to_string(level);
        cases.push_back({"two members, end marker",
                         {stored(level, "one.txt", bytes_of("first file\n")),
                          stored(level, "two.bin", sample_data(3000))}});
        cases.push_back({"no end marker", {stored(level, "a", sample_data(10))}, false});
        cases.push_back({"empty member", {stored(level, "empty", {})}});
        MemberPlan folder = stored(level, "", {});
        folder.method = "-lhd-";
        // Level 0 has only the name field for a path, while higher levels use extended header
        // 0x02. In such literals the letter after \xFF must not be a hex digit, or the escape
        // would swallow it; "sub" is fine.
        if (level == 0)
            folder.name = "dir\\";
        else
            folder.folder = "dir\xFFsub\xFF";
        cases.push_back(
            {"folder entry then file", {folder, stored(level, "x.txt", bytes_of("x"))}});
        if (level > 0) {
            // At level 1 this leaves the chain empty, so the first extended size is 0; at levels 2
            // and 3 the name header remains.
            MemberPlan no_crc = stored(level, "plain.txt", sample_data(50));
            no_crc.header_crc = false;
            cases.push_back({"no header CRC", {no_crc}});
            MemberPlan other = stored(level, "other.txt", sample_data(20));
            // These follow the header CRC and, from level 2 on, the name. The archive must stay
            // sound whatever they hold; one carries plain filler bytes.
            other.extra = {
                {0x40, {0x20, 0}}, {0x54, sample_data(4)}, {0x3F, bytes_of("a comment")}};
            cases.push_back({"other extended headers skipped", {other}});
            MemberPlan big = stored(level, "sizes.bin", sample_data(70));
            // Two little-endian 64-bit values, each 70 like the data's length: stored data has the
            // same size before and after.
            Bytes sizes(16, 0);
            sizes[0] = 70;
            sizes[8] = 70;
            big.extra = {{0x42, sizes}};
            cases.push_back({"64-bit sizes", {big}});
        }
    }
    // The second member shows that the padding byte is counted: a reader that stopped at the end
    // of the chain would look for the next header one byte early.
    MemberPlan padded = stored(2, "padded.txt", sample_data(30));
    padded.padding = true;
    cases.push_back({"level 2 padding byte", {padded, stored(2, "next", bytes_of("n"))}});
    padded.header_crc = false;
    cases.push_back(
        {"level 2 padding byte, no header CRC", {padded, stored(2, "next", bytes_of("n"))}});
    // The real header takes 26 + 1 + 7 + 2 = 36 bytes but states 34. The header CRC is off because
    // the builder would compute it over all 36. The member behind it is found only if the reader
    // gets past those two bytes.
    MemberPlan os9 = stored(2, "os9.txt", sample_data(30));
    os9.os9_short = true;
    os9.header_crc = false;
    cases.push_back({"level 2 size two short (OS-9)", {os9, stored(2, "next", bytes_of("n"))}});
    MemberPlan symlink = stored(0, "link|target", {});
    symlink.method = "-lhd-";
    cases.push_back({"symbolic link", {symlink}});
    for (const char* method : {"-lz4-", "-pm0-"})
        cases.push_back({"other stored ids", {[&] {
                             // The lambda runs at once, so its reference to the loop's `method`
                             // does not outlive the round.
                             MemberPlan m = stored(0, "s.txt", sample_data(100));
                             m.method = method;
                             return m;
                         }()}});
    // The level has to be read anew from each header, not taken from the first.
    cases.push_back({"mixed levels",
                     {stored(0, "a", bytes_of("a")), stored(1, "b", bytes_of("b")),
                      stored(2, "c", bytes_of("c")), stored(3, "d", bytes_of("d"))}});
    return cases;
}

// Descriptions repeat from level to level, so the failure message adds the level of the first
// member.
TEST(Archive, SoundArchivesPass) {
    for (const auto& c : sound_cases()) {
        const Archive a = build_archive(c.members, c.end_marker);
        EXPECT_EQ(sound_or_reason(check(a.bytes)), "sound")
            << c.what << ", level " << c.members[0].level;
    }
}

// After the end marker any bytes may follow; without one, only 0x1A padding
// may, and other bytes are a damaged header where the next one would begin.
TEST(Archive, WhatMayFollowTheLastMember) {
    const Bytes marked = build_archive({stored(1, "a.txt", sample_data(40))}).bytes;
    const Bytes unmarked = build_archive({stored(1, "a.txt", sample_data(40))}, false).bytes;
    // The offset is where the last member ends, even if some 0x1A bytes come before the wrong one:
    // for 1A 1A '.' it is the first 1A that is reported, not the dot.
    const std::string damaged =
        "damaged header at offset " + std::to_string(unmarked.size()) + " (no method id)";
    const Bytes text = bytes_of("PADDING PADDING PADDING PADDING");
    const Bytes padding(300 * 1024, 0x1A);  // more than a file is read at once
    // The wrong byte comes after 300 KiB of padding, so a check that judged only the first buffer
    // of the tail would miss it.
    Bytes padding_then_other = padding;
    padding_then_other.push_back(0xFF);
    struct Case {
        const Bytes& archive;
        Bytes tail;
        std::string verdict;
    };
    const Case cases[] = {
        {marked, padding, "sound"},
        {marked, text, "sound"},
        {unmarked, {0x1A}, "sound"},
        {unmarked, padding, "sound"},
        {unmarked, text, damaged},
        {unmarked, {0x1A, 0x1A, '.'}, damaged},
        {unmarked, padding_then_other, damaged},
    };
    // Each case runs from memory and from a file, and both must give the same verdict.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Bytes b = cases[i].archive;
        b.insert(b.end(), cases[i].tail.begin(), cases[i].tail.end());
        EXPECT_EQ(sound_or_reason(check(b)), cases[i].verdict) << "case " << i;
        const TempFile file(b);
        EXPECT_EQ(sound_or_reason(check_file(file.path().c_str())), cases[i].verdict)
            << "case " << i << " as a file";
    }
}

// Behind a program stub the archive is searched for; a plain file is not searched.
TEST(Archive, SelfExtractingStubs) {
    const Bytes archive =
        build_archive({stored(1, "a.txt", sample_data(40)), stored(1, "b", bytes_of("b"))}).bytes;
    // Takes the stub by value, so the caller's copy stays as it was.
    auto with_stub = [&](Bytes stub) {
        stub.insert(stub.end(), archive.begin(), archive.end());
        return stub;
    };
    // Without dashes the filler cannot contain anything shaped like a method id, so the only
    // candidates are those that the cases put in.
    Bytes filler = sample_data(5000);
    for (auto& b : filler)
        if (b == '-') b = '+';
    const std::vector<std::pair<const char*, Bytes>> stubs = {
        {"MZ", bytes_of("MZ")},       {"AmigaOS", {0x00, 0x00, 0x03, 0xF3}},
        {"Human68K", bytes_of("HU")}, {"Atari TOS", {0x60, 0x1A}},
        {"COM jump E9", {0xE9}},      {"COM jump EB", {0xEB}}};
    // The archive starts 5000 bytes after the magic, at offset 5002 for "MZ", so it is found only
    // by searching.
    for (const auto& [what, magic] : stubs) {
        Bytes stub = magic;
        stub.insert(stub.end(), filler.begin(), filler.end());
        EXPECT_EQ(sound_or_reason(check(with_stub(stub))), "sound") << what;
    }
    // The same bytes behind something that is not a program: not an archive.
    Bytes text = bytes_of("Hello");
    // Same filler and archive as above; only the opening bytes differ, so they alone decide
    // whether a search is made.
    text.insert(text.end(), filler.begin(), filler.end());
    EXPECT_EQ(sound_or_reason(check(with_stub(text))), "not an LHA archive");
    // Text in the stub that merely looks like a method id is passed over.
    Bytes decoy = bytes_of("MZ this stub knows -lh5- and -lh0- and ----- dashes");
    // The text is 51 bytes long and zeros fill it up to 200, where the real archive starts.
    // "-lh5-" stands at offset 19, so a search that took the first match would see a header at 17.
    decoy.resize(200, 0);
    EXPECT_EQ(sound_or_reason(check(with_stub(decoy))), "sound");
    // A stub can carry a small archive of its own before the one it extracts: both count.
    Bytes two = bytes_of("MZ");
    const Bytes usage = build_archive({stored(0, "usage.txt", bytes_of("how to use"))}).bytes;
    two.insert(two.end(), usage.begin(), usage.end());
    // The gap means that the second archive does not follow directly on the first one's end
    // marker, so it has to be searched for again.
    two.insert(two.end(), filler.begin(), filler.begin() + 100);
    const std::size_t main_archive = two.size();
    two.insert(two.end(), archive.begin(), archive.end());
    EXPECT_EQ(sound_or_reason(check(two)), "sound");
    // The header of "a.txt" takes 32 + 5 = 37 bytes, so byte 40 is the fourth byte of its data.
    // The small archive in front is still sound, so the verdict changes only if the main one is
    // checked too.
    two[main_archive + 40] ^= 1;
    EXPECT_FALSE(check(two).sound());
    // Beyond the search bound nothing is found.
    Bytes far = bytes_of("MZ");
    // Puts the archive at offset 1,126,400, which must lie beyond the bound, while 5002 above must
    // lie within it.
    far.resize(1100 * 1024, 0x90);
    EXPECT_EQ(sound_or_reason(check(with_stub(far))), "not an LHA archive");
}

// PMarc's stub starts with a -pms- pseudo-header giving the length of its code.
TEST(Archive, PmarcStubPseudoHeader) {
    const Bytes archive = build_archive({stored(0, "A.TXT", sample_data(100))}).bytes;
    // `code_length` is what the pseudo-header states and `actual_code` is how much code really
    // follows, so the two can be made to disagree.
    auto pms = [&](std::uint32_t code_length, std::size_t actual_code) {
        // 20 counts the bytes after the checksum: 5 for the id, 4 for the length and 11 for the
        // text. The second byte is filled in by fix_checksum once all of them are there.
        Bytes b = {20, 0};
        const Bytes id = bytes_of("-pms-");
        b.insert(b.end(), id.begin(), id.end());
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(code_length >> (8 * i)));
        const Bytes text = bytes_of("PMsfx stub.");
        b.insert(b.end(), text.begin(), text.end());
        fix_checksum(b, 0);
        const Bytes code = sample_data(actual_code);
        b.insert(b.end(), code.begin(), code.end());
        b.insert(b.end(), archive.begin(), archive.end());
        return b;
    };
    // The pseudo-header takes 22 bytes, so the archive starts at 322, just where a stated length
    // of 300 puts it.
    EXPECT_EQ(sound_or_reason(check(pms(300, 300))), "sound");
    EXPECT_FALSE(check(pms(301, 300)).sound());  // the archive does not start where the stub says
    Bytes bad_sum = pms(300, 300);
    // Byte 12 is the second letter of the stub's text, which the checksum covers; the stored sum
    // no longer fits.
    bad_sum[12] ^= 1;
    EXPECT_EQ(sound_or_reason(check(bad_sum)), "header checksum error at offset 0");
}

TEST(Archive, FileAndBufferAgree) {
    // Headers and data straddle the file buffer's edges.
    std::vector<MemberPlan> members;
    // The number of members so far picks the level, so the four sizes get levels 0 to 3 in turn.
    // The size is also the seed, which gives each member different data.
    for (std::size_t size : {256 * 1024 - 40, 300 * 1024, 5, 128 * 1024 + 7})
        members.push_back(
            stored(members.size() % 4, "m" + std::to_string(size), sample_data(size, size)));
    // A header without a header CRC has its extended headers read twice: here
    // they are longer than the file buffer.
    members[1].header_crc = false;
    // A level 1 size field has two bytes, so one header cannot be longer than 65,535. Five of 1 +
    // 60,000 + 2 bytes make a chain of 300,015.
    members[1].extra.assign(5, {0x3F, sample_data(60000)});
    Archive a = build_archive(members);
    TempFile file(a.bytes);
    EXPECT_EQ(sound_or_reason(check_file(file.path().c_str())), "sound");
    EXPECT_EQ(sound_or_reason(check(a.bytes)), "sound");

    Bytes damaged = a.bytes;
    // Changes a byte 286,720 into the 307,200 bytes of the second member's data, far from the
    // start. `data` is indexed from 0, while Archive::field counts members from 1.
    damaged[a.data[1].offset + 280 * 1024] ^= 0x10;
    TempFile damaged_file(damaged, "damaged.lzh");
    EXPECT_EQ(check_file(damaged_file.path().c_str()).reason, "CRC mismatch in \"m307200\"");
    EXPECT_EQ(check(damaged).reason, "CRC mismatch in \"m307200\"");
}

TEST(Archive, ProgressHookIsCalledDuringLongChecks) {
    const Archive a = build_archive({stored(1, "big.bin", sample_data(2 * 1024 * 1024))});
    int calls = 0;
    // Six to nine calls for 2 MiB means one for about every 230 to 340 KiB. A change to how often
    // the hook is called has to stay within that or change the limits.
    EXPECT_TRUE(check_buffer(a.bytes, [&] { ++calls; }).sound());
    EXPECT_GE(calls, 6);
    EXPECT_LE(calls, 9);
    TempFile file(a.bytes);
    // Start again from zero, or the calls of the buffer check would satisfy the lower limit for
    // the file.
    calls = 0;
    EXPECT_TRUE(check_file(file.path().c_str(), [&] { ++calls; }).sound());
    EXPECT_GE(calls, 6);
}

// "sound", "damaged: reason" or "unopened: reason".
std::string outcome(const Verdict& v) {
    switch (v.kind) {
        case Verdict::Kind::sound:
            return "sound";
        case Verdict::Kind::damaged:
            return "damaged: " + v.reason;
        case Verdict::Kind::unopened:
            return "unopened: " + v.reason;
    }
    // Reached only if `kind` is none of the values handled above.
    return "?";
}

#ifndef _WIN32
// What cannot be opened says nothing about an archive: it is never damaged.
// An empty file has been read: it holds no archive.
TEST(Archive, FileErrors) {
    const auto folder = std::filesystem::temp_directory_path();
    TempFile empty(Bytes{}, "empty.lzh");
    // The process id keeps test runs going on at the same time from using the same pipe name.
    const std::string fifo = (folder / ("kestrow_lha_fifo_" + std::to_string(::getpid()))).string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* outcome;
    } cases[] = {
        {folder.string(), "unopened: is a folder"},
        {"/nonexistent/kestrow/a.lzh", "unopened: No such file or directory"},
        {"", "unopened: no file name"},
        {fifo, "unopened: not a regular file"},  // and no wait for a writer
        {"/dev/zero", "unopened: not a regular file"},
        {empty.path(), "damaged: empty file"},
    };
    // These are EXPECTs, so a failing case does not return early and the pipe is still removed at
    // the end.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(check_file(c.path.c_str())), c.outcome) << c.path;
    EXPECT_EQ(outcome(check(Bytes{})), "damaged: empty file");
    std::filesystem::remove(fifo);
}

// An archive without read permission, or in a folder that may not be entered,
// may well be sound: it is unopened, never damaged. The readable one beside
// them shows that the check could read where it was allowed to.
TEST(Archive, FileWithoutPermissionIsUnopened) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("kestrow_lha_perms_" + std::to_string(::getpid()));
    // Creates the outer folder too. The files have to be written before the permissions go, as
    // nothing can be created in "locked" afterwards.
    fs::create_directories(folder / "locked");
    const Bytes good = build_archive({stored(2, "a.txt", sample_data(10))}).bytes;
    for (const char* name : {"open.lzh", "closed.lzh", "locked/inside.lzh"}) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before it is checked.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()),
                   static_cast<std::streamsize>(good.size()));
    }
    fs::permissions(folder / "closed.lzh", fs::perms::none);
    fs::permissions(folder / "locked", fs::perms::none);
    // Permission bits do not hold back root, so the checks must run as a user to whom they apply.
    // The results come back as one text, a line per file.
    const std::optional<std::string> seen = test_support::run_unprivileged(
        [&] {
            std::string text;
            for (const char* name : {"open.lzh", "closed.lzh", "locked/inside.lzh"})
                text += outcome(check_file((folder / name).c_str())) + "\n";
            return text;
        },
        {folder.string()});
    // "locked" must be readable again before remove_all can empty it. The cleanup comes before the
    // skip, because GTEST_SKIP returns from the test.
    fs::permissions(folder / "locked", fs::perms::owner_all);
    fs::permissions(folder / "closed.lzh", fs::perms::owner_read);
    fs::remove_all(folder);
    if (!seen) GTEST_SKIP() << test_support::kNoUnprivilegedUser;
    EXPECT_EQ(*seen, "sound\nunopened: Permission denied\nunopened: Permission denied\n");
}

// A named pipe with a writer waiting for a reader: opening the pipe would let the writer go on.
TEST(Archive, WhatIsNoRegularFileIsNeverOpened) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kestrow_lha_types_" + std::to_string(::getpid()));
    std::filesystem::create_directory(folder);
    const std::string fifo = (folder / "pipe.lzh").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The links show that the type of the target decides, not that of the link.
    std::filesystem::create_symlink(fifo, folder / "link-to-pipe.lzh");
    std::filesystem::create_symlink("/dev/null", folder / "link-to-device.lzh");
    TempFile good(build_archive({stored(2, "a.txt", sample_data(10))}).bytes, "good.lzh");
    std::filesystem::create_symlink(good.path(), folder / "link-to-file.lzh");

    // Atomic because the writer thread sets it while this thread reads it.
    std::atomic<bool> writer_opened{false};
    std::thread writer([&] {
        // Blocks until some process opens the pipe for reading. Even a brief open inside
        // check_file would let it return and set the flag.
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        writer_opened = true;
        if (fd >= 0) ::close(fd);
    });
    for (const char* name : {"pipe.lzh", "link-to-pipe.lzh", "link-to-device.lzh"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(outcome(check_file((folder / name).c_str())), "unopened: not a regular file");
    }
    // Links as such are not refused: one that leads to a regular file is checked as usual.
    EXPECT_TRUE(check_file((folder / "link-to-file.lzh").c_str()).sound());
    // Gives a writer that was let go time to set the flag; otherwise it might be read too early
    // and the test would pass wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // No ASSERT between starting the thread and joining it: an early return would destroy a
    // joinable thread, which ends the program.
    EXPECT_FALSE(writer_opened.load());

    // Let the writer go: open the pipe for reading here.
    const int reader = ::open(fifo.c_str(), O_RDONLY);
    // The two opens release each other. The join comes before the folder is removed and before the
    // variables that the thread refers to go out of scope.
    writer.join();
    if (reader >= 0) ::close(reader);
    std::filesystem::remove_all(folder);
}

TEST(Archive, RunningOutOfFileHandlesIsUnopened) {
#ifdef KESTROW_SANITIZED
    GTEST_SKIP() << "the sanitizers need file handles of their own to check calls";
#endif
    // Written before the limit is lowered, as creating it needs a handle.
    TempFile good(build_archive({stored(2, "a.txt", sample_data(10))}).bytes, "good.lzh");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Every handle up to the lowest free one is in use, so the next open fails.
    const int lowest_free = ::dup(0);
    ASSERT_GE(lowest_free, 0);
    ::close(lowest_free);
    rlimit low = saved;
    // The limit is one more than the highest number allowed. If 3 is the lowest free, a limit of 3
    // permits 0 to 2, which are all in use. Only the soft limit changes, so it can be raised again
    // without privileges.
    low.rlim_cur = static_cast<rlim_t>(lowest_free);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // The verdict is kept and compared only after the limit is restored, so that reporting a
    // failure can open files again.
    const Verdict verdict = check_file(good.path().c_str());
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(outcome(verdict), "unopened: Too many open files");
}
#else
// What cannot be opened says nothing about an archive: folders, devices
// (never opened) and missing files are unopened. An empty file is damaged.
TEST(Archive, FileErrors) {
    const auto folder = std::filesystem::temp_directory_path();
    TempFile empty(Bytes{}, "empty.lzh");
    const struct {
        std::string path;
        const char* outcome;
    } cases[] = {
        {folder.string(), "unopened: is a folder"},
        {"NUL", "unopened: not a regular file"},
        {folder.string() + "\\COM1", "unopened: not a regular file"},
        {"", "unopened: no file name"},
        {empty.path(), "damaged: empty file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(check_file(c.path.c_str())), c.outcome) << c.path;
    // Only the kind is compared, as the wording for a missing file comes from the system; the
    // reason is just shown on failure.
    const Verdict missing = check_file((folder / "kestrow-missing" / "a.lzh").string().c_str());
    EXPECT_EQ(missing.kind, Verdict::Kind::unopened) << missing.reason;
}
#endif

TEST(Archive, CEntryPoint) {
    TempFile good(build_archive({stored(2, "a.txt", sample_data(10))}).bytes, "good.lzh");
    TempFile bad(bytes_of("not an archive at all, just text"), "bad.lzh");
    // The three modes must give the same answer for the same file.
    for (int mode : {2, 0, 1}) {
        // Only the low byte of the result carries the answer here: nonzero for a sound archive and
        // 0 otherwise. A null or missing path gives 0 as well, so it cannot be told from a damaged
        // archive.
        EXPECT_NE(UnlhaCheckArchive(good.path().c_str(), mode) & 0xFF, 0);
        EXPECT_EQ(UnlhaCheckArchive(bad.path().c_str(), mode) & 0xFF, 0);
    }
    EXPECT_EQ(UnlhaCheckArchive(nullptr, 2) & 0xFF, 0);
    EXPECT_EQ(UnlhaCheckArchive("/nonexistent/kestrow/a.lzh", 2) & 0xFF, 0);
}

TEST(Archive, ReasonsNameTheMemberSafely) {
    MemberPlan m = stored(1, "readme.txt", sample_data(10));
    m.folder = "docs\xFF";
    // Only the data CRC is wrong. The builder writes it before computing the checksum and header
    // CRC, so the header itself still passes and the check gets as far as the data.
    m.crc = 0x1234;
    EXPECT_EQ(check(build_archive({m}).bytes).reason, "CRC mismatch in \"docs/readme.txt\"");
    // Control bytes in a name could steer the terminal that shows the message, so they must appear
    // as text: byte 0x1B becomes the four characters \x1b.
    m = stored(0, "evil\x1B]2;x\x07.txt", sample_data(10));
    m.crc = 0x1234;
    EXPECT_EQ(check(build_archive({m}).bytes).reason, "CRC mismatch in \"evil\\x1b]2;x\\x07.txt\"");
}

}  // namespace
}  // namespace kestrow::lha
