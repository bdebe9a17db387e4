// An archive test that reads no file: a name holding "bad" is damaged, any
// other is sound, and a test can run code from inside each archive test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/archive_check.h"

namespace kestrow::ui::test {

class ScriptedArchiveCheck : public engine::ArchiveCheck {
public:
    engine::ArchiveAnswer test(const std::string& path,
                               const engine::ProgressHook& progress) override {
        tested.push_back(path);
        if (during_test) during_test(path, progress);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (name.find("bad") != std::string::npos) return {0, "fake damage in " + name};
        return {1, {}};
    }

    std::vector<std::string> tested;
    std::function<void(const std::string& path, const engine::ProgressHook& progress)> during_test;
};

}  // namespace kestrow::ui::test
