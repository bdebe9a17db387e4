// The production archive check: the full integrity check of the archive library.
#pragma once

#include "engine/archive_check.h"

namespace kestrow::engine {

class LhaArchiveCheck final : public ArchiveCheck {
public:
    ArchiveAnswer check(const std::string& path, const ProgressHook& progress) override;
};

}  // namespace kestrow::engine
