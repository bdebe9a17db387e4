#include "engine/check_queue.h"

#include <algorithm>
#include <chrono>

namespace kestrow::engine {

namespace {

// Thrown from the progress hook of an abandoned check, caught by its worker.
struct Abandoned {};

}  // namespace

CheckQueue::CheckQueue(ArchiveCheck& archive_check, unsigned workers)
    : archive_check_(archive_check), worker_count_(std::max(workers, 1u)) {
    try {
        for (unsigned i = 0; i < worker_count_; ++i)
            workers_.emplace_back([this] { work(); });
    } catch (...) {
        stop_workers();
        throw;
    }
}

CheckQueue::~CheckQueue() {
    stop_workers();
}

void CheckQueue::stop_workers() {
    abandon();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

void CheckQueue::push(CheckJob job) {
    job.done = !job.to_check;
    const bool work = job.to_check;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        size_.store(jobs_.size(), std::memory_order_relaxed);
    }
    // A job that is done already (a path not found, a verdict recalled) is
    // no work: waking a worker for it costs more than the job itself.
    if (work) work_ready_.notify_one();
}

std::optional<CheckJob> CheckQueue::pop_done() {
    // Only the thread that pushes makes the queue longer: empty for it stays empty.
    if (size() == 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (jobs_.empty() || !jobs_.front().done) return std::nullopt;
    CheckJob job = std::move(jobs_.front());
    jobs_.pop_front();
    size_.store(jobs_.size(), std::memory_order_relaxed);
    ++first_index_;
    next_index_ = std::max(next_index_, first_index_);
    return job;
}

std::size_t CheckQueue::size() const {
    return size_.load(std::memory_order_relaxed);
}

void CheckQueue::abandon() {
    std::lock_guard lock(mutex_);
    first_index_ += jobs_.size();
    jobs_.clear();
    size_.store(0, std::memory_order_relaxed);
    next_index_ = std::max(next_index_, first_index_);
    abandoned_below_ = first_index_;
}

void CheckQueue::offer(const std::shared_ptr<lha::SharedWork>& work) {
    {
        std::lock_guard lock(mutex_);
        offered_.push_back(work);
    }
    work_ready_.notify_all();
}

void CheckQueue::withdraw(const lha::SharedWork* work) {
    std::lock_guard lock(mutex_);
    std::erase_if(offered_, [work](const auto& offered) { return offered.get() == work; });
}

ArchiveAnswer CheckQueue::check(const std::string& path, const ProgressHook& progress) {
    if (worker_count_ == 1) return archive_check_.check(path, progress);
    return archive_check_.check_shared(path, progress, *this);
}

void CheckQueue::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_ready_.wait(lock, [this] {
            return stopping_ || next_index_ < first_index_ + jobs_.size() || !offered_.empty();
        });
        if (stopping_) return;
        if (next_index_ >= first_index_ + jobs_.size()) {
            // No job to take: help with another worker's archive until it is
            // done, then let no worker take that work again.
            const std::shared_ptr<lha::SharedWork> shared = offered_.front();
            lock.unlock();
            shared->help();
            lock.lock();
            std::erase(offered_, shared);
            continue;
        }
        const std::size_t index = next_index_++;
        const CheckJob& job = jobs_[index - first_index_];
        if (job.done) continue;
        const std::string path = job.path;
        lock.unlock();

        ArchiveAnswer answer;
        std::optional<Trouble> trouble;
        std::exception_ptr error;
        const auto start = std::chrono::steady_clock::now();
        try {
            answer = check(path, [this, index] {
                if (index < abandoned_below_.load()) throw Abandoned{};
            });
        } catch (const Abandoned&) {
        } catch (const CheckTrouble& failure) {
            trouble = Trouble{Trouble::Kind::Archive, path, failure.what()};
        } catch (...) {
            error = std::current_exception();
        }

        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        lock.lock();
        // An abandoned job is no longer in the queue: its result goes nowhere.
        if (index >= first_index_) {
            CheckJob& finished = jobs_[index - first_index_];
            finished.answer = std::move(answer);
            finished.trouble = std::move(trouble);
            finished.error = error;
            finished.seconds = seconds.count();
            finished.done = true;
        }
        wake_.wake();
    }
}

}  // namespace kestrow::engine
