// One component of a stored name made fit for the system's file names (one
// file per system). Part of safe_components.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::salvage {

// `part` (not empty, no '/', not "." or "..") as the system can hold it:
// bytes it cannot hold escaped as %XX, '%' as %25, at most kComponentKept long.
std::string safe_component(std::string_view part);

}  // namespace kestrow::salvage
