// kestrow-check --salvage end to end on damaged copies of real archives: the
// members the damage spared are kept byte for byte, the hit one leaves
// nothing, and the check's own output stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/console/console_run.h"
#include "engine/lha_archive_check.h"
#include "i18n/text.h"
#include "salvage/archive_salvage.h"
#include "tests/engine/temp_tree.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/corpus_manifest.h"
#include "tests/lha/damage_forms.h"

namespace kestrow::console {
namespace {

namespace fs = std::filesystem;
using engine::testing::content_of;
using engine::testing::native_path;
using engine::testing::TempTree;
using lha::testing::Bytes;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& args) {
    engine::LhaArchiveCheck archive_check;
    std::ostringstream out, err;
    Outcome result;
    result.status = run_console(args, archive_check, out, err, {}, 1);
    result.out = out.str();
    result.err = err.str();
    return result;
}

void write_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream file(native_path(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The files below `folder`, relative to it, '/' between names.
std::vector<std::string> files_below(const std::string& folder) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(native_path(folder))) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().lexically_relative(native_path(folder)).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Where a damage hits: a member's header or its data (members from 1).
struct DamageCase {
    std::string fixture;
    std::size_t member;
    bool header;
    std::vector<std::string> kept;
};

class ConsoleSalvage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ConsoleSalvage, KeepsWhatTheDamageSpared) {
    const DamageCase& c = GetParam();
    TempTree tree;
    tree.folder("intact");
    tree.folder("reference");
    tree.folder("salvage");
    const Bytes original = lha::testing::read_file(KESTROW_FIXTURE_DIR "/" + c.fixture);
    ASSERT_FALSE(original.empty()) << c.fixture;
    // The members as they are before the damage: the intact archive salvaged,
    // every member sound.
    const std::string intact = tree.path("intact/" + c.fixture);
    write_bytes(intact, original);
    const salvage::ArchiveSalvage reference =
        salvage::salvage_archive(intact, tree.path("reference"), {});
    ASSERT_EQ(reference.count(salvage::MemberOutcome::Kind::kept), 2u);

    const lha::testing::Archive layout = lha::testing::describe(original);
    const lha::testing::Range hit =
        c.header ? layout.headers.at(c.member - 1) : layout.data.at(c.member - 1);
    Bytes damaged = original;
    // A header's name byte, or a byte in the middle of the data.
    damaged.at(hit.offset + (c.header ? 22 : hit.size / 2)) ^= 0x5A;
    const std::string archive = tree.path("damaged.lzh");
    write_bytes(archive, damaged);

    const Outcome without = run({archive});
    const Outcome with = run({"--salvage", tree.path("salvage"), archive});
    EXPECT_EQ(with.status, 1);
    EXPECT_EQ(with.out, without.out);
    EXPECT_NE(with.out.find(": NG ("), std::string::npos) << with.out;
    EXPECT_NE(with.err.find("salvaged " + archive + ": " + std::to_string(c.kept.size()) + " of "),
              std::string::npos)
        << with.err;

