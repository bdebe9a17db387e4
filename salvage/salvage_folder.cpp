/*
 * Derives numbered names and the report's name from text alone, without asking the file system.
 */
#include "salvage/salvage_folder.h"

namespace kestrow::salvage {

std::string numbered_name(const std::string& name, unsigned number) {
    std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".profile" gives ".profile (2)", "a.tar.gz" gives "a.tar
    // (2).gz".
    if (dot == std::string::npos || dot == 0) dot = name.size();
    return name.substr(0, dot) + " (" + std::to_string(number) + ")" + name.substr(dot);
}

std::string report_name(const std::string& name) {
    return name + ".salvage.txt";
}

}  // namespace kestrow::salvage
