// The salvage kestrow-check makes after a check (--salvage).
#pragma once

#include <ostream>

#include "app/console/console_options.h"
#include "app/console/stop_request.h"
#include "engine/result_lists.h"

namespace kestrow::console {

// Makes sure, before a check, that the salvage folder is an existing folder.
// Throws salvage::SalvageError naming it.
void check_salvage_target(const Options& options);

// Salvages every NG archive of `lists` into the options' salvage folder, a
// line on `err` for each; an archive that cannot be salvaged is named there
// and the others are still salvaged. Stops between archives when `stop` is
// requested. Returns whether every archive could be salvaged.
bool salvage_damaged(const Options& options, const engine::ResultLists& lists, std::ostream& err,
                     const StopRequest* stop);

}  // namespace kestrow::console
