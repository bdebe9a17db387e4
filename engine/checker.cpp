/*
 * Turns named files and scanned folders into check jobs, gives them to the queue's workers, and
 * reports results on the calling thread in the order the jobs were made. Files and unreadable
 * folders alike pass through hand_out, which limits the backlog, and leave through tell. Results
 * are told only during calls to the checker, so finish has to come last to deliver the remaining
 * ones.
 */
#include "engine/checker.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <utility>

#include "engine/directory_scan.h"
#include "engine/file_search.h"
#include "platform/system_error_text.h"

namespace kestrow::engine {

NamedPath resolve_named_path(const std::string& path, const TextRules& rules,
                             const PathLookup* looked_up) {
    NamedPath named;
    if (path.empty()) return named;
    if (!needs_current_folder(path, rules)) {
        named.path = full_path(path, "", rules);
    } else if (const std::optional<std::string> current = current_folder()) {
        named.path = full_path(path, *current, rules);
    } else {
        named.path = path;
        return named;
    }
    // The caller's lookup counts only when expansion left the path unchanged. A folder has no
    // stamp, so it ends up as not existing, and CheckFile reports it as not found.
    named.stamp =
        looked_up != nullptr && named.path == path ? looked_up->stamp : file_stamp(named.path);
    named.exists = named.stamp.has_value();
    return named;
}

unsigned default_workers() {
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : processors;
}

Checker::Checker(CheckEvents& events, ArchiveCheck& archive_check, const CheckSettings& settings,
                 TextRules rules, unsigned workers, Pause* pause)
    : events_(events),
      settings_(settings),
      rules_(rules),
      pause_(pause != nullptr ? *pause : poll_pause_),
      look_ahead_(kLookAheadPerWorker * std::max(workers, 1u)),
      queue_(archive_check, workers) {}

// An exception from an event, the idle hook or a job drops everything still queued, so no later
// call tells leftovers of the failed one.
template <class Step>
void Checker::guarded(Step&& step) {
    try {
        step();
    } catch (...) {
        queue_.abandon();
        throw;
    }
}

void Checker::CheckFile(const std::string& path, const PathLookup* looked_up,
                        std::optional<std::uint64_t> memory_key) {
    guarded([&] {
        NamedPath named = resolve_named_path(path, rules_, looked_up);
        // The key belongs to the path as given; after expansion recall has to work it out again
        // from the full path.
        if (named.path != path) memory_key.reset();
        CheckJob job;
        job.path = std::move(named.path);
        job.to_check = named.exists;
        job.stamp = named.stamp;
        recall(job, memory_key);
        hand_out(std::move(job));
    });
}

void Checker::SearchDir(const std::string& folder) {
    struct Visitor final : ScanVisitor {
        explicit Visitor(Checker& checker) : checker(checker) {}
        void before_entry() override {
            // No queue is longer than SIZE_MAX, so this tells what is ready and returns without
            // waiting.
            checker.tell_until(SIZE_MAX);
            checker.idle_.poke();
        }
        void matching_file(const std::string& folder, const std::string& name,
                           const FolderSearch& listing) override {
            ++checker.files_matched_;
            checker.CheckEntry(folder, name, &listing);
        }
        void unreadable_folder(const std::string& folder, int error) override {
            CheckJob job;
            // The report takes its place in the queue like a file, so it is told after the files
            // met before it, and no worker has to check it.
            job.to_check = false;
            job.from_scan = true;
            job.trouble =
                Trouble{Trouble::Kind::Folder, folder, platform::system_error_text(error)};
            checker.hand_out(std::move(job));
        }
        Checker& checker;
    } visitor(*this);
    scan_base_ = needs_current_folder(folder, rules_) ? current_folder() : std::nullopt;
    files_matched_ = 0;
    guarded([&] { scan_folder_tree(folder, settings_, rules_, visitor); });
}

void Checker::CheckEntry(const std::string& folder, const std::string& name,
                         const FolderSearch* listing) {
    guarded([&] {
        CheckJob job;
        job.path = folder + name;
        if (scan_base_) job.absolute = absolute_path(job.path, *scan_base_, rules_);
        job.from_scan = true;
        std::optional<std::uint64_t> memory_key;
        if (memory_ != nullptr) {
            memory_key = memory_->key_of(job.path);
            memory_->prefetch(*memory_key);
        }
        // On Windows the listing answers for the entry it gave last, whatever the name, so the
        // stamp must be taken before the scan moves on.
        if (stamps_) job.stamp = listing != nullptr ? listing->stamp(name) : file_stamp(job.path);
        recall(job, memory_key);
        hand_out(std::move(job));
    });
}

void Checker::recall(CheckJob& job, std::optional<std::uint64_t> memory_key) const {
    if (memory_ == nullptr || !job.stamp || !job.to_check) return;
    std::optional<Recalled> recalled =
        memory_->recall(memory_key ? *memory_key : memory_->key_of(job.path), *job.stamp);
    if (!recalled) return;
    job.to_check = false;
    job.recalled = true;
    // The remembered verdict becomes an answer again, 1 for ok and 0 otherwise, so tell puts it
    // through is_sound like a fresh one.
    job.answer = {recalled->verdict == Verdict::ok ? 1 : 0, std::move(recalled->reason)};
}

void Checker::await() {
    guarded([&] {
        tell_until(SIZE_MAX);
        pause_.wait(queue_.wake(), kIdleInterval);
        queue_.drain_wake();
        idle_.poke();
        tell_until(SIZE_MAX);
    });
}

void Checker::finish() {
    guarded([&] { tell_until(0); });
}

void Checker::hand_out(CheckJob job) {
    // A job that needs no check (a verdict recalled, a path not found), with
    // none before it, is told at once: it would be the next out of the queue.
    if (!job.to_check && queue_.size() == 0) {
        tell(job);
        return;
    }
    queue_.push(std::move(job));
    // With 2 workers the limit is 8: a ninth job makes the caller wait here until the oldest one
    // has ended and been told.
    tell_until(look_ahead_);
}

void Checker::tell_until(std::size_t pending) {
    while (true) {
        while (std::optional<CheckJob> job = queue_.pop_done())
            tell(*job);
        if (queue_.size() <= pending) return;
        pause_.wait(queue_.wake(), kIdleInterval);
        // Drained before the queue is looked at again: in the other order, the wake-up of a check
        // ending in between would be lost and its result delayed.
        queue_.drain_wake();
        idle_.poke();
    }
}

void Checker::tell(CheckJob& job) {
    // A job's error is thrown on the calling thread when its turn comes, after the results before
    // it have been told.
    if (job.error) std::rethrow_exception(job.error);
    CheckResult result;
    if (job.trouble) {
        result.verdict = Verdict::unreadable;
        result.path = std::move(job.trouble->path);
        result.reason = std::move(job.trouble->reason);
        result.trouble = job.trouble->kind;
    } else {
        result.path = std::move(job.path);
        if (!job.to_check && !job.recalled) {
            result.verdict = Verdict::not_found;
        } else if (is_sound(job.answer)) {
            result.verdict = Verdict::ok;
        } else {
            result.verdict = Verdict::ng;
            result.reason = std::move(job.answer.reason);
            // job.path has been moved from by now, so the fallback reads result.path.
            result.absolute = job.absolute.empty() ? result.path : std::move(job.absolute);
        }
    }
    if (result.trouble == Trouble::Kind::Archive) result.stamp = job.stamp;
    result.seconds = job.seconds;
    result.recalled = job.recalled;
    events_.result(result);
    // A one-at-a-time scan would read the stop flag before its next entry.
    if (job.from_scan && settings_.abort_requested()) queue_.abandon();
}

}  // namespace kestrow::engine
