// An archive check that reads no file: a name holding "bad" is damaged, any
// other is sound, and a test can run code from inside each check. Checks run
// on the window's worker threads: code that touches the window goes through
// on_ui_thread().
#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/archive_check.h"

namespace kestrow::ui::test {

class ScriptedArchiveCheck : public engine::ArchiveCheck {
public:
    // `ordinal` counts the checks from 1 in the order they started.
    using DuringCheck = std::function<void(const std::string& path, std::size_t ordinal,
                                           const engine::ProgressHook& progress)>;

    engine::ArchiveAnswer check(const std::string& path,
                                const engine::ProgressHook& progress) override {
        std::size_t ordinal = 0;
        {
            const std::lock_guard lock(mutex_);
            tested_.push_back(path);
            ordinal = tested_.size();
        }
        if (during_check) during_check(path, ordinal, progress);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (name.find("bad") != std::string::npos) return {0, "fake damage in " + name};
        return {1, {}};
    }

    std::vector<std::string> tested() const {
        const std::lock_guard lock(mutex_);
        return tested_;
    }

    // Set before a check starts, not while one runs.
    DuringCheck during_check;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> tested_;
};

// Runs `code` on the thread of `context` (the window's) and waits for it: the
// window's thread handles it while it waits for the workers.
template <class Code>
void on_ui_thread(QObject* context, Code code) {
    QMetaObject::invokeMethod(context, code, Qt::BlockingQueuedConnection);
}

}  // namespace kestrow::ui::test
