// The list files and the delete batch kestrow-check writes after a check.
#pragma once

#include <ostream>

#include "app/console/console_options.h"
#include "engine/check_events.h"
#include "engine/list_recorder.h"
#include "engine/result_lists.h"

namespace kestrow::console {

// Whether the options ask for any file or a salvage, so that the lines must be kept.
bool saves_lists(const Options& options);

// Hands every event on to `report` and records it in `kept` as the window's
// lists would hold it.
class KeepingEvents final : public engine::ResultEvents {
public:
    KeepingEvents(engine::CheckEvents& report, engine::ResultLists& kept)
        : report_(report), recorder_(kept) {}
    void result(const engine::CheckResult& result) override;

private:
    engine::CheckEvents& report_;
    engine::ListRecorder recorder_;
};

// Makes sure, before a check, that every file the options name can be
// written: its folder exists and takes a new file, and an existing file may
// be replaced. Throws output::OutputError naming the first that cannot.
void check_save_targets(const Options& options);

// Writes the files the options name from `lists`, as the window writes them.
// A file that cannot be written is named on `err` and the others are still
// written; returns whether all were.
bool save_lists(const Options& options, const engine::ResultLists& lists, std::ostream& err);

}  // namespace kestrow::console
