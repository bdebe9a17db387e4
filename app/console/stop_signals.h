// Ctrl-C and termination requests turned into a StopRequest.
#pragma once

#include "app/console/stop_request.h"

namespace kestrow::console {

// From now on the first interrupt or termination request counts on `stop`
// (which must live until the program ends) and lets the run stop in order; a
// second one ends the program at once, as the request would by default.
void install_stop_signals(StopRequest& stop);

}  // namespace kestrow::console
