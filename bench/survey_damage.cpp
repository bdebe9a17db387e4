// How much of a damaged archive the member survey still finds sound: the
// reference corpus's sound plain archives, each damaged the ways the damage
// tests damage them (one member's data hit, a header after the first hit or
// zeroed at its start, a cut inside a member's data), one copy per member and
// form. Prints per form the members sound before the damage and those the
// survey of the copy finds sound at the same place; the second count can
// reach the first less the member hit (a cut loses every member from it on).
//
// Usage: survey_damage CORPUS
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lha/check.h"
#include "lha/member_survey.h"
#include "tests/lha/archive_builder.h"
#include "tests/lha/corpus_manifest.h"
#include "tests/lha/damage_forms.h"

namespace {

using namespace kestrow::lha;
using namespace kestrow::lha::testing;

struct Tally {
    int copies = 0;
    std::size_t before = 0;  // members sound before the damage
    std::size_t after = 0;   // of them, found sound after it
    std::size_t hit = 0;     // members the damage itself took (the hit one, or all from a cut on)
};

// The header offsets of the members `archive`'s survey calls sound.
std::set<std::uint64_t> sound_offsets(const Bytes& archive) {
    std::set<std::uint64_t> offsets;
    for (const MemberRecord& m : survey_buffer(archive, nullptr).members)
        if (m.state == MemberRecord::State::sound) offsets.insert(m.offset);
    return offsets;
}

void count(Tally& tally, const std::set<std::uint64_t>& before, const Bytes& copy,
           std::size_t taken) {
    const std::set<std::uint64_t> after = sound_offsets(copy);
    ++tally.copies;
    tally.before += before.size();
    tally.hit += taken;
    for (std::uint64_t offset : after)
        tally.after += before.contains(offset);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: survey_damage CORPUS\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    const std::vector<ManifestRow> rows = read_manifest(corpus);
    if (rows.empty()) {
        std::fprintf(stderr, "survey_damage: no manifest in %s\n", corpus.string().c_str());
        return 1;
    }
    std::vector<HeaderHit> header_forms = header_hits();
    for (HeaderHit& hit : zeroed_header_starts())
        header_forms.push_back(std::move(hit));
    std::map<std::string, Tally> tallies;
    int archives = 0;
    for (const ManifestRow& row : rows) {
        if (row.expect != "OK") continue;
        const Bytes bytes = read_file((corpus / row.file).string());
        const bool plain =
            bytes.size() > 7 && bytes[2] == '-' && bytes[6] == '-' && bytes[3] != 'p';
        if (!plain || !check_buffer(bytes).sound()) continue;
        ++archives;
        const Archive a = describe(bytes);
        const std::set<std::uint64_t> before = sound_offsets(bytes);
        const std::size_t n = a.headers.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Range data = a.data[k];
            if (data.size >= 4) {
                Bytes copy = bytes;
                copy[data.offset + data.size / 2] ^= 0xFF;
                count(tallies["one member's data hit"], before, copy, 1);
                const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                   data.offset + data.size / 2));
                count(tallies["cut inside a member's data"], before, cut, n - k);
            }
            if (k == 0) continue;
            for (const HeaderHit& hit : header_forms) {
                Bytes copy = bytes;
                hit.apply(copy, a.headers[k].offset);
                count(tallies["header after the first: " + hit.what], before, copy, 1);
            }
        }
    }
    std::printf("%d sound plain archives of %s\n\n", archives, corpus.string().c_str());
    std::printf(
        "| damage | copies | members sound before | taken by the damage | found sound after |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const auto& [form, t] : tallies)
        std::printf("| %s | %d | %zu | %zu | %zu |\n", form.c_str(), t.copies, t.before, t.hit,
                    t.after);
    return 0;
}
