// The check's events written into the result lists ALL, OK and NG.
#pragma once

#include <cstddef>

#include "engine/check_events.h"
#include "engine/result_sink.h"

namespace kestrow::engine {

// A checked path goes to ALL, then to OK or NG; a named path that is not there
// goes to ALL with ":Not Found". An archive that could not be checked goes to
// ALL only, with why as its reason; a folder that could not be read to no
// list. Both are counted.
class ListRecorder final : public CheckEvents {
public:
    // `lists` must outlive the recorder.
    explicit ListRecorder(ResultSink& lists) : lists_(lists) {}

    void sound(const std::string& path) override;
    void damaged(const std::string& path, const std::string& reason,
                 const std::string& absolute) override;
    void not_found(const std::string& path) override;
    void unreadable(const Trouble& trouble) override;

    std::size_t unreadable_folders() const { return unreadable_folders_; }
    std::size_t unopened_archives() const { return unopened_archives_; }
    void reset_counts() { unreadable_folders_ = unopened_archives_ = 0; }

private:
    ResultSink& lists_;
    std::size_t unreadable_folders_ = 0;
    std::size_t unopened_archives_ = 0;
};

// The line ALL gets for a named path that is not there.
std::string not_found_line(const std::string& path);

}  // namespace kestrow::engine
