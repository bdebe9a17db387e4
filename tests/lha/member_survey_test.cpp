// The survey of an archive's members: the check's verdict for every archive
// and every damaged copy the damage tests make, a record per member, and the
// decoded bytes of the members it calls sound.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lha/check.h"
#include "lha/member_survey.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/corpus_manifest.h"
#include "tests/lha/damage_forms.h"
#include "tests/lha/temp_file.h"

namespace kestrow::lha {
namespace {

using namespace testing;
using State = MemberRecord::State;

// Keeps what the survey hands over, member by member, and checks the order
// of the calls.
class CollectingSink final : public MemberDataSink {
public:
    struct Received {
        MemberRecord begun;
        std::optional<MemberRecord> ended;
        Bytes bytes;
    };

    explicit CollectingSink(bool wanted = true) : wanted_(wanted) {}

    bool begin(const MemberRecord& member) override {
        EXPECT_FALSE(open_) << "begin inside " << received.back().begun.name;
        open_ = true;
        received.push_back({member, std::nullopt, {}});
        return wanted_;
    }

    void write(std::span<const std::uint8_t> bytes) override {
        EXPECT_TRUE(open_ && wanted_) << "bytes outside a wanted member";
        if (!received.empty())
            received.back().bytes.insert(received.back().bytes.end(), bytes.begin(), bytes.end());
    }

    void end(const MemberRecord& member) override {
        EXPECT_TRUE(open_) << "end without begin for " << member.name;
        open_ = false;
        if (!received.empty()) received.back().ended = member;
    }