    EXPECT_EQ(files_below(tree.path("salvage/damaged.lzh")), c.kept);
    for (const std::string& name : c.kept) {
        const std::string kept = content_of(tree.path("salvage/damaged.lzh/" + name));
        EXPECT_FALSE(kept.empty()) << name;
        EXPECT_EQ(kept, content_of(reference.folder + "/" + name)) << name;
    }
    const std::string report = content_of(tree.path("salvage/damaged.lzh.salvage.txt"));
    EXPECT_NE(report.find("lost"), std::string::npos) << report;
    for (const std::string& name : c.kept) {
        EXPECT_NE(report.find("kept     \"" + name + "\" as " + name), std::string::npos) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ConsoleSalvage,
                         ::testing::Values(DamageCase{"lh5_level1.lzh", 1, false, {"binary.dat"}},
                                           DamageCase{"lh5_level1.lzh", 2, false, {"text.txt"}},
                                           DamageCase{"lh7_level2.lzh", 1, false, {"binary.dat"}},
                                           DamageCase{"lh6_level0.lzh", 2, false, {"text.txt"}}));

// The corpus's sound archives of three members or more with a header hit that
// has members behind it, once as a stray write leaves it and once zeroed at
// its start (which reads like the archive's end): the search finds the
// members behind it, and they are kept byte for byte with the ones before,
// as the salvage of the sound archive writes them; nothing of the hit one.
TEST(ConsoleSalvageCorpus, MembersBehindAHitHeaderAreKept) {
    if (!fs::exists(KESTROW_CORPUS_DIR "/MANIFEST.tsv"))
        GTEST_SKIP() << "reference corpus not found at " KESTROW_CORPUS_DIR
                        " (set KESTROW_CORPUS_DIR)";
    std::vector<lha::testing::HeaderHit> hits = {lha::testing::header_hits().back(),
                                                 lha::testing::zeroed_header_starts().back()};
    int copies = 0;
    std::size_t behind = 0;
    for (const lha::testing::CorpusArchive& a :
         lha::testing::sound_plain_archives(KESTROW_CORPUS_DIR)) {
        const std::size_t members = a.layout.headers.size();
        if (members < 3) continue;
        TempTree tree;
        tree.folder("intact");
        tree.folder("reference");
        const std::string intact = tree.path("intact/a.lzh");
        write_bytes(intact, a.layout.bytes);
        const salvage::ArchiveSalvage reference =
            salvage::salvage_archive(intact, tree.path("reference"), {});
        ASSERT_EQ(reference.members.size(), members) << a.file;

        for (std::size_t hit_member = 1; hit_member + 1 < members; ++hit_member) {
            for (const lha::testing::HeaderHit& hit : hits) {
                const std::string what =
                    a.file + " header " + std::to_string(hit_member + 1) + " " + hit.what;
                SCOPED_TRACE(what);
                lha::testing::Bytes damaged = a.layout.bytes;
                hit.apply(damaged, a.layout.headers[hit_member].offset);
                const std::string name = "copy" + std::to_string(++copies) + ".lzh";
                write_bytes(tree.path(name), damaged);
                const std::string folder = "salvage" + std::to_string(copies);
                tree.folder(folder);

                const Outcome salvaged = run({"--salvage", tree.path(folder), tree.path(name)});
                EXPECT_EQ(salvaged.status, 1) << salvaged.out << salvaged.err;

                // Every file the sound archive gave but the hit member's, the same bytes.
                std::vector<std::string> expected;
                for (std::size_t i = 0; i < members; ++i) {
                    const salvage::MemberOutcome& m = reference.members[i];
                    if (i == hit_member || m.kind != salvage::MemberOutcome::Kind::kept) continue;
                    const std::string relative = native_path(m.written).generic_string();
                    expected.push_back(relative);
                    behind += i > hit_member;
                    EXPECT_EQ(content_of(tree.path(folder + "/" + name) + "/" + m.written),
                              content_of(reference.folder + "/" + m.written))
                        << relative;
                }
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(files_below(tree.path(folder + "/" + name)), expected);
                const std::string report =
                    content_of(tree.path(folder + "/" + name + ".salvage.txt"));
                EXPECT_NE(report.find("lost     (unreadable part)"), std::string::npos) << report;
            }
        }
    }
    std::cout << copies << " copies, " << behind << " members kept behind the hit header\n";
    EXPECT_GT(behind, 0u);
}

// A stop asked for during a salvage ends it before the next member: the
// members before it whole, nothing of the rest, a report that says so.
TEST(SalvageStop, EndsBeforeTheNextMember) {
    TempTree tree;
    tree.folder("salvage");
    const std::string archive = tree.path("a.lzh");
    write_bytes(archive, lha::testing::read_file(KESTROW_FIXTURE_DIR "/lh5_level1.lzh"));
    int asked = 0;
    const salvage::ArchiveSalvage stopped =
        salvage::salvage_archive(archive, tree.path("salvage"), {}, [&] { return ++asked > 1; });
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(stopped.stopped);
    ASSERT_EQ(stopped.members.size(), 1u);
    EXPECT_EQ(stopped.members[0].kind, salvage::MemberOutcome::Kind::kept);
    EXPECT_EQ(files_below(tree.path("salvage/a.lzh")), std::vector<std::string>{"text.txt"});
    EXPECT_EQ(content_of(tree.path("salvage/a.lzh/text.txt")).size(), 2546u);
    const std::string report = content_of(tree.path("salvage/a.lzh.salvage.txt"));
    EXPECT_NE(report.find("kept     \"text.txt\""), std::string::npos) << report;
    EXPECT_NE(report.find("stopped  before the next member"), std::string::npos) << report;
    EXPECT_EQ(report.find("binary.dat"), std::string::npos) << report;
}

TEST(ConsoleSalvageLimits, AMemberOverTheCapIsSkippedAndNothingIsOverwritten) {
    TempTree tree;
    tree.folder("salvage");
    Bytes damaged = lha::testing::read_file(KESTROW_FIXTURE_DIR "/lh5_level1.lzh");
    const lha::testing::Archive layout = lha::testing::describe(damaged);
    damaged.at(layout.data.at(0).offset + 1) ^= 0x5A;  // text.txt (2546 bytes) hit
    const std::string archive = tree.path("a.lzh");
    write_bytes(archive, damaged);

    // binary.dat has 768 bytes.
    const Outcome capped =
        run({"--salvage-limit", "767", "--salvage", tree.path("salvage"), archive});
    EXPECT_EQ(capped.status, 1);
    EXPECT_TRUE(files_below(tree.path("salvage/a.lzh")).empty());
    const std::string report = content_of(tree.path("salvage/a.lzh.salvage.txt"));
    EXPECT_NE(report.find("skipped  \"binary.dat\": its 768 bytes pass the limit of 767 bytes"),
              std::string::npos)
        << report;

    const Outcome again =
        run({"--salvage-limit", "1K", "--salvage", tree.path("salvage"), archive});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(files_below(tree.path("salvage/a (2).lzh")), std::vector<std::string>{"binary.dat"});
    EXPECT_EQ(content_of(tree.path("salvage/a.lzh.salvage.txt")), report);
}

TEST(ConsoleSalvageLimits, AMissingFolderIsFoundBeforeTheCheck) {
    TempTree tree;
    tree.file("a.lzh", "not an archive");
    const Outcome missing = run({"--salvage", tree.path("missing"), tree.path("a.lzh")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("missing"), std::string::npos) << missing.err;
}

// The lines on stderr in the user's language, English as before.
TEST(ConsoleSalvageLanguage, LinesAreInTheLanguageInUse) {
    struct Case {
        const char* language;
        const char* skipped;  // one member hit, the other over the cap
        const char* missing;  // the line for a salvage folder that is not there
    };
    const Case cases[] = {
        {"", ": 0 of 2 members kept in ", "': no such folder"},
        {"ja", ": 2 個中 0 個のファイルを ", "': そのようなフォルダはありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_EQ(i18n::use_language(c.language), *c.language != '\0');
        TempTree tree;
        tree.folder("salvage");
        Bytes damaged = lha::testing::read_file(KESTROW_FIXTURE_DIR "/lh5_level1.lzh");
        damaged.at(lha::testing::describe(damaged).data.at(0).offset + 1) ^= 0x5A;
        const std::string archive = tree.path("a.lzh");
        write_bytes(archive, damaged);
        const Outcome capped =
            run({"--salvage-limit", "1", "--salvage", tree.path("salvage"), archive});
        const Outcome missing = run({"--salvage", tree.path("missing"), archive});
        i18n::use_language("");
        EXPECT_NE(capped.err.find(c.skipped), std::string::npos) << capped.err;
        EXPECT_NE(capped.err.find(*c.language ? " (1 個は飛ばしました)" : " (1 skipped)"),
                  std::string::npos)
            << capped.err;
        EXPECT_NE(missing.err.find(c.missing), std::string::npos) << missing.err;
    }
}

}  // namespace
}  // namespace kestrow::console
