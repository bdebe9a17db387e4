// What a check tells the owner of the result lists, one event per path, in
// the order a one-at-a-time check would meet the paths.
#pragma once

#include <string>

namespace kestrow::engine {

// A path that could not be looked at: a folder that could not be listed (or
// whose listing failed part-way), or an archive that could not be opened or
// checked for a reason that says nothing about its content. It is an error of
// the run, never a verdict.
struct Trouble {
    enum class Kind { Folder, Archive };
    Kind kind = Kind::Folder;
    std::string path;
    std::string reason;  // the system's words, e.g. "Permission denied"
};

class CheckEvents {
public:
    virtual ~CheckEvents() = default;
    // An archive test said the archive at `path` is sound.
    virtual void sound(const std::string& path) = 0;
    // An archive test said the archive at `path` is damaged, and why.
    // `absolute` names the same archive as an absolute path, made against the
    // folder the check ran in when `path` is relative: what a delete command
    // must name, so that it does not depend on where it is run.
    virtual void damaged(const std::string& path, const std::string& reason,
                         const std::string& absolute) = 0;
    // A named path (expanded) that does not name a file; nothing was tested.
    virtual void not_found(const std::string& path) = 0;
    virtual void unreadable(const Trouble& trouble) = 0;
};

}  // namespace kestrow::engine
