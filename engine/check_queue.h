// Archive checks handed to worker threads and taken back in the order they
// were handed out, whatever order they finish in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/archive_check.h"
#include "engine/check_events.h"
#include "engine/worker_wake.h"
#include "lha/helpers.h"

namespace kestrow::engine {

struct CheckJob {
    std::string path;
    std::string absolute;            // `path` as an absolute path, when it is relative
    bool to_check = true;            // false: the job is only an event to pass on in its turn
    bool from_scan = false;          // found by a folder scan (the stop flag counts after it)
    std::optional<Trouble> trouble;  // unreadable, given or found by the check
    std::optional<FileStamp> stamp;  // when looked up
    bool recalled = false;           // not to check: `answer` was remembered
    ArchiveAnswer answer;
    double seconds = 0;        // how long the check took
    std::exception_ptr error;  // an error of the program inside the check
    bool done = false;
};

// The workers also lend a hand with a large archive: one that has no job of
// its own to take helps check the members of an archive another worker checks.
class CheckQueue final : private lha::Helpers {
public:
    // Starts `workers` threads (at least one) that check through `archive_check`.
    CheckQueue(ArchiveCheck& archive_check, unsigned workers);
    // Abandons what is left and waits for the workers to end.
    ~CheckQueue() override;
    CheckQueue(const CheckQueue&) = delete;
    CheckQueue& operator=(const CheckQueue&) = delete;

    // push(), pop_done() and abandon() are called by one thread, the one
    // that hands the jobs out.
    void push(CheckJob job);

    // The oldest job, once it is done; nothing while it is not.
    std::optional<CheckJob> pop_done();

    // Jobs handed out and not yet taken back, without taking the lock.
    std::size_t size() const;

    // Forgets every job not yet taken back. Checks running for them end at
    // their next progress call, and their results are thrown away.
    void abandon();

    // Written to each time a check ends, and by wake_waiter().
    const WakePipe& wake() const { return wake_; }
    void wake_waiter() { wake_.wake(); }
    void drain_wake() { wake_.drain(); }

private:
    void offer(const std::shared_ptr<lha::SharedWork>& work) override;
    void withdraw(const lha::SharedWork* work) override;
    // A job's check, shared with idle workers when there are others.
    ArchiveAnswer check(const std::string& path, const ProgressHook& progress);

    void work();
    void stop_workers();

    ArchiveCheck& archive_check_;
    WakePipe wake_;
    mutable std::mutex mutex_;
    std::condition_variable work_ready_;
    std::deque<CheckJob> jobs_;         // not yet taken back, oldest first
    std::atomic<std::size_t> size_{0};  // jobs_.size(), written under the lock
    std::size_t first_index_ = 0;       // index of jobs_.front() among all jobs ever pushed
    std::size_t next_index_ = 0;        // the next job a worker takes
    std::atomic<std::size_t> abandoned_below_{0};  // jobs with a lower index are abandoned
    bool stopping_ = false;
    std::vector<std::shared_ptr<lha::SharedWork>> offered_;  // work idle workers help with
    const unsigned worker_count_;
    std::vector<std::thread> workers_;
};

}  // namespace kestrow::engine
