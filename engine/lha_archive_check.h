// The production archive check: the full integrity check of the archive library.
#pragma once

#include <string>

#include "engine/archive_check.h"
#include "lha/check.h"

namespace kestrow::engine {

class LhaArchiveCheck final : public ArchiveCheck {
public:
    // How one file is checked; tests put a stand-in here.
    using FileCheck = lha::Verdict (*)(const char* path, const ProgressHook& progress,
                                       lha::Helpers* helpers);

    explicit LhaArchiveCheck(FileCheck file_check = &lha::check_file) : file_check_(file_check) {}

    // Only what the check found in the archive's bytes (or a read error) makes
    // it unsound. A file that could not be opened, and any failure of the
    // check itself other than running out of memory, throws CheckTrouble: the
    // archive may well be sound and must not be offered for deletion.
    ArchiveAnswer check(const std::string& path, const ProgressHook& progress) override;
    ArchiveAnswer check_shared(const std::string& path, const ProgressHook& progress,
                               lha::Helpers& helpers) override;

private:
    ArchiveAnswer check_with(const std::string& path, const ProgressHook& progress,
                             lha::Helpers* helpers);

    FileCheck file_check_;
};

}  // namespace kestrow::engine
