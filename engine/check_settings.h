// The check settings as the scan reads them while it runs.
#pragma once

#include <string>

namespace kestrow::engine {

// The window answers from its controls, the console checker from its options.
// The scan asks at fixed moments: the mask text at the start of every folder,
// the sub-folder switch for every folder entry, the stop flag before every entry.
class CheckSettings {
public:
    virtual ~CheckSettings() = default;
    virtual std::string mask_text() const = 0;  // cbExt, e.g. "*.lzh"
    virtual bool sub_dirs() const = 0;          // chkSubDir
    virtual bool abort_requested() const = 0;   // FAbort
};

}  // namespace kestrow::engine
