// Archive checks run by several threads, with every result recorded in the
// order the paths were found, as a single thread would record them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/checker.h"

namespace kestrow::console {

class OrderedChecker final : public engine::Checker {
public:
    // `workers` threads test archives; the scan runs at most `window` paths
    // ahead of the oldest path not yet recorded.
    OrderedChecker(engine::ResultSink& lists, engine::ArchiveTest& archive_test,
                   const engine::CheckSettings& settings, engine::TextRules rules, unsigned workers,
                   std::size_t window);
    ~OrderedChecker() override;

    // Waits for every path handed over so far and records it.
    void finish();

private:
    struct Job {
        std::string path;
        bool test = true;  // false: a named path that is not there
        bool done = false;
        engine::ArchiveAnswer answer;
        std::exception_ptr error;
    };

    void check_path(const std::string& path) override;
    void record_not_found(const std::string& path) override;

    void submit(Job job);
    // Records finished jobs from the front, waiting while more than `pending` remain.
    void commit_until(std::size_t pending);
    void record(Job& job);
    void work();
    void stop_workers();

    std::size_t window_;
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable job_done_;
    std::deque<Job> jobs_;         // not yet recorded, oldest first
    std::size_t first_index_ = 0;  // number of jobs recorded so far
    std::size_t next_index_ = 0;   // the next job a worker takes
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace kestrow::console