    std::vector<Received> received;

private:
    bool wanted_;
    bool open_ = false;
};

// The decoded bytes of every member of a sound archive, by header offset.
using Reference = std::map<std::uint64_t, Bytes>;

bool has_data(const MemberRecord& m) {
    return m.state != State::unreachable && !m.folder && m.link_target.empty();
}

// Surveys `copy` and holds it to the check's verdict and to what the sound
// archive's own survey gave: every member called sound is a member of the
// original with the same bytes, and the sink saw each member with data once.
Survey expect_consistent(const Bytes& copy, const Reference& reference, const std::string& what) {
    CollectingSink sink;
    Survey survey = survey_buffer(copy, &sink);
    const Verdict check = check_buffer(copy);
    EXPECT_EQ(survey.verdict.kind, check.kind) << what;
    EXPECT_EQ(survey.verdict.reason, check.reason) << what;
    std::size_t next = 0;
    for (const MemberRecord& m : survey.members) {
        if (m.state == State::sound) {
            EXPECT_TRUE(m.reason.empty()) << what << ": " << m.name;
            const auto original = reference.find(m.offset);
            if (original == reference.end()) {
                ADD_FAILURE() << what << ": " << m.name << " at " << m.offset
                              << " called sound, but no member starts there";
                continue;
            }
            if (has_data(m)) {
                EXPECT_EQ(m.original_size, original->second.size()) << what << ": " << m.name;
            }
        } else {
            EXPECT_FALSE(m.reason.empty()) << what << ": member at " << m.offset;
        }
        if (!has_data(m)) continue;
        if (next >= sink.received.size()) {
            ADD_FAILURE() << what << ": no bytes handed over for " << m.name;
            continue;
        }
        const CollectingSink::Received& got = sink.received[next++];
        EXPECT_EQ(got.begun.offset, m.offset) << what;
        if (!got.ended) {
            ADD_FAILURE() << what << ": no end for " << m.name;
            continue;
        }
        EXPECT_EQ(got.ended->state, m.state) << what << ": " << m.name;
        const auto original = reference.find(m.offset);
        if (m.state == State::sound && original != reference.end()) {
            EXPECT_TRUE(got.bytes == original->second) << what << ": bytes of " << m.name;
        }
    }
    EXPECT_EQ(next, sink.received.size()) << what << ": bytes handed over for no member";
    return survey;
}

// The sound archive's survey: every member sound, its bytes as reference.
Reference reference_of(const Bytes& archive, const std::string& what) {
    CollectingSink sink;
    const Survey survey = survey_buffer(archive, &sink);
    EXPECT_TRUE(survey.verdict.sound()) << what << ": " << survey.verdict.reason;
    Reference reference;
    std::size_t next = 0;
    for (const MemberRecord& m : survey.members) {
        EXPECT_EQ(m.state, State::sound) << what << ": " << m.name << ": " << m.reason;
        if (!has_data(m)) {
            reference[m.offset];
            continue;
        }
        const Bytes& bytes = sink.received.at(next++).bytes;
        EXPECT_EQ(bytes.size(), m.original_size) << what << ": " << m.name;
        reference[m.offset] = bytes;
    }
    return reference;
}

bool corpus_present() {
    return std::filesystem::exists(KESTROW_CORPUS_DIR "/MANIFEST.tsv");
}

#define SKIP_WITHOUT_CORPUS()                                           \
    if (!corpus_present())                                              \
    GTEST_SKIP() << "reference corpus not found at " KESTROW_CORPUS_DIR \
                    " (set "                                            \
                    "KESTROW_CORPUS_DIR)"

// Every corpus file, sound or not, read from its file and from memory.
TEST(MemberSurvey, CorpusFilesGetTheCheckVerdict) {
    SKIP_WITHOUT_CORPUS();
    const std::filesystem::path corpus = KESTROW_CORPUS_DIR;
    int files = 0;
    for (const ManifestRow& row : read_manifest(corpus)) {
        const std::string path = (corpus / row.file).string();
        const Verdict check = check_file(path.c_str());
        const Survey survey = survey_file(path.c_str(), nullptr);
        EXPECT_EQ(survey.verdict.kind, check.kind) << row.file;
        EXPECT_EQ(survey.verdict.reason, check.reason) << row.file;
        const Bytes bytes = read_file(path);
        if (check.sound()) {
            reference_of(bytes, row.file);
            EXPECT_FALSE(survey.members.empty()) << row.file;
        } else {
            expect_consistent(bytes, {}, row.file);
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

// Every damaged copy of the damage tests over the fixtures (every cut, every
// flipped header byte, every flipped data byte), plain and behind a stub.
TEST(MemberSurvey, DamagedFixtureCopiesGetTheCheckVerdict) {
    int copies = 0;
    for (const DamageFixture& f : damage_fixtures_and_stubbed()) {
        const Bytes& whole = f.archive.bytes;
        const Reference reference = reference_of(whole, f.name);
        for (std::size_t cut = 1; cut < whole.size(); ++cut, ++copies)
            expect_consistent(
                Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)), reference,
                f.name + " cut at " + std::to_string(cut));
        std::vector<Range> hit = f.archive.headers;
        hit.insert(hit.end(), f.archive.data.begin(), f.archive.data.end());
        for (const Range r : hit) {
            for (std::size_t at = r.offset; at < r.offset + r.size; ++at, ++copies) {
                Bytes copy = whole;
                copy[at] ^= 0xFF;
                expect_consistent(copy, reference,
                                  f.name + " byte " + std::to_string(at) + " flipped");
            }
        }
    }
    EXPECT_GT(copies, 1000);
}

// The corpus's sound plain archives with a later header hit as a bad sector
// or a stray write leaves it, or zeroed at its start.
TEST(MemberSurvey, CorpusHeaderHitsGetTheCheckVerdict) {
    SKIP_WITHOUT_CORPUS();
    const std::filesystem::path corpus = KESTROW_CORPUS_DIR;
    std::vector<HeaderHit> hits = header_hits();
    for (HeaderHit& hit : zeroed_header_starts())
        hits.push_back(std::move(hit));
    int copies = 0;
    for (const ManifestRow& row : read_manifest(corpus)) {
        if (row.expect != "OK") continue;
        const Bytes bytes = read_file((corpus / row.file).string());
        const bool plain =
            bytes.size() > 7 && bytes[2] == '-' && bytes[6] == '-' && bytes[3] != 'p';
        if (!plain || !check_buffer(bytes).sound()) continue;
        const Archive layout = describe(bytes);
        const Reference reference = reference_of(bytes, row.file);
        for (std::size_t i = 1; i < layout.headers.size(); ++i) {
            for (const HeaderHit& hit : hits) {
                Bytes copy = bytes;
                hit.apply(copy, layout.headers[i].offset);
                expect_consistent(copy, reference,
                                  row.file + " header " + std::to_string(i + 1) + " " + hit.what);
                ++copies;
            }
        }
    }
    EXPECT_GT(copies, 0);
}

// Archives of two and three members to damage: the fixtures, three stored
// members at every level, and the corpus's sound plain archives.
std::vector<DamageFixture> archives_to_damage() {
    std::vector<DamageFixture> list = damage_fixtures();
    for (unsigned level = 0; level <= 3; ++level) {
        std::vector<MemberPlan> members(3);
        for (unsigned i = 0; i < members.size(); ++i) {
            members[i].level = level;
            members[i].name = "member" + std::to_string(i + 1) + ".bin";
            members[i].data = sample_data(300 + 100 * i, i + 1);
        }
        list.push_back(
            {"three stored at level " + std::to_string(level), build_archive(members), false});
    }
    if (!corpus_present()) return list;
    const std::filesystem::path corpus = KESTROW_CORPUS_DIR;
    for (const ManifestRow& row : read_manifest(corpus)) {
        if (row.expect != "OK") continue;
        const Bytes bytes = read_file((corpus / row.file).string());
        const bool plain =
            bytes.size() > 7 && bytes[2] == '-' && bytes[6] == '-' && bytes[3] != 'p';
        if (plain && check_buffer(bytes).sound()) list.push_back({row.file, describe(bytes), true});
    }
    return list;
}

// The members of `survey` at the header offsets in `reference` that are sound.
std::size_t sound_members(const Survey& survey, const Reference& reference) {
    std::size_t sound = 0;
    for (const MemberRecord& m : survey.members)
        sound += m.state == State::sound && reference.contains(m.offset);
    return sound;
}

const MemberRecord* record_at(const Survey& survey, std::uint64_t offset) {
    for (const MemberRecord& m : survey.members)
        if (m.offset == offset) return &m;
    return nullptr;
}

// One member's data hit: that member is damaged, every other one sound with
// its own bytes (expect_consistent compares them).
TEST(MemberSurvey, DataHitLosesOnlyThatMember) {
    int copies = 0;
    for (const DamageFixture& f : archives_to_damage()) {
        const Reference reference = reference_of(f.archive.bytes, f.name);
        for (std::size_t k = 0; k < f.archive.data.size(); ++k) {
            const Range data = f.archive.data[k];
            if (data.size < 4) continue;
            Bytes copy = f.archive.bytes;
            copy[data.offset + data.size / 2] ^= 0xFF;
            // A changed copy position in repeated data can decode the same bytes.
            if (check_buffer(copy).sound()) continue;
            const std::string what = f.name + " member " + std::to_string(k + 1) + " data hit";
            const Survey survey = expect_consistent(copy, reference, what);
            const MemberRecord* hit = record_at(survey, f.archive.headers[k].offset);
            ASSERT_NE(hit, nullptr) << what;
            EXPECT_EQ(hit->state, State::damaged) << what;
            EXPECT_EQ(survey.verdict.reason, hit->reason) << what;
            EXPECT_EQ(sound_members(survey, reference), reference.size() - 1) << what;
            ++copies;
        }
    }
    EXPECT_GT(copies, 20);
}

// A header after the first hit (as the damage tests hit it): one unreachable
// stretch from it, and every member behind it found and sound.
TEST(MemberSurvey, MembersBehindAHitHeaderAreFound) {
    std::vector<HeaderHit> hits = header_hits();
    for (HeaderHit& hit : zeroed_header_starts())
        hits.push_back(std::move(hit));
    int copies = 0;
    for (const DamageFixture& f : archives_to_damage()) {
        const Reference reference = reference_of(f.archive.bytes, f.name);
        for (std::size_t k = 1; k < f.archive.headers.size(); ++k) {
            const std::size_t at = f.archive.headers[k].offset;
            for (const HeaderHit& hit : hits) {
                Bytes copy = f.archive.bytes;
                hit.apply(copy, at);
                const std::string what =
                    f.name + " header " + std::to_string(k + 1) + " " + hit.what;
                const Survey survey = expect_consistent(copy, reference, what);
                const MemberRecord* stretch = record_at(survey, at);
                ASSERT_NE(stretch, nullptr) << what;
                EXPECT_EQ(stretch->state, State::unreachable) << what;
                EXPECT_TRUE(stretch->name.empty()) << what;
                EXPECT_EQ(stretch->reason, survey.verdict.reason) << what;
                EXPECT_EQ(sound_members(survey, reference), reference.size() - 1) << what;
                ++copies;
            }
        }
    }
    EXPECT_GT(copies, 20);
}

// A cut inside a member's data: the members before it sound, that one
// damaged, nothing behind it.
TEST(MemberSurvey, CutArchiveKeepsTheMembersBeforeTheCut) {
    int copies = 0;
    for (const DamageFixture& f : archives_to_damage()) {
        const Reference reference = reference_of(f.archive.bytes, f.name);
        for (std::size_t k = 0; k < f.archive.data.size(); ++k) {
            const Range data = f.archive.data[k];
            if (data.size < 2) continue;
            const Bytes copy(
                f.archive.bytes.begin(),
                f.archive.bytes.begin() + static_cast<std::ptrdiff_t>(data.offset + data.size / 2));
            const std::string what = f.name + " cut in member " + std::to_string(k + 1);
            const Survey survey = expect_consistent(copy, reference, what);
            ASSERT_EQ(survey.members.size(), k + 1) << what;
            EXPECT_EQ(survey.members.back().state, State::damaged) << what;
            EXPECT_TRUE(survey.members.back().reason.starts_with("data ends early")) << what;
            EXPECT_EQ(sound_members(survey, reference), k) << what;
            ++copies;
        }
    }
    EXPECT_GT(copies, 20);
}

// A stored member whose CRC fails: damaged, and its end() says so, after
// every byte was handed over (to be thrown away by the sink).
TEST(MemberSurvey, CrcMismatchIsToldToTheSink) {
    for (const DamageFixture& f : archives_to_damage()) {
        if (f.compressed) continue;
        Bytes copy = f.archive.bytes;
        copy[f.archive.data[0].offset] ^= 0x01;
        CollectingSink sink;
        const Survey survey = survey_buffer(copy, &sink);
        ASSERT_FALSE(survey.members.empty()) << f.name;
        EXPECT_TRUE(survey.members[0].reason.starts_with("CRC mismatch in")) << f.name;
        ASSERT_FALSE(sink.received.empty()) << f.name;
        ASSERT_TRUE(sink.received[0].ended.has_value()) << f.name;
        EXPECT_EQ(sink.received[0].ended->state, State::damaged) << f.name;
        EXPECT_EQ(sink.received[0].ended->reason, survey.members[0].reason) << f.name;
        EXPECT_EQ(sink.received[0].bytes.size(), f.archive.data[0].size) << f.name;
    }
}

// The time a header gives, as seconds since 1970 (UTC).
std::optional<std::int64_t> time_of_member(unsigned level, std::uint32_t stamp) {
    MemberPlan m;
    m.level = level;
    m.data = bytes_of("timed\n");
    Archive a = build_archive({m});
    for (int i = 0; i < 4; ++i)
        a.bytes[a.headers[0].offset + 15 + i] = static_cast<std::uint8_t>(stamp >> (8 * i));
    reseal(a.bytes, a.headers[0]);
    const Survey survey = survey_buffer(a.bytes, nullptr);
    EXPECT_TRUE(survey.verdict.sound()) << survey.verdict.reason;
    EXPECT_EQ(survey.members.size(), 1u);
    return survey.members.empty() ? std::nullopt : survey.members[0].mtime;
}

constexpr std::uint32_t dos_stamp(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 |
                                      minute << 5 | second / 2);
}

// An MS-DOS time is the writer's local time, read as this machine's: the
// time found shows the same date and time here, whatever the zone.
TEST(MemberSurvey, MsDosTimeIsLocal) {
    struct Case {
        int year, month, day, hour, minute, second;
    };
    for (const Case c : {Case{1980, 1, 1, 0, 0, 0}, Case{2001, 2, 3, 4, 5, 6},
                         Case{2024, 2, 29, 23, 59, 58}, Case{2107, 12, 31, 12, 30, 30}}) {
        for (unsigned level : {0u, 1u}) {
            const auto t = time_of_member(
                level, dos_stamp(c.year, c.month, c.day, c.hour, c.minute, c.second));
            ASSERT_TRUE(t.has_value()) << c.year << "-" << c.month << "-" << c.day;
            const std::time_t seconds = static_cast<std::time_t>(*t);
            const std::tm* local = std::localtime(&seconds);
            ASSERT_NE(local, nullptr);
            EXPECT_EQ(local->tm_year + 1900, c.year);
            EXPECT_EQ(local->tm_mon + 1, c.month);
            EXPECT_EQ(local->tm_mday, c.day);
            EXPECT_EQ(local->tm_hour, c.hour);
            EXPECT_EQ(local->tm_min, c.minute);
            EXPECT_EQ(local->tm_sec, c.second);
        }
    }
}

TEST(MemberSurvey, ImpossibleMsDosTimeGivesNone) {
    for (const std::uint32_t stamp :
         {0u, dos_stamp(2001, 13, 1, 0, 0, 0), dos_stamp(2001, 2, 29, 0, 0, 0),
          dos_stamp(2001, 4, 31, 0, 0, 0), dos_stamp(2001, 1, 0, 0, 0, 0),
          dos_stamp(2001, 1, 1, 24, 0, 0), dos_stamp(2001, 1, 1, 0, 60, 0),
          dos_stamp(2001, 1, 1, 0, 0, 0) | 30u}) {
        EXPECT_FALSE(time_of_member(0, stamp).has_value()) << std::hex << stamp;
    }
}

TEST(MemberSurvey, UnixTimeOfLevelsTwoAndThree) {
    for (unsigned level : {2u, 3u}) {
        EXPECT_EQ(time_of_member(level, 0x6593D865u), std::int64_t{0x6593D865});
        EXPECT_EQ(time_of_member(level, 0xFFFFFFFFu), std::int64_t{0xFFFFFFFF});
    }
}

// What the headers say of each member: name, level, system, size, and the
// folder and link entries, which have no data for the sink.
TEST(MemberSurvey, RecordsWhatTheHeadersSay) {
    MemberPlan file, folder, link;
    file.level = 2;
    file.name = "a.txt";
    file.folder = "docs\xFF";
    file.data = bytes_of("text of a\n");
    folder.level = 1;
    folder.method = "-lhd-";
    folder.name = "";
    folder.folder = "empty\xFF";
    link.level = 0;
    link.method = "-lhd-";
    link.name = "latest|docs/a.txt";
    const Archive a = build_archive({file, folder, link});
    CollectingSink sink;
    const Survey survey = survey_buffer(a.bytes, &sink);
    ASSERT_TRUE(survey.verdict.sound()) << survey.verdict.reason;
    ASSERT_EQ(survey.members.size(), 3u);
    const MemberRecord& f = survey.members[0];
    EXPECT_EQ(f.name, "docs/a.txt");
    EXPECT_EQ(f.level, 2u);
    EXPECT_EQ(f.os_id, 'U');
    EXPECT_EQ(f.offset, a.headers[0].offset);
    EXPECT_EQ(f.original_size, 10u);
    EXPECT_FALSE(f.folder);
    EXPECT_EQ(survey.members[1].name, "empty/");
    EXPECT_TRUE(survey.members[1].folder);
    EXPECT_EQ(survey.members[1].state, State::sound);
    EXPECT_EQ(survey.members[2].name, "latest");
    EXPECT_EQ(survey.members[2].link_target, "docs/a.txt");
    EXPECT_FALSE(survey.members[2].folder);
    EXPECT_EQ(survey.members[2].os_id, 0u);
    ASSERT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.received[0].bytes, bytes_of("text of a\n"));
}

// A member whose bytes are not wanted is checked all the same.
TEST(MemberSurvey, UnwantedBytesAreStillChecked) {
    MemberPlan good, bad;
    good.name = "good.txt";
    good.data = bytes_of("good\n");
    bad.name = "bad.txt";
    bad.data = bytes_of("bad\n");
    bad.crc = 0x1234;
    CollectingSink sink(false);
    const Survey survey = survey_buffer(build_archive({bad, good}).bytes, &sink);
    EXPECT_EQ(survey.verdict.reason, "CRC mismatch in \"bad.txt\"");
    ASSERT_EQ(survey.members.size(), 2u);
    EXPECT_EQ(survey.members[0].state, State::damaged);
    EXPECT_EQ(survey.members[0].reason, "CRC mismatch in \"bad.txt\"");
    EXPECT_EQ(survey.members[1].state, State::sound);
    ASSERT_EQ(sink.received.size(), 2u);
    for (const auto& got : sink.received)
        EXPECT_TRUE(got.bytes.empty());
}

TEST(MemberSurvey, FileThatCannotBeOpenedIsUnopened) {
    const Survey missing = survey_file("no such archive.lzh", nullptr);
    EXPECT_EQ(missing.verdict.kind, check_file("no such archive.lzh").kind);
    EXPECT_EQ(missing.verdict.kind, Verdict::Kind::unopened);
    EXPECT_TRUE(missing.members.empty());
    const TempFile empty(Bytes{}, "empty.lzh");
    EXPECT_EQ(survey_file(empty.path().c_str(), nullptr).verdict.reason, "empty file");
}

}  // namespace
}  // namespace kestrow::lha
