// What a check tells the owner of the result lists, one event per path, in
// the order a one-at-a-time check would meet the paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrow::engine {

// A file's size and last modification, as the file system tells them: what
// says that a file is still the one an earlier run checked.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;  // nanoseconds since 1970-01-01 00:00 UTC
    bool operator==(const FileStamp&) const = default;
};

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

// What was told of one path.
enum class Verdict { ok, ng, not_found, unreadable };

// Everything the checker knows of one path when it tells its result.
struct CheckResult {
    Verdict verdict = Verdict::ok;
    std::string path;
    std::string reason;    // ng: what the archive test said; unreadable: why
    std::string absolute;  // ng: the path as an absolute path (see damaged())
    Trouble::Kind trouble = Trouble::Kind::Archive;  // unreadable: what could not be read
    std::optional<FileStamp> stamp;                  // looked up when asked for
    double seconds = 0;                              // how long the archive's check took
    bool recalled = false;  // the verdict was taken from an earlier run's record
};

class CheckEvents {
public:
    virtual ~CheckEvents() = default;
    // Every result comes here first; by default it is handed to the one of
    // the four events below that fits it.
    virtual void result(const CheckResult& result);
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

// Events taken whole in result(): the four single events come there too.
class ResultEvents : public CheckEvents {
public:
    void result(const CheckResult& result) override = 0;
    void sound(const std::string& path) final;
    void damaged(const std::string& path, const std::string& reason,
                 const std::string& absolute) final;
    void not_found(const std::string& path) final;
    void unreadable(const Trouble& trouble) final;
};

}  // namespace kestrow::engine
