/*
 * Salvages archives one after another on a worker thread and adds each result to a tally. The
 * window's thread waits on the wake pipe, calls ended() after a wake, and takes the tally only
 * once that returns true: the tally has no lock and belongs to the worker until then. A stop is a
 * flag, read here between archives and handed to the salvage function as a question to ask.
 */
#include "ui_core/salvage_run.h"

#include "i18n/text.h"

namespace kestrow::ui_core {

using i18n::tr;

SalvageRun::SalvageRun(std::vector<std::string> archives, std::string folder,
                       SalvageArchive salvage) {
    if (!salvage) {
        salvage = [](const std::string& archive, const std::string& target,
                     const salvage::StopRequest& stop) {
            return salvage::salvage_archive(archive, target, {}, stop);
        };
    }
    // Started in the body, when every member that run() uses is built; the closure owns the
    // arguments for as long as the thread runs.
    thread_ = std::thread([this, archives = std::move(archives), folder = std::move(folder),
                           salvage = std::move(salvage)] { run(archives, folder, salvage); });
}

SalvageRun::~SalvageRun() {
    stop();
    // After tally() no thread is left here, so joinable() is false and nothing is joined twice.
    if (thread_.joinable()) thread_.join();
}

void SalvageRun::run(const std::vector<std::string>& archives, const std::string& folder,
                     const SalvageArchive& salvage) {
    const salvage::StopRequest stop_requested = [this] { return stop_.load(); };
    for (const std::string& archive : archives) {
        if (stop_) {
            tally_.stopped = true;
            break;
        }
        try {
            const salvage::ArchiveSalvage salvaged = salvage(archive, folder, stop_requested);
            ++tally_.archives;
            tally_.kept += salvaged.count(salvage::MemberOutcome::Kind::kept);
            tally_.lost += salvaged.count(salvage::MemberOutcome::Kind::lost) +
                           salvaged.count(salvage::MemberOutcome::Kind::skipped);
            // Overwriting loses nothing: stop_ is never cleared, so a further turn of the loop
            // would set this again.
            tally_.stopped = salvaged.stopped;
        } catch (...) {
            // A folder or report that could not be made, or the memory ran
            // out: told once the others are done.
            ++tally_.failed;
            if (!tally_.first_error) tally_.first_error = std::current_exception();
        }
        wake_.wake();
    }
    // Set after the last write to the tally and before the last wake, so whoever that wake rouses
    // finds it true.
    ended_ = true;
    wake_.wake();
}

bool SalvageRun::ended() {
    // Drained before the flag is read: a wake that arrives in between stays in the pipe and brings
    // the caller back.
    wake_.drain();
    return ended_;
}

SalvageTally SalvageRun::tally() {
    // Call once: a second call would have no thread to join, and join() would throw.
    thread_.join();
    thread_ = std::thread();
    return tally_;
}

std::string salvage_message(const SalvageTally& tally) {
    std::string text = i18n::fill(
        tr("{kept} file(s) salvaged from {archives} archive(s)"),
        {{"kept", std::to_string(tally.kept)}, {"archives", std::to_string(tally.archives)}});
    if (tally.lost > 0) {
        text += i18n::fill(tr(" ({lost} file(s) could not be salvaged)"),
                           {{"lost", std::to_string(tally.lost)}});
    }
    if (tally.failed > 0) {
        text += i18n::fill(tr("; {failed} archive(s) could not be salvaged"),
                           {{"failed", std::to_string(tally.failed)}});
    }
    return text;
}

}  // namespace kestrow::ui_core
