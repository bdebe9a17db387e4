// The paths of a --files-from list, read by a thread of its own, so that the
// check goes on (and results are told) while the list's writer is slow. At
// most kPathsAhead paths wait to be taken: memory does not grow with the list.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/console/list_progress.h"

namespace kestrow::console {

inline constexpr std::size_t kPathsAhead = 256;

class PathList {
public:
    // Starts reading `file` ("-": standard input), entries ended by `end`
    // ('\n' or '\0'; a last entry without its end counts). A named regular
    // file's entries are counted first, in a quick pass of its own. `arrived`
    // is called from the reading thread when a path comes while none is
    // waiting to be taken, and at the end of the list.
    PathList(const std::string& file, char end, std::function<void()> arrived);
    // A reader still waiting for its input is left to end with the program.
    ~PathList();
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;

    enum class Next { Path, Wait, End };
    // The next path when one is there (Path), Wait while the list has more to
    // come, End after its last path. Rethrows the reader's error.
    Next take(std::string& path);

    // The entries read and taken so far, and how many there are when counted.
    ListProgress progress() const;

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable room;
        std::deque<std::string> paths;
        ListProgress progress;
        bool ended = false;
        bool closed = false;
        std::exception_ptr error;
    };
    // The reading thread's work; it holds `shared` as long as it runs.
    static void read(const std::string& file, char end, const std::function<void()>& arrived,
                     Shared& shared);

    std::shared_ptr<Shared> shared_;
};

}  // namespace kestrow::console
