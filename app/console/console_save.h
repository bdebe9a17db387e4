// The list files and the delete batch kestrow-check writes after a check.
#pragma once

#include "console_options.h"
#include "engine/result_lists.h"

namespace kestrow::console {

// Whether the options ask for any file, so that the lines must be kept.
bool saves_lists(const Options& options);

// Hands every line on to `report` and keeps it in `kept`.
class KeepingSink final : public engine::ResultSink {
public:
    KeepingSink(engine::ResultSink& report, engine::ResultLists& kept)
        : report_(report), kept_(kept) {}
    void append(engine::ListId list, std::string line, std::string reason = {}) override;

private:
    engine::ResultSink& report_;
    engine::ResultLists& kept_;
};

// Writes the files the options name from `lists`, as the window writes them.
// Throws output::OutputError.
void save_lists(const Options& options, const engine::ResultLists& lists);

}  // namespace kestrow::console
