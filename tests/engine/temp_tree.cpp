/*
 * Builds real folder trees for the tests, and holds the helpers that read files, count open
 * handles, switch the current folder and record archive checks. Paths travel as plain strings and
 * pass through native_path() just before a file function needs them, so names outside ASCII also
 * work on Windows. The tree and the current folder are undone in destructors that swallow errors.
 * A CurrentFolder inside a tree should end before the tree does, as some systems refuse to remove
 * a folder in use.
 */
#include "tests/engine/temp_tree.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrow::engine::testing {

namespace fs = std::filesystem;

fs::path native_path(const std::string& path) {
#ifdef _WIN32
    // Paths are held in UTF-8; a plain string would be read byte for byte.
    return fs::path(std::u8string(path.begin(), path.end()));
#else
    return fs::path(path);
#endif
}

std::string held_path(const fs::path& path) {
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

TempTree::TempTree() {
    std::random_device seed;
    // create_directory() returns false for a name already taken, and another number is tried; the
    // 101st failure gives up.
    for (int attempt = 0; root_.empty(); ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / ("kestrow-test-" + std::to_string(seed() % 1000000000u));
        if (fs::create_directory(folder)) {
            // Links in the temporary folder's own path are resolved, so the root matches paths the
            // system reports, such as the current folder.
            root_ = held_path(fs::canonical(folder));
        } else if (attempt == 100) {
            throw std::runtime_error("cannot make a temporary folder");
        }
    }
}

std::string TempTree::path(const std::string& relative) const {
#ifdef _WIN32
    std::string native = relative;
    for (char& c : native) {
        if (c == '/') c = '\\';
    }
    return root_ + "\\" + native;
#else
    return root_ + "/" + relative;
#endif
}

TempTree::~TempTree() {
    std::error_code ignored;
    fs::remove_all(native_path(root_), ignored);
}

void TempTree::file(const std::string& relative, const std::string& content) const {
    const fs::path where = native_path(path(relative));
    fs::create_directories(where.parent_path());
    // Binary mode keeps "\n" as one byte on Windows, so sizes match the content given. An existing
    // file is overwritten.
    std::ofstream out(where, std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + where.string());
}

void TempTree::folder(const std::string& relative) const {
    fs::create_directories(native_path(path(relative)));
}

void TempTree::link(const std::string& relative, const std::string& target) const {
    const fs::path where = native_path(path(relative));
    fs::create_directories(where.parent_path());
    // A relative target is resolved from the folder of the link, not from the root of the tree.
    fs::create_symlink(native_path(target), where);
}

std::string content_of(const std::string& path) {
    std::ifstream in(native_path(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

int open_descriptor_count() {
#ifdef _WIN32
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return static_cast<int>(handles);
#else
    // The listing opens a descriptor of its own, which is counted too. Compare two counts rather
    // than reading one as exact.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
#endif
}

// The old folder is saved before the change; if the change throws, no destructor runs and nothing
// has moved.
CurrentFolder::CurrentFolder(const std::string& folder) : previous_(fs::current_path()) {
    fs::current_path(native_path(folder));
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

RecordingArchiveCheck::RecordingArchiveCheck()
    : answer_([](const std::string& path) {
          // The whole path is searched, so a folder with "bad" in its name makes every archive
          // below it damaged.
          return path.find("bad") == std::string::npos ? ArchiveAnswer{1, ""}
                                                       : ArchiveAnswer{0, "damaged data"};
      }) {}

ArchiveAnswer RecordingArchiveCheck::check(const std::string& path, const ProgressHook& progress) {
    {
        // The lock covers only the list. The hook and the answer run outside it, so they may call
        // paths() or block without holding up other checks; an answer function used from several
        // threads must cope with that itself.
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }
    if (progress) progress();
    return answer_(path);
}

std::vector<std::string> RecordingArchiveCheck::paths() const {
    // Returns a copy made under the lock, which stays valid while checks go on.
    std::lock_guard lock(mutex_);
    return paths_;
}

}  // namespace kestrow::engine::testing
