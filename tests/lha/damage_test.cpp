// Damaged archives: every cut, every flipped header byte, flipped data bytes
// and damaged fields must give NG with the right kind of reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fuzz/check_value_repair.h"
#include "lha/check.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/damage_forms.h"

namespace kestrow::lha {
namespace {

using namespace testing;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The end is exclusive: a range at offset 10 of size 5 holds 10 to 14, not 15.
bool in_range(std::size_t at, Range r) {
    return at >= r.offset && at < r.offset + r.size;
}

// Only the beginning of the reason. The checker may add a detail in brackets, so callers compare
// with starts_with or append that detail themselves.
std::string damaged_at(std::size_t offset) {
    return "damaged header at offset " + std::to_string(offset);
}

// The ground for the tests below: an NG verdict proves nothing if the fixture was bad before it
// was damaged, and they index headers[1] and data[1] without checking.
TEST(Damage, FixturesAreSound) {
    for (const auto& f : damage_fixtures()) {
        const Verdict v = check_buffer(f.archive.bytes);
        EXPECT_TRUE(v.sound()) << f.name << ": " << v.reason;
        EXPECT_EQ(f.archive.headers.size(), 2u) << f.name;
    }
}

// A cut can only go unseen where it leaves a shorter sound archive: just
// before the end marker, or at a member's end.
TEST(Damage, EveryTruncationPoint) {
    for (const auto& f : damage_fixtures()) {
        const Bytes& whole = f.archive.bytes;
        const Range second = f.archive.headers[1];
        // The cut is the number of bytes kept, so the empty buffer and the whole archive are both
        // left out.
        for (std::size_t cut = 1; cut < whole.size(); ++cut) {
            const Verdict v = check_buffer({whole.data(), cut});
            // The first case drops just the one-byte end marker; the second keeps exactly the
            // first member.
            if (cut == whole.size() - 1 || cut == second.offset) {
                EXPECT_TRUE(v.sound()) << f.name << " cut at " << cut << ": " << v.reason;
                continue;
            }
            ASSERT_FALSE(v.sound()) << f.name << " cut at " << cut;
            // A cut inside a header's range leaves that header incomplete. A cut at the exact end
            // of a header falls to the other branch: the header is whole, but none of its data is
            // there.
            if (in_range(cut, f.archive.headers[0]) || in_range(cut, second)) {
                // The method id ends with byte 6, so fewer than 7 bytes of the first header cannot
                // show that this is an archive at all.
                const bool at_start = cut < 7 && v.reason == "not an LHA archive";
                // One or two bytes of a header do not reach its method id.
                const bool remnant =
                    cut <= second.offset + 2 && v.reason.starts_with(damaged_at(second.offset));
                EXPECT_TRUE(at_start || remnant || contains(v.reason, "header cut short"))
                    << f.name << " cut at " << cut << ": " << v.reason;
            } else {
                EXPECT_TRUE(contains(v.reason, "data ends early in \""))
                    << f.name << " cut at " << cut << ": " << v.reason;
            }
        }
    }
}

TEST(Damage, EveryFlippedHeaderByte) {
    for (const auto& f : damage_fixtures()) {
        for (const Range header : f.archive.headers) {
            for (std::size_t at = header.offset; at < header.offset + header.size; ++at) {
                Bytes damaged = f.archive.bytes;
                // Flips all eight bits, so the byte is sure to differ whatever it held. No check
                // value is put right afterwards.
                damaged[at] ^= 0xFF;
                const Verdict v = check_buffer(damaged);
                ASSERT_FALSE(v.sound()) << f.name << " byte " << at;
                // A complaint about the data would mean that the damaged header had been accepted.
                // The second reason arises when no header can be recognised any more.
                EXPECT_TRUE(contains(v.reason, "header") || v.reason == "not an LHA archive")
                    << f.name << " byte " << at << ": " << v.reason;
            }
        }
    }
}

// Every byte of the stored header fields, each one named, for the built archives.
TEST(Damage, EveryHeaderFieldOfEveryLevel) {
    for (unsigned level = 0; level <= 3; ++level) {
        MemberPlan m;
        m.level = level;
        m.name = "field.txt";
        m.data = sample_data(64);
        // 0xFF is the separator that ends a folder name in an extended header. Level 0 has no
        // extended headers, so it gets no folder.
        m.folder = level > 0 ? "dir\xFF" : "";
        const Archive a = build_archive({m, m});
        for (const Field& field : a.fields) {
            for (std::size_t i = 0; i < field.size; ++i) {
                Bytes damaged = a.bytes;
                // The mask is not zero, so the byte always changes. Only the verdict is tested
                // here, as the reason depends on the field that was hit.
                damaged[field.offset + i] ^= 0x5A;
                const Verdict v = check_buffer(damaged);
                EXPECT_FALSE(v.sound()) << field.name << " byte " << i;
            }
        }
    }
}

TEST(Damage, EveryFlippedDataByte) {
    for (const auto& f : damage_fixtures()) {
        for (std::size_t member = 0; member < 2; ++member) {
            const Range data = f.archive.data[member];
            for (std::size_t at = data.offset; at < data.offset + data.size; ++at) {
                Bytes damaged = f.archive.bytes;
                damaged[at] ^= 0xFF;
                // Runs before the skip below, so the checker must get through these bytes too,
                // even where no verdict is asked for.
                const Verdict v = check_buffer(damaged);
                // The first two bytes hold the block's code count: a count
                // larger than the codes the data needs cannot be seen.
                if (f.compressed && at - data.offset < 2) continue;
                // In a stored member one changed byte is an error of at most 8 bits in a row,
                // which a 16-bit CRC always detects.
                ASSERT_FALSE(v.sound()) << f.name << " member " << member + 1 << " data byte "
                                        << at - data.offset << " of " << data.size;
                // In compressed data the flipped byte may break the decoding, make it ask for more
                // input, change the length or only change the output, so each of these reasons is
                // right.
                EXPECT_TRUE(contains(v.reason, "CRC mismatch in") ||
                            contains(v.reason, "bad compressed data in") ||
                            contains(v.reason, "data ends early in") ||
                            contains(v.reason, "wrong size in"))
                    << f.name << " byte " << at << ": " << v.reason;
            }
        }
    }
}

// A changed original size (with the header's check values made to match) is
// caught by the decoding, the length or the CRC.
TEST(Damage, WrongOriginalSize) {
    for (const auto& f : damage_fixtures()) {
        for (int delta : {-1, 1, 1000}) {
            Bytes damaged = f.archive.bytes;
            // field() counts members from 1 while headers counts from 0, so this field belongs to
            // headers[0], which is resealed below.
            const std::size_t at = f.archive.field(1, "original size").offset;
            const std::uint32_t size =
                static_cast<std::uint32_t>(damaged[at] | damaged[at + 1] << 8);
            // The cast of -1 wraps around and still subtracts one. For the stored fixtures' 32
            // bytes the results are 31, 33 and 1032; the last is 0x0408, written as 08 04. Only
            // the two low bytes are rewritten, so the sizes have to stay below 65536.
            const std::uint32_t changed = size + static_cast<std::uint32_t>(delta);
            damaged[at] = static_cast<std::uint8_t>(changed);
            damaged[at + 1] = static_cast<std::uint8_t>(changed >> 8);
            // Without this the header's own check would fail first and the wrong size would never
            // be put to the test.
            reseal(damaged, f.archive.headers[0]);
            const Verdict v = check_buffer(damaged);
            ASSERT_FALSE(v.sound()) << f.name << " size " << delta;
            // Shows that the resealed header was accepted and the error was found in the member's
            // data.
            EXPECT_FALSE(contains(v.reason, "header"))
                << f.name << " size " << delta << ": " << v.reason;
        }
    }
}

// A header after a member hit by a bad sector or a stray write: the members
// from it on are lost, which is damage, behind a program stub too.
TEST(Damage, HitHeaderAfterAMember) {
    std::vector<HeaderHit> hits = header_hits();
    for (HeaderHit& hit : zeroed_header_starts())
        hits.push_back(std::move(hit));
    for (const auto& f : damage_fixtures_and_stubbed()) {
        // The ranges of stubbed fixtures have been moved, so this offset counts from the start of
        // the whole buffer, as the reason does.
        const std::size_t at = f.archive.headers[1].offset;
        for (const HeaderHit& hit : hits) {
            Bytes damaged = f.archive.bytes;
            hit.apply(damaged, at);
            const Verdict v = check_buffer(damaged);
            // A sound verdict has an empty reason and so fails here too; the message then prints
            // "sound" in its place.
            EXPECT_TRUE(v.reason.starts_with(damaged_at(at)))
                << f.name << ", " << hit.what << ": " << (v.sound() ? "sound" : v.reason);
        }
    }
}

// The fuzzer's repair of check values: a changed time stamp breaks only the
// header checksum or CRC, which the repair puts right; a changed byte of
// stored data breaks only the data CRC, put right only when asked for.
TEST(Damage, RepairedCheckValuesLetAChangeThrough) {
    for (const auto& f : damage_fixtures_and_stubbed()) {
        for (std::size_t member = 0; member < f.archive.headers.size(); ++member) {
            SCOPED_TRACE(f.name + ", member " + std::to_string(member + 1));
            Bytes changed = f.archive.bytes;
            changed[f.archive.headers[member].offset + 15] ^= 0x01;  // the time stamp
            // Makes sure the change is noticed before the repair, or the empty reason below would
            // prove nothing.
            ASSERT_FALSE(check_buffer(changed).sound());
            fuzz::repair_check_values(changed, false);
            EXPECT_EQ(check_buffer(changed).reason, "");
            // A changed byte of compressed data can stop it from decoding at all, and no new CRC
            // would mend that.
            if (f.compressed) continue;
            changed[f.archive.data[member].offset] ^= 0x01;
            // Works on the buffer already repaired above, so the data byte is the only thing left
            // that is wrong. With false the data CRC stays as it was and the mismatch must show.
            fuzz::repair_check_values(changed, false);
            EXPECT_TRUE(check_buffer(changed).reason.starts_with("CRC mismatch"));
            // The data CRC is kept inside the header, so a new one also calls for new header check
            // values; the empty reason shows that both were done.
            fuzz::repair_check_values(changed, true);
            EXPECT_EQ(check_buffer(changed).reason, "");
        }
    }
}

// The endings sound archives are written with stay sound, behind a program stub too.
TEST(Damage, SoundEndingsAfterTheLastMember) {
    for (const auto& f : damage_fixtures_and_stubbed()) {
        for (const Ending& ending : sound_endings(f.archive)) {
            const Verdict v = check_buffer(ending.archive);
            EXPECT_TRUE(v.sound()) << f.name << ", " << ending.what << ": " << v.reason;
        }
    }
}

// One damaged archive and the reason it must give. The bytes are built only when the case runs,
// long after the loop that added it has ended, so the functions capture level, delta and the like
// by value.
struct DamageCase {
    const char* what;
    std::function<Bytes()> make;
    std::string reason;  // expected reason, or a part of it when `exact` is false
    bool exact = true;
};

// A small sound member with 12 bytes of data by default, which the cases then spoil in one place.
MemberPlan member(unsigned level, std::string name = "m.txt",
                  Bytes data = bytes_of("member data\n")) {
    MemberPlan m;
    m.level = level;
    m.name = std::move(name);
    m.data = std::move(data);
    return m;
}

// Keeps only the bytes, end marker included. Cases that need a field's offset call build_archive()
// themselves, and so do those that pass false to leave out the marker.
Bytes archive_of(std::vector<MemberPlan> members) {
    return build_archive(members).bytes;
}

// The expected offsets are not written as numbers: the length of one member built without an end
// marker is the offset at which the second header starts.
std::vector<DamageCase> damage_cases() {
    std::vector<DamageCase> cases;
    for (unsigned level = 0; level <= 3; ++level) {
        const std::string l = std::to_string(level);
        // A sound member stands in front, so the checker has to get past it and name the second
        // one.
        cases.push_back({"wrong data CRC",
                         [=] {
                             MemberPlan m = member(level, "crc.txt");
                             m.crc = 0xBEEF;
                             return archive_of({member(level), m});
                         },
                         "CRC mismatch in \"crc.txt\""});
        // For stored data both sizes must be equal. Here the 12 bytes are declared as 11 and as
        // 13.
        for (int delta : {-1, 1}) {
            cases.push_back({"stored sizes disagree",
                             [=] {
                                 MemberPlan m = member(level, "size.txt");
                                 m.original_size = m.data.size() + delta;
                                 return archive_of({m});
                             },
                             "wrong size in \"size.txt\""});
        }
        cases.push_back({"unknown method",
                         [=] {
                             MemberPlan m = member(level);
                             m.method = "-lh9-";
                             return archive_of({member(level), m});
                         },
                         "unsupported method -lh9-"});
        // Bytes that cannot be printed appear in the reason as lower-case hex escapes; the doubled
        // backslashes below stand for single ones in the text.
        cases.push_back({"unprintable method",
                         [=] {
                             MemberPlan m = member(level);
                             m.method = "-l\x01\xFF-";
                             return archive_of({m});
                         },
                         "unsupported method -l\\x01\\xff-"});
        // The method marks a folder, but the member keeps its 12 default bytes of data, which a
        // folder entry must not have.
        cases.push_back({"folder entry with data",
                         [=] {
                             MemberPlan m = member(level, "dir");
                             m.method = "-lhd-";
                             return archive_of({m});
                         },
                         "damaged header at offset 0 (folder entry with data)"});
        cases.push_back(
            {"data past the end of the file",
             [=] {
                 // Built without an end marker, so that the byte cut off is the last one of the
                 // data. With a marker, only the marker would go and the archive would stay sound.
                 Bytes b = build_archive(
                               {member(level), member(level, "cut.bin", sample_data(500))}, false)
                               .bytes;
                 b.resize(b.size() - 1);
                 return b;
             },
             "data ends early in \"cut.bin\""});
        cases.push_back({"second header cut short",
                         [=] {
                             Bytes b = archive_of({member(level), member(level)});
                             // Keeps the whole first member and 12 bytes of the second header:
                             // enough to show its method id, but ending within its size fields.
                             b.resize(build_archive({member(level)}, false).bytes.size() + 12);
                             return b;
                         },
                         "header cut short at offset", false});
        // Level 0 has no extended headers, and so no header CRC either.
        if (level > 0) {
            cases.push_back({"extended header too small",
                             [=] {
                                 MemberPlan m = member(level);
                                 // Leaves the header below as the only extended one, and no CRC
                                 // that could fail before its size is looked at.
                                 m.header_crc = false;
                                 m.extra = {{0x01, {}}};
                                 Bytes b = archive_of({m});
                                 // The size of the only extended header: one less than its own
                                 // fields.
                                 const std::size_t width = level == 3 ? 4 : 2;
                                 // Finds the size field of the first extended header. At level 1
                                 // it is the last two bytes of the base header, whose size byte
                                 // leaves out the first two bytes: with b[0] = 30 the header is 32
                                 // bytes long and the field is at 30. Levels 2 and 3 have it at a
                                 // fixed place.
                                 const std::size_t at = level == 1 ? b[0] : (level == 2 ? 24 : 28);
                                 // An empty extended header has a type byte and the size of the
                                 // next one: 3 bytes at levels 1 and 2, and 5 at level 3. This
                                 // writes 2 or 4.
                                 b[at] = static_cast<std::uint8_t>(width);
                                 // The level 1 checksum covers the byte just changed and would
                                 // fail first. Levels 2 and 3 have no checksum.
                                 if (level == 1) fix_checksum(b, 0);
                                 return b;
                             },
                             "damaged header at offset 0 (extended header too small)"});
            cases.push_back({"extended headers run past their bound",
                             [=] {
                                 MemberPlan m = member(level);
                                 m.header_crc = false;
                                 m.extra = {{0x3F, bytes_of("comment")}};
                                 Bytes b = archive_of({m});
                                 const std::size_t at = level == 1 ? b[0] : (level == 2 ? 24 : 28);
                                 // The true size is 10 at levels 1 and 2 (type, 7 bytes of
                                 // comment, 2-byte next size) and 12 at level 3; this makes it
                                 // 240.
                                 b[at] = 0xF0;  // larger than the header (level 1: the skip size)
                                 if (level <= 1) fix_checksum(b, 0);
                                 return b;
                             },
                             level == 1 ? "extended headers run past the header" : "header",
                             false});
            cases.push_back(
                {"header CRC error",
                 [=] {
                     Bytes b = archive_of({member(level), member(level)});
                     const std::size_t second = build_archive({member(level)}, false).bytes.size();
                     b[second + 15] ^= 0x01;  // the time stamp
                     // Level 1 has a checksum besides the CRC. It is put right so that the CRC is
                     // the only value that disagrees.
                     if (level == 1) fix_checksum(b, second);
                     return b;
                 },
                 "header CRC error at offset " +
                     std::to_string(build_archive({member(level)}, false).bytes.size())});
            // The type of this header is 0x00, so the XOR leaves the value itself, such as 0x01,
            // the type of a file name. The header then no longer shows a CRC to compare, and must
            // be refused all the same.
            for (std::uint8_t hit : {0x01, 0x02, 0x41, 0xFF}) {
                cases.push_back({"header CRC type byte hit",
                                 [=] {
                                     Archive a = build_archive({member(level), member(level)});
                                     a.bytes[a.field(2, "header CRC type").offset] ^= hit;
                                     return a.bytes;
                                 },
                                 damaged_at(build_archive({member(level)}, false).bytes.size()) +
                                     " (header CRC type byte)"});
            }
            // This type holds two sizes of 8 bytes each, so 15 bytes are one too few.
            cases.push_back({"64-bit sizes too small a header",
                             [=] {
                                 MemberPlan m = member(level);
                                 m.extra = {{0x42, Bytes(15, 0)}};
                                 return archive_of({m});
                             },
                             "damaged header at offset 0 (extended header too small)"});
            // Both sizes say 13 for 12 bytes of data. The empty expected text is found in every
            // reason, so this case asks only for an NG verdict.
            cases.push_back({"64-bit sizes disagree with the data",
                             [=] {
                                 MemberPlan m = member(level);
                                 Bytes sizes(16, 0);
                                 sizes[0] = sizes[8] = static_cast<std::uint8_t>(m.data.size() + 1);
                                 m.extra = {{0x42, sizes}};
                                 return archive_of({m});
                             },
                             "", false});
        }
    }
    // Level 0 has just the checksum to protect its header. It is not put right here, so the
    // changed time stamp must show.
    cases.push_back({"level 0 checksum",
                     [] {
                         Bytes b = archive_of({member(0), member(0)});
                         b[build_archive({member(0)}, false).bytes.size() + 15] ^= 0x01;
                         return b;
                     },
                     "header checksum error at offset " +
                         std::to_string(build_archive({member(0)}, false).bytes.size())});
    cases.push_back({"name runs past the header",
                     [] {
                         Bytes b = archive_of({member(0)});
                         // Byte 21 is the length of the name at level 0. The name has 5 bytes, and
                         // 40 reaches past the end of the header. The checksum is put right so
                         // that the length itself has to be noticed.
                         b[21] = 40;
                         fix_checksum(b, 0);
                         return b;
                     },
                     "damaged header at offset 0 (name runs past the header)"});
    cases.push_back({"unknown header level",
                     [] {
                         Bytes b = archive_of({member(0)});
                         // Byte 20 holds the header level at every level.
                         b[20] = 5;
                         fix_checksum(b, 0);
                         return b;
                     },
                     "damaged header at offset 0 (unknown header level 5)"});
    cases.push_back(
        {"level 2 size neither equal, padded nor OS-9 short",
         [] {
             MemberPlan m = member(2);
             m.header_crc = false;
             Bytes b = archive_of({m});
             // Raises the low byte of the total header size, while the chain of extended headers
             // still ends where it did. With the header CRC left out, this disagreement is all
             // there is to find.
             b[0] += 3;
             return b;
         },
         "damaged header at offset 0 (header size disagrees with its extended headers)"});
    cases.push_back({"level 3 word size",
                     [] {
                         MemberPlan m = member(3);
                         m.header_crc = false;
                         Bytes b = archive_of({m});
                         // A level 3 header starts with the size of its length fields, which is 4.
                         b[0] = 2;
                         return b;
                     },
                     "damaged header at offset 0 (unknown word size)"});
    cases.push_back({"damaged first header, no stub",
                     [] {
                         Bytes b = archive_of({member(1, "a.txt"), member(1, "b.txt")});
                         b[5] ^= 0x20;  // method id "-lH0-"
                         return b;
                     },
                     "header checksum error at offset 0"});
    cases.push_back({"damaged first header behind a stub",
                     [] {
                         Bytes b = bytes_of("MZ a program stub");
                         const Bytes a = archive_of({member(1, "a.txt"), member(1, "b.txt")});
                         b.insert(b.end(), a.begin(), a.end());
                         // 17 is the length of the stub and 15 the place of the time stamp within
                         // the header. The method id is untouched, so the header can still be
                         // found behind the stub.
                         b[17 + 15] ^= 0x01;  // the first header's time stamp
                         return b;
                     },
                     "header checksum error at offset 17"});
    // Bytes 2, 3, 4 and 6 are the dashes and letters that give the method id its shape, and 20 is
    // the level. A header behind a stub has to be found by such marks, and damage to one of them
    // must not turn the file into "not an LHA archive".
    for (std::size_t at : {2, 3, 4, 6, 20}) {
        cases.push_back({"method id or level of the first header behind a stub damaged",
                         [=] {
                             Bytes b = bytes_of("MZ a program stub");
                             const Bytes a = archive_of({member(1, "a.txt"), member(1, "b.txt")});
                             b.insert(b.end(), a.begin(), a.end());
                             b[17 + at] ^= 0x20;
                             return b;
                         },
                         "damaged header at offset 17 (method id or level)"});
    }
    cases.push_back({"method id of the second header damaged",
                     [] {
                         Bytes b = archive_of({member(2, "a.txt"), member(2, "b.txt")});
                         // Replaces the dash that opens the second header's method id, two bytes
                         // after the end of the first member.
                         b[build_archive({member(2, "a.txt")}, false).bytes.size() + 2] = '=';
                         return b;
                     },
                     "damaged header at offset", false});
    for (std::uint8_t os_id : {std::uint8_t{0x20}, std::uint8_t{'M'}}) {
        cases.push_back({"-lh7- data that does not decode",
                         [=] {
                             // 300 random bytes pass for compressed data that should unpack to
                             // 1000. Which error comes first depends on the bytes, so only the
                             // part with the member's name is expected.
                             MemberPlan m = member(1, "x.bin", sample_data(300, 3));
                             m.method = "-lh7-";
                             m.original_size = 1000;
                             m.os_id = os_id;
                             return archive_of({m});
                         },
                         "in \"x.bin\"", false});
    }
    // `stub`, then two members without an end marker, then `tail`.
    auto ending_in = [](const char* stub, const char* tail) {
        Bytes b = bytes_of(stub);
        const Bytes members = build_archive({member(1), member(1)}, false).bytes;
        const Bytes t = bytes_of(tail);
        b.insert(b.end(), members.begin(), members.end());
        b.insert(b.end(), t.begin(), t.end());
        return b;
    };
    // With nothing before or after the members, the length is the offset at which a tail begins.
    const std::size_t end = ending_in("", "").size();
    // Padding counts only if it runs to the end of the file: the second tail has four padding
    // bytes and then an "x", and the error is reported at the tail's start, not at the "x".
    for (const char* tail : {"PADDING", "\x1A\x1A\x1A\x1Ax", "\xFF"}) {
        cases.push_back({"other bytes than padding after the last member, no end marker",
                         [=] { return ending_in("", tail); }, damaged_at(end) + " (no method id)"});
        // The offset grows by the 17 bytes of the stub.
        cases.push_back({"the same behind a program stub",
                         [=] { return ending_in("MZ a program stub", tail); },
                         damaged_at(17 + end) + " (no method id)"});
    }
    cases.push_back({"a text file",
                     [] { return bytes_of("This is not an archive.\nJust text.\n"); },
                     "not an LHA archive"});
    // Bytes that happened to look like a header would change the verdict, so the seed is part of
    // the case.
    cases.push_back({"random bytes", [] { return sample_data(3000, 7); }, "not an LHA archive"});
    cases.push_back({"a program without an archive",
                     [] {
                         Bytes b = bytes_of("MZ");
                         const Bytes code = sample_data(3000, 9);
                         b.insert(b.end(), code.begin(), code.end());
                         return b;
                     },
                     "not an LHA archive"});
    // The zero ends a list of members, but with no member before it nothing marks the file as an
    // archive.
    cases.push_back({"only an end marker", [] { return Bytes{0}; }, "not an LHA archive"});
    return cases;
}

TEST(Damage, DamagedFieldsGiveTheirReason) {
    for (const auto& c : damage_cases()) {
        const Verdict v = check_buffer(c.make());
        // A case wrongly found sound ends the test here, while a wrong reason below is noted and
        // the next case still runs.
        ASSERT_FALSE(v.sound()) << c.what;
        if (c.exact) {
            EXPECT_EQ(v.reason, c.reason) << c.what;
        } else {
            EXPECT_TRUE(contains(v.reason, c.reason)) << c.what << ": " << v.reason;
        }
    }
}

// A level-2 header of 256 bytes starts with a zero byte, which is not an end marker.
TEST(Damage, LevelTwoHeaderOf256BytesIsRead) {
    MemberPlan m = member(2, "x.txt");
    // The length of the header before the comment is added: everything but the data, as no end
    // marker is written.
    const std::size_t plain = build_archive({m}, false).bytes.size() - m.data.size();
    // The comment's header adds 3 bytes of its own, a type and a 2-byte size. If the plain header
    // had 50 bytes, 203 letters would follow: 50 + 3 + 203 = 256, stored low byte first as 00 01.
    m.extra = {{0x3F, Bytes(256 - plain - 3, 'c')}};
    // The long header comes second, because the place after a member is where an end marker could
    // stand.
    Archive a = build_archive({member(2), m});
    ASSERT_EQ(a.bytes[a.headers[1].offset], 0);
    EXPECT_TRUE(check_buffer(a.bytes).sound());
    // A checker that stopped at the zero byte would have called the archive sound above as well.
    // An error in the second member's data can be reported only if that member is really read.
    a.bytes[a.data[1].offset] ^= 1;
    EXPECT_EQ(check_buffer(a.bytes).reason, "CRC mismatch in \"x.txt\"");
}

}  // namespace
}  // namespace kestrow::lha
