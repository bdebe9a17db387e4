#include "lha/shared_check.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "lha/archive_walk.h"
#include "lha/damage.h"
#include "lha/member_data.h"

namespace kestrow::lha {
namespace {

// Members walked and not yet taken, at most: the walking thread checks one
// itself when the queue is this long.
constexpr std::size_t kMostWaiting = 16;
constexpr std::size_t kNone = SIZE_MAX;

struct WalkedMember {
    std::size_t index;  // in archive order
    MemberHeader header;
    std::uint64_t data_offset;
};

// The members of one archive on their way through the threads, and the first
// failure found (lowest index).
class MemberChecks final : public SharedWork {
public:
    MemberChecks(const char* path, std::uint64_t size, const ProgressHook& progress)
        : path_(path), size_(size), progress_(progress) {}

    // A helper's part: a source of its own, members until none is left.
    void help() override {
        if (finished()) return;
        ArchiveFile file(path_.c_str());
        // A file that cannot be opened again, or has changed, is left to the walking thread.
        if (!file.is_open() || file.size() != size_) return;
        FileSource src(file);
        while (const std::optional<WalkedMember> member = take(true))
            if (!check(*member, src, file)) return;
    }

    // Queues a member; false once a failure before it is known (the walk can stop).
    bool add(WalkedMember member) {
        {
            std::lock_guard lock(mutex_);
            if (member.index > first_failure_ || error_) return false;
            waiting_.push_back(std::move(member));
        }
        changed_.notify_one();
        return true;
    }

    bool queue_full() const {
        std::lock_guard lock(mutex_);
        return waiting_.size() >= kMostWaiting;
    }

    // The walk ended after `members` members, with `end` (unsound: a failure at that index).
    void walk_ended(std::size_t members, Verdict end) {
        {
            std::lock_guard lock(mutex_);
            walk_over_ = true;
            if (!end.sound()) record_failure(members, std::move(end));
        }
        changed_.notify_all();
    }

    // The next member to check: nothing when there is none (once the walk
    // is over, or at once unless `wait`).
    std::optional<WalkedMember> take(bool wait) {
        std::unique_lock lock(mutex_);
        if (wait) changed_.wait(lock, [this] { return !waiting_.empty() || walk_over_ || error_; });
        if (waiting_.empty() || error_) return std::nullopt;
        WalkedMember member = std::move(waiting_.front());
        waiting_.pop_front();
        ++running_;
        return member;
    }

    // Checks `member` through `src` (reading `file`); false when it failed.
    bool check(const WalkedMember& member, FileSource& src, const ArchiveFile& file) {
        Verdict verdict;
        std::exception_ptr error;
        try {
            src.seek_stretch(member.data_offset,
                             member.data_offset + member.header.compressed_size);
            std::string reason;
            try {
                check_member_data(src, member.header, progress_);
            } catch (const Damage& damage) {
                reason = damage.what();
            }
            verdict = check_outcome(src, &file, std::move(reason));
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            --running_;
            if (error) {
                if (!error_) error_ = error;
                waiting_.clear();
            } else if (!verdict.sound()) {
                record_failure(member.index, std::move(verdict));
            }
        }
        changed_.notify_all();
        return !error && verdict.sound();
    }

    // Stops every later take and waits until no thread checks a member.
    void stop() {
        std::unique_lock lock(mutex_);
        walk_over_ = true;
        waiting_.clear();
        changed_.notify_all();
        changed_.wait(lock, [this] { return running_ == 0; });
    }

    // After stop(): the first failure, or sound. Rethrows an error of the
    // program met in a check (an exception from `progress` included).
    Verdict verdict() const {
        std::lock_guard lock(mutex_);
        if (error_) std::rethrow_exception(error_);
        return first_failure_ == kNone ? Verdict{Verdict::Kind::sound, {}} : failure_;
    }

private:
    bool finished() const {
        std::lock_guard lock(mutex_);
        return walk_over_ && waiting_.empty();
    }

    // Needs the lock.
    void record_failure(std::size_t index, Verdict verdict) {
        if (index >= first_failure_) return;
        first_failure_ = index;
        failure_ = std::move(verdict);
        std::erase_if(waiting_, [index](const WalkedMember& m) { return m.index > index; });
    }

    const std::string path_;
    const std::uint64_t size_;
    const ProgressHook& progress_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<WalkedMember> waiting_;
    std::size_t running_ = 0;  // members being checked
    bool walk_over_ = false;
    std::size_t first_failure_ = kNone;
    Verdict failure_;
    std::exception_ptr error_;
};

// Thrown to end the walk once a failure before the next member is known.
struct WalkNotNeeded {};

}  // namespace

Verdict check_file_shared(const char* path, ArchiveFile& file, FileSource& src,
                          const ProgressHook& progress, Helpers& helpers) {
    const auto checks = std::make_shared<MemberChecks>(path, file.size(), progress);
    // Whatever happens, no helper may use `progress` after the return.
    struct Finally {
        ~Finally() {
            checks.stop();
            helpers.withdraw(&checks);
        }
        MemberChecks& checks;
        Helpers& helpers;
    } finally{*checks, helpers};
    helpers.offer(checks);

    // The walking thread's own source for the members it checks.
    std::optional<FileSource> own;
    auto check_one = [&] {
        const std::optional<WalkedMember> member = checks->take(false);
        if (!member) return false;
        if (!own) own.emplace(file);
        checks->check(*member, *own, file);
        return true;
    };
    std::size_t members = 0;
    std::string reason;
    try {
        walk_members(src, [&](const MemberHeader& header) {
            check_member_layout(src, header);
            const std::uint64_t data_offset = src.position();
            src.seek(data_offset + header.compressed_size);
            if (!checks->add({members, header, data_offset})) throw WalkNotNeeded{};
            ++members;
            if (checks->queue_full()) check_one();
        });
    } catch (const Damage& damage) {
        reason = damage.what();
    } catch (const WalkNotNeeded&) {
    }
    checks->walk_ended(members, check_outcome(src, &file, std::move(reason)));
    while (check_one()) {
    }
    checks->stop();
    return checks->verdict();
}

}  // namespace kestrow::lha
