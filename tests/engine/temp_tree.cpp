#include "tests/engine/temp_tree.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrow::engine::testing {

namespace fs = std::filesystem;

TempTree::TempTree() {
    std::string pattern = (fs::temp_directory_path() / "kestrow-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = fs::canonical(pattern).string();
}

TempTree::~TempTree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void TempTree::file(const std::string& relative, const std::string& content) const {
    const fs::path where = path(relative);
    fs::create_directories(where.parent_path());
    std::ofstream out(where, std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + where.string());
}

void TempTree::folder(const std::string& relative) const {
    fs::create_directories(path(relative));
}

void TempTree::link(const std::string& relative, const std::string& target) const {
    fs::create_directories(fs::path(path(relative)).parent_path());
    fs::create_symlink(target, path(relative));
}

std::string content_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

int open_descriptor_count() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

CurrentFolder::CurrentFolder(const std::string& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

RecordingArchiveCheck::RecordingArchiveCheck()
    : answer_([](const std::string& path) {
          return path.find("bad") == std::string::npos ? ArchiveAnswer{1, ""}
                                                       : ArchiveAnswer{0, "damaged data"};
      }) {}

ArchiveAnswer RecordingArchiveCheck::check(const std::string& path, const ProgressHook& progress) {
    {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }
    if (progress) progress();
    return answer_(path);
}

std::vector<std::string> RecordingArchiveCheck::paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

}  // namespace kestrow::engine::testing
