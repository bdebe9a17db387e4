#include "app/console/path_list.h"

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "app/console/input_file.h"
#include "app/console/line_reader.h"

namespace kestrow::console {

void PathList::read(const std::string& file, char end, const std::function<void()>& arrived,
                    Shared& shared) {
    // Once the list is closed, `arrived` may lead nowhere: it is called under
    // the lock, only while the list is open.
    const auto tell = [&](std::unique_lock<std::mutex>& lock) {
        if (!shared.closed) arrived();
        lock.unlock();
    };
    try {
        InputFile input(file);
        if (input.missing()) throw std::runtime_error(cannot_read(file, ENOENT));
        // Read twice, a file tells how far along the check is; a pipe can only be streamed.
        if (file != "-" && input.regular()) {
            InputFile counted(file);
            const std::size_t total = count_lines(counted, end, true);
            const std::lock_guard lock(shared.mutex);
            shared.progress.total = total;
        }
        LineReader lines(input, end, true);
        std::string path;
        while (lines.next(path)) {
#ifdef _WIN32
            // A list written on Windows ends its lines with CR LF.
            if (end == '\n' && path.ends_with('\r')) path.pop_back();
#endif
            std::unique_lock lock(shared.mutex);
            shared.room.wait(lock,
                             [&] { return shared.closed || shared.paths.size() < kPathsAhead; });
            if (shared.closed) return;
            shared.paths.push_back(std::move(path));
            ++shared.progress.read;
            // Only a taker that found no path waits to be told of one.
            if (shared.paths.size() == 1) {
                tell(lock);
            } else {
                lock.unlock();
            }
        }
    } catch (...) {
        const std::lock_guard lock(shared.mutex);
        shared.error = std::current_exception();
    }
    std::unique_lock lock(shared.mutex);
    shared.ended = true;
    tell(lock);
}

PathList::PathList(const std::string& file, char end, std::function<void()> arrived)
    : shared_(std::make_shared<Shared>()) {
    std::thread([file, end, arrived = std::move(arrived), shared = shared_] {
        read(file, end, arrived, *shared);
    }).detach();
}

PathList::~PathList() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
    }
    shared_->room.notify_all();
}

PathList::Next PathList::take(std::string& path) {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->paths.empty()) {
        path = std::move(shared_->paths.front());
        shared_->paths.pop_front();
        ++shared_->progress.taken;
        // The reader waits only with the queue full: woken at half, it fills
        // it in one go instead of once for every path taken.
        if (shared_->paths.size() == kPathsAhead / 2) shared_->room.notify_one();
        return Next::Path;
    }
    if (shared_->error) std::rethrow_exception(shared_->error);
    return shared_->ended ? Next::End : Next::Wait;
}

ListProgress PathList::progress() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->progress;
}

}  // namespace kestrow::console
