// libFuzzer target: the salvage of arbitrary bytes taken as a damaged
// archive, written into a fresh folder of its own for every input and removed
// after it.
//
// Any crash, sanitizer report, leak, input slower than the time limit or use
// of memory above the RSS limit is a fault. So is anything written outside
// the folder given to the salvage, a link anywhere below it, or a file other
// than the report and the members it tells as kept. So is a kept file whose
// size and CRC are not the ones its header gives, a member kept that the
// survey did not call sound, a sound member neither kept nor skipped with a
// reason, or a missing report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "lha/byte_source.h"
#include "lha/crc16.h"
#include "lha/member_header.h"
#include "lha/member_survey.h"
#include "salvage/archive_salvage.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrow;

constexpr const char* kArchiveName = "archive.lzh";

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// Paths as the salvage takes and gives them: the bytes on POSIX, UTF-8 on Windows.
fs::path path_of(const std::string& text) {
#ifdef _WIN32
    return fs::path(std::u8string(text.begin(), text.end()));
#else
    return fs::path(text);
#endif
}

std::string text_of(const fs::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

// A folder of this process's own in the temporary folder, removed at exit;
// each input is salvaged in a new folder inside it.
const fs::path& process_folder() {
    static const fs::path folder = [] {
        std::random_device random;
        for (;;) {
            const fs::path candidate =
                fs::temp_directory_path() / ("kestrow-salvage-fuzz-" + std::to_string(random()));
            if (fs::create_directory(candidate)) return candidate;
        }
    }();
    static const bool removed_at_exit = std::atexit([] { fs::remove_all(process_folder()); }) == 0;
    (void)removed_at_exit;
    return folder;
}

// The names in `folder`, which must be exactly `expected`.
void expect_entries(const fs::path& folder, const std::set<fs::path>& expected) {
    std::set<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        found.insert(entry.path().filename());
    if (found != expected) {
        std::string names;
        for (const fs::path& name : found)
            names += " '" + text_of(name) + "'";
        fault("unexpected entries in '" + text_of(folder) + "':" + names);
    }
}

// Every file below `folder`: no link and nothing but folders and files.
std::set<fs::path> files_below(const fs::path& folder) {
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) fault("a link written: '" + text_of(entry.path()) + "'");
        if (fs::is_regular_file(status)) {
            files.insert(entry.path());
        } else if (!fs::is_directory(status)) {
            fault("neither a file nor a folder: '" + text_of(entry.path()) + "'");
        }
    }
    return files;
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) fault("the input could not be written to '" + text_of(path) + "'");
}

// The kept file of a member, held to the size and CRC its header gives.
void check_kept(std::span<const std::uint8_t> archive, const lha::MemberRecord& member,
                const fs::path& file) {
    lha::BufferSource src(archive);
    src.seek(member.offset);
    const lha::MemberHeader header = lha::read_member_header(src);
    const std::vector<std::uint8_t> bytes = read_bytes(file);
    if (bytes.size() != header.original_size ||
        lha::crc16_update(0, bytes.data(), bytes.size()) != header.crc) {
        fault("kept file '" + text_of(file) + "' with a wrong size or CRC");
    }
}

// Holds the salvage's outcomes to the survey's records of the same bytes,
// and returns the files it says it wrote.
std::set<fs::path> check_outcomes(std::span<const std::uint8_t> archive,
                                  const salvage::ArchiveSalvage& salvage) {
    using Kind = salvage::MemberOutcome::Kind;
    const lha::Survey survey = lha::survey_buffer(archive, nullptr);
    if (survey.members.size() != salvage.members.size())
        fault("an outcome count that is not the survey's member count");
    std::set<fs::path> kept;
    for (std::size_t i = 0; i < survey.members.size(); ++i) {
        const lha::MemberRecord& member = survey.members[i];
        const salvage::MemberOutcome& outcome = salvage.members[i];
        const bool sound = member.state == lha::MemberRecord::State::sound;
        const std::string at = " (member at offset " + std::to_string(member.offset) + ")";
        if (outcome.name != member.name) fault("an outcome under another name" + at);
        if (!sound && outcome.kind != Kind::lost) fault("a member not sound but not lost" + at);
        if (sound && outcome.kind == Kind::lost) fault("a sound member lost" + at);
        if (outcome.kind == Kind::skipped && outcome.why.empty())
            fault("a member skipped without a reason" + at);
        if (outcome.kind == Kind::folder && !member.folder)
            fault("a file member told as a folder" + at);
        if (outcome.kind != Kind::kept) continue;
        if (member.folder || !member.link_target.empty())
            fault("a folder or link kept as a file" + at);
        const fs::path file = path_of(salvage.folder) / path_of(outcome.written);
        if (!kept.insert(file).second) fault("two members kept as one file" + at);
        check_kept(archive, member, file);
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static unsigned runs = 0;
    const fs::path root = process_folder() / std::to_string(runs++);
    const fs::path target = root / "target";
    fs::create_directories(target);
    const fs::path archive = root / kArchiveName;
    write_bytes(archive, {data, size});

    // An odd-sized input meets a small cap, so that members pass it too.
    const salvage::SalvageLimits limits{size % 2 == 1 ? 4096 : 64 * 1024 * 1024};
    const salvage::ArchiveSalvage salvage =
        salvage::salvage_archive(text_of(archive), text_of(target), limits);

    // Nothing beside the folder and its report, and nothing outside the target.
    expect_entries(process_folder(), {root.filename()});
    expect_entries(root, {kArchiveName, "target"});
    expect_entries(target, {kArchiveName, std::string(kArchiveName) + ".salvage.txt"});
    if (path_of(salvage.folder) != target / kArchiveName)
        fault("salvage folder '" + salvage.folder + "'");
    if (path_of(salvage.report) != target / (std::string(kArchiveName) + ".salvage.txt") ||
        !fs::is_regular_file(fs::symlink_status(path_of(salvage.report)))) {
        fault("no report at '" + salvage.report + "'");
    }

    const std::set<fs::path> kept = check_outcomes({data, size}, salvage);
    const std::set<fs::path> written = files_below(target / kArchiveName);
    if (written != kept) {
        std::string names;
        for (const fs::path& file : written)
            if (!kept.contains(file)) names += " written '" + text_of(file) + "'";
        for (const fs::path& file : kept)
            if (!written.contains(file)) names += " told '" + text_of(file) + "'";
        fault("the files written are not the members told as kept:" + names);
    }

    fs::remove_all(root);
    return 0;
}
