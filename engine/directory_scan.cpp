/*
 * Walks a folder tree by recursion, with one open search per level, and reports files and failures
 * to the visitor as they are met.
 */
#include "engine/directory_scan.h"

#include <algorithm>
#include <vector>

#include "engine/file_search.h"

namespace kestrow::engine {

namespace {

class Scan {
public:
    Scan(const CheckSettings& settings, const TextRules& rules, ScanVisitor& visitor)
        : settings_(settings), rules_(rules), visitor_(visitor) {}

    void folder(const std::string& text) {
        const SearchFolder where = search_folder(text, rules_);
        // Built once per folder, so a mask changed during the scan applies from the next folder
        // entered, not to the rest of this one.
        const std::string filter = mask_filter(settings_.mask_text(), rules_);

        FolderSearch search(where.pattern);
        if (!search.is_open()) {
            visitor_.unreadable_folder(text, search.error());
            return;
        }
        // A folder already being listed further up was reached again through a
        // link: entering it would never end.
        if (std::ranges::find(descent_, search.identity()) != descent_.end()) return;
        descent_.push_back(search.identity());

        FoundEntry entry;
        while (search.next(entry)) {
            // The visitor goes first, so a stop flag set during its call is seen before the entry
            // is used. The folders above then stop at their own next entry while the flag stays
            // set.
            visitor_.before_entry();
            if (settings_.abort_requested()) break;
            if (entry.name == "." || entry.name == "..") continue;
            if (entry.folder) {
                if (settings_.sub_dirs()) folder(where.folder + entry.name);
            } else if (filter_admits(filter, entry.name, rules_)) {
                visitor_.matching_file(where.folder, entry.name, search);
            }
        }
        if (search.error() != 0) visitor_.unreadable_folder(text, search.error());
        // Not restored when an exception leaves: the whole scan ends then.
        descent_.pop_back();
    }

private:
    const CheckSettings& settings_;
    const TextRules& rules_;
    ScanVisitor& visitor_;
    // The folders from the scan's root down to the current one. Each leaves when its listing ends,
    // so two sibling links to one folder are both followed.
    std::vector<FolderIdentity> descent_;
};

}  // namespace

void scan_folder_tree(const std::string& folder, const CheckSettings& settings,
                      const TextRules& rules, ScanVisitor& visitor) {
    Scan(settings, rules, visitor).folder(folder);
}

}  // namespace kestrow::engine
