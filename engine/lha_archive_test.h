// The production archive test: the full integrity check of the archive library.
#pragma once

#include "engine/archive_test.h"

namespace kestrow::engine {

class LhaArchiveTest final : public ArchiveTest {
public:
    ArchiveAnswer test(const std::string& path, const ProgressHook& progress) override;
};

}  // namespace kestrow::engine
