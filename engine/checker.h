// The file check and the directory scan, with their archive checks run by
// worker threads and their results told in the order the paths were met.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/archive_check.h"
#include "engine/check_events.h"
#include "engine/check_queue.h"
#include "engine/check_settings.h"
#include "engine/file_search.h"
#include "engine/idle_gate.h"
#include "engine/result_memory.h"
#include "engine/text_rules.h"
#include "engine/worker_wake.h"

namespace kestrow::engine {

// A path named from outside (command line, dropped item), after expansion.
struct NamedPath {
    std::string path;                // the full path
    bool exists = false;             // names something that is not a folder
    std::optional<FileStamp> stamp;  // its size and modification time, when it exists
};

// Expands `path` against the process's current folder and looks it up. The
// empty path names nothing (it is not the current folder), and neither does a
// relative path while the current folder has been removed: both stay as given.
// `looked_up`, when given, is what a lookup of `path` as given found: a path
// that expands to itself is not looked up again.
NamedPath resolve_named_path(const std::string& path, const TextRules& rules,
                             const PathLookup* looked_up = nullptr);

// Paths found ahead of the oldest unfinished check, per worker.
inline constexpr std::size_t kLookAheadPerWorker = 4;

// The number of workers when none is asked for: one per processor.
unsigned default_workers();

class Checker {
public:
    // `workers` threads check archives (at least one); the scan runs at most
    // kLookAheadPerWorker paths per worker ahead of the oldest unfinished
    // check. The thread that calls the checker passes its waits in `pause`
    // (by default in poll). The references must outlive the checker.
    Checker(CheckEvents& events, ArchiveCheck& archive_check, const CheckSettings& settings,
            TextRules rules, unsigned workers = 1, Pause* pause = nullptr);
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    // Runs between entries and while waiting for the workers, at most every ~30 ms.
    void set_idle_hook(ProgressHook hook) { idle_.set_hook(std::move(hook)); }

    // Every result then carries its archive's size and modification time,
    // looked up when the archive is handed out (once per path).
    void set_stamps(bool on) { stamps_ = on; }

    // An archive whose stamp `memory` recalls a verdict for is not checked:
    // that verdict is told, as recalled. Turns the stamps on; null turns the
    // memory off. `memory` must outlive its use.
    void set_memory(const ResultMemory* memory) {
        memory_ = memory;
        if (memory != nullptr) stamps_ = true;
    }

    // Tells the results ready, waits until a check ends, wake() is called or
    // the idle interval passes, and tells the results ready then: for a
    // caller waiting for more paths from elsewhere.
    void await();

    // Ends an await() of the checking thread early; from any thread.
    void wake() { queue_.wake_waiter(); }

    // Checks a file named from outside, whatever its extension: the events
    // say what it is, or that it is not found (then nothing is tested).
    // `looked_up`: as resolve_named_path takes it; `memory_key`: the memory's
    // key_of(path), when the caller has it already.
    void CheckFile(const std::string& path, const PathLookup* looked_up = nullptr,
                   std::optional<std::uint64_t> memory_key = std::nullopt);

    // Scans `folder` with the current settings and checks every matching file.
    // A relative `folder` gives relative paths; the current folder is recorded
    // when the scan starts, and their absolute paths are made against it. The
    // stop flag is read before every entry; once a result of this scan has
    // been told while the flag is set, the results of later paths are thrown
    // away, so that the events are exactly those of a one-at-a-time check
    // stopped at that point.
    void SearchDir(const std::string& folder);

    // The files the last SearchDir found that passed the mask (so far, while
    // it runs): none after a whole scan means the mask matched no file there.
    std::size_t files_matched() const { return files_matched_; }

    // Checks folder + name, found by the scan (relative to the folder the scan
    // recorded, when it is relative). `listing`, when given, is the open
    // search that found it: its stamp is asked there.
    void CheckEntry(const std::string& folder, const std::string& name,
                    const FolderSearch* listing = nullptr);

    // Waits for every check handed out so far and tells its result.
    void finish();

    // Throws away every result not yet told; checks running end at once.
    // The scan stops at its next entry only when the stop flag is set too.
    void abandon() { queue_.abandon(); }

private:
    void hand_out(CheckJob job);
    // Takes the verdict of `job` from the memory when it has one;
    // `memory_key`: the memory's key of its path, when known.
    void recall(CheckJob& job, std::optional<std::uint64_t> memory_key) const;
    // Tells finished results in order until at most `pending` remain.
    void tell_until(std::size_t pending);
    void tell(CheckJob& job);
    // Runs `step`; when it throws, the checks handed out are abandoned.
    template <class Step>
    void guarded(Step&& step);

    CheckEvents& events_;
    const CheckSettings& settings_;
    TextRules rules_;
    PollPause poll_pause_;
    Pause& pause_;
    std::size_t look_ahead_;
    IdleGate idle_;
    CheckQueue queue_;
    // The folder the paths of the last relative scan are relative to.
    std::optional<std::string> scan_base_;
    std::size_t files_matched_ = 0;
    bool stamps_ = false;
    const ResultMemory* memory_ = nullptr;
};

}  // namespace kestrow::engine
