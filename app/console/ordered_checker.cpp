/*
 * Lets worker threads test archives in any order while the calling thread records the answers in
 * the order of submission. Each path joins a queue, a worker marks its job done, and commit_until
 * records done jobs from the front. The mutex guards the queue, both indexes and the stop flag,
 * while tests and recording run outside it. Call finish before destruction, which drops whatever
 * is still unrecorded.
 */
#include "ordered_checker.h"

#include <algorithm>
#include <chrono>

namespace kestrow::console {

using engine::ListId;

OrderedChecker::OrderedChecker(engine::ResultSink& lists, engine::ArchiveTest& archive_test,
                               const engine::CheckSettings& settings, engine::TextRules rules,
                               unsigned workers, std::size_t window)
    : Checker(lists, archive_test, settings, rules), window_(std::max<std::size_t>(window, 1)) {
    try {
        for (unsigned i = 0; i < workers; ++i)
            workers_.emplace_back([this] { work(); });
    } catch (...) {
        // The destructor does not run when the constructor throws, and destroying a joinable
        // std::thread ends the program, so the threads already started are joined here.
        stop_workers();
        throw;
    }
}

OrderedChecker::~OrderedChecker() {
    stop_workers();
}

void OrderedChecker::stop_workers() {
    {
        // Set under the mutex, so a worker about to wait cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

void OrderedChecker::check_path(const std::string& path) {
    Job job;
    job.path = path;
    submit(std::move(job));
}

void OrderedChecker::record_not_found(const std::string& path) {
    Job job;
    job.path = path;
    job.test = false;
    // Nothing to test, yet it is queued to keep its place among the tested paths.
    job.done = true;
    submit(std::move(job));
}

void OrderedChecker::finish() {
    commit_until(0);
}

void OrderedChecker::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    work_ready_.notify_one();
    commit_until(window_);
}

void OrderedChecker::commit_until(std::size_t pending) {
    std::unique_lock lock(mutex_);
    while (!jobs_.empty()) {
        if (jobs_.front().done) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            ++first_index_;
            // A job queued as done can be recorded before a worker reaches it. With both indexes
            // at 5, recording it makes first_index_ 6; were next_index_ left at 5, the subtraction
            // in work would wrap around.
            next_index_ = std::max(next_index_, first_index_);
            lock.unlock();
            record(job);
            lock.lock();
        } else if (jobs_.size() > pending) {
            job_done_.wait_for(lock, engine::kIdleInterval);
            lock.unlock();
            poke_idle();
            lock.lock();
        } else {
            break;
        }
    }
}

void OrderedChecker::record(Job& job) {
    if (job.error) std::rethrow_exception(job.error);
    if (!job.test) {
        // Qualified, since the override would queue the path again.
        Checker::record_not_found(job.path);
        return;
    }
    lists().append(ListId::All, job.path);
    engine::record_answer(lists(), job.path, std::move(job.answer));
}

void OrderedChecker::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_ready_.wait(lock,
                         [this] { return stopping_ || next_index_ < first_index_ + jobs_.size(); });
        if (stopping_) return;
        // Jobs are only removed once done, so this reference stays valid.
        Job& job = jobs_[next_index_ - first_index_];
        ++next_index_;
        if (job.done) continue;
        const std::string path = job.path;
        lock.unlock();
        engine::ArchiveAnswer answer;
        std::exception_ptr error;
        try {
            answer = archive_test().test(path, {});
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it travels with
            // the job and record rethrows it in the path's turn.
            error = std::current_exception();
        }
        lock.lock();
        job.answer = std::move(answer);
        job.error = error;
        job.done = true;
        job_done_.notify_one();
    }
}

}  // namespace kestrow::console
