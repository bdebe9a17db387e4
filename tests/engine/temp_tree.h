// Test support for the checkers: real temporary folder trees, a recording
// archive test, fixed settings and the text rules the tests run with.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/archive_check.h"
#include "engine/check_settings.h"
#include "engine/text_rules.h"

namespace kestrow::engine::testing {

// `path` (held in UTF-8 on Windows, as the program holds paths) for the
// standard library's file functions, and back.
std::filesystem::path native_path(const std::string& path);
std::string held_path(const std::filesystem::path& path);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& root() const { return root_; }
    // `relative` ('/' between names) below the folder, with the system's separators.
    std::string path(const std::string& relative) const;

    // Creates the file (and the folders above it) holding `content`.
    void file(const std::string& relative, const std::string& content = "data") const;
    void folder(const std::string& relative) const;
    // A symbolic link at `relative` pointing to `target` (taken as written).
    void link(const std::string& relative, const std::string& target) const;

private:
    std::string root_;
};

// The whole content of the file at `path`; empty when it cannot be read.
std::string content_of(const std::string& path);

// Number of file descriptors (on Windows: handles) the process holds open.
int open_descriptor_count();

// Runs the current folder as `folder` while it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();

private:
    std::filesystem::path previous_;
};

// Records every path it is asked to test. The answer comes from `answer`;
// by default a path holding "bad" is damaged, every other one sound.
class RecordingArchiveCheck final : public ArchiveCheck {
public:
    using Answer = std::function<ArchiveAnswer(const std::string& path)>;

    RecordingArchiveCheck();
    explicit RecordingArchiveCheck(Answer answer) : answer_(std::move(answer)) {}

    ArchiveAnswer check(const std::string& path, const ProgressHook& progress) override;
    std::vector<std::string> paths() const;

private:
    Answer answer_;
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};

// Settings with fixed values; the stop flag can be set from outside.
struct FixedSettings final : CheckSettings {
    std::string mask = "*.lzh";
    bool subdirs = true;
    std::function<bool()> abort = [] { return false; };

    std::string mask_text() const override { return mask; }
    bool sub_dirs() const override { return subdirs; }
    bool abort_requested() const override { return abort(); }
};

// Single-byte characters and '/' between names.
inline const TextRules kPosix{no_lead_byte, PathStyle::Posix};

// The rules of the paths a TempTree gives: the system's separators, and
// characters of one byte or UTF-8.
#ifdef _WIN32
inline const TextRules kTreeRules{no_lead_byte, PathStyle::Windows};
#else
inline const TextRules kTreeRules = kPosix;
#endif

// The lines of a result list, or paths in the order they were met.
using Lines = std::vector<std::string>;

}  // namespace kestrow::engine::testing
