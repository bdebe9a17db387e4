// The recursive directory scan with its mask filter and stop flag.
#pragma once

#include <string>

#include "engine/check_settings.h"
#include "engine/file_search.h"
#include "engine/text_rules.h"

namespace kestrow::engine {

class ScanVisitor {
public:
    virtual ~ScanVisitor() = default;
    // Called before each entry is looked at, at every depth (a chance to stay responsive).
    virtual void before_entry() {}
    // A file that passed the mask filter. `folder` ends in a separator;
    // `listing` is the open search that found it (to ask its stamp of).
    virtual void matching_file(const std::string& folder, const std::string& name,
                               const FolderSearch& listing) = 0;
    // A folder that could not be listed, or whose listing failed part-way
    // (`error` is the system's error number). It has been passed over.
    virtual void unreadable_folder(const std::string& folder, int error) = 0;
};

// Walks `folder` (and, with the sub-folder switch on, every folder below it)
// depth first in the order the file system lists entries, and hands each file
// that passes the mask to the visitor. A folder that does not exist or cannot
// be read is passed over and told to the visitor; a folder already on the
// current descent path (reached again through a link) is not entered again. The stop flag is
// tested before every entry. Exceptions from the visitor propagate, and every
// open search is closed on the way out.
void scan_folder_tree(const std::string& folder, const CheckSettings& settings,
                      const TextRules& rules, ScanVisitor& visitor);

}  // namespace kestrow::engine
