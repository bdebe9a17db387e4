// An archive check that reads no file: a name holding "locked" cannot be
// opened, one holding "bad" is damaged, any other is sound, and a test can run code from inside
// each check. Checks run on the window's worker threads: code that touches the window goes through
// UiThreadCalls.
#pragma once

#include <QObject>
#include <QTimer>
#include <condition_variable>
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
        if (name.find("locked") != std::string::npos)
            throw engine::CheckTrouble("Permission denied");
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

// Code that checks on the worker threads hand to the window's thread, which
// runs it while it waits for them: a timer of that thread polls for it. The
// hand-over goes through a std::mutex, so that ThreadSanitizer sees it.
class UiThreadCalls {
public:
    UiThreadCalls() {
        QObject::connect(&poll_, &QTimer::timeout, [this] { run_pending(); });
        poll_.start(1);
    }

    // From a worker: runs `code` on the window's thread and waits for it.
    void call(const std::function<void()>& code) {
        Call call{&code};
        std::unique_lock lock(mutex_);
        pending_.push_back(&call);
        ran_.wait(lock, [&] { return call.done; });
    }

private:
    struct Call {
        const std::function<void()>* code;
        bool done = false;
    };

    void run_pending() {
        std::vector<Call*> calls;
        {
            const std::lock_guard lock(mutex_);
            calls.swap(pending_);
        }
        for (Call* call : calls)
            (*call->code)();
        {
            const std::lock_guard lock(mutex_);
            for (Call* call : calls)
                call->done = true;
        }
        ran_.notify_all();
    }

    QTimer poll_;
    std::mutex mutex_;
    std::condition_variable ran_;
    std::vector<Call*> pending_;
};

}  // namespace kestrow::ui::test
