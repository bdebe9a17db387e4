// Salvaging the NG archives on a thread of its own, so that the window's
// thread keeps answering its events while the members are written.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/worker_wake.h"
#include "salvage/archive_salvage.h"

namespace kestrow::ui_core {

// Salvages one archive into a folder, asking `stop` before every member;
// salvage::salvage_archive without a limit unless a test says otherwise.
using SalvageArchive = std::function<salvage::ArchiveSalvage(
    const std::string& archive, const std::string& folder, const salvage::StopRequest& stop)>;

// What a salvage of several archives came to.
struct SalvageTally {
    std::size_t archives = 0;  // salvaged
    std::size_t kept = 0;      // members kept
    std::size_t lost = 0;      // members lost or skipped
    std::size_t failed = 0;    // archives that could not be salvaged
    bool stopped = false;      // ended by stop() before the last archive's last member
    std::exception_ptr first_error;
};

class SalvageRun {
public:
    // Starts salvaging `archives` into `folder`, in order, with `salvage`
    // (empty: salvage::salvage_archive).
    SalvageRun(std::vector<std::string> archives, std::string folder, SalvageArchive salvage);
    // Stops the salvage and waits for it.
    ~SalvageRun();
    SalvageRun(const SalvageRun&) = delete;
    SalvageRun& operator=(const SalvageRun&) = delete;

    // Readable after each archive and once the salvage has ended.
    const engine::WakePipe& wake() const { return wake_; }
    // Drains wake(), then tells whether the salvage has ended.
    bool ended();
    // From any thread: the salvage ends before the next member or archive.
    void stop() { stop_ = true; }
    // Once ended(): what it came to.
    SalvageTally tally();

private:
    void run(const std::vector<std::string>& archives, const std::string& folder,
             const SalvageArchive& salvage);

    engine::WakePipe wake_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    SalvageTally tally_;  // the thread's until ended_
    std::thread thread_;
};

// The message that tells a person what `tally` came to.
std::string salvage_message(const SalvageTally& tally);

}  // namespace kestrow::ui_core
