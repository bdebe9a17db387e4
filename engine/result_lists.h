// The result lists ALL, OK and NG held in memory: ordered, append-only lists of
// byte strings (paths exactly as the file system gave them, never re-encoded).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result_sink.h"

namespace kestrow::engine {

// Lets a view follow the lists. about_to_* come before the change, the others
// after it, so that a model/view can announce the change around it.
class ListObserver {
public:
    virtual ~ListObserver() = default;
    virtual void about_to_append(ListId /*list*/, std::size_t /*index*/) {}
    virtual void appended(ListId list, std::size_t index) = 0;
    virtual void about_to_clear(ListId /*list*/) {}
    virtual void cleared(ListId list) = 0;
};

class ResultLists final : public ResultSink {
public:
    // Appends `line` at the end of `list`. The note is kept for NG lines; of
    // an ALL line only its reason, by the few that have one (an archive that
    // could not be checked).
    // Throws (std::bad_alloc) when memory runs out; the lists are then unchanged.
    void append(ListId list, std::string line, NgNote note = {}) override;

    // Empties the three lists, in the order ALL, OK, NG.
    void clear();

    std::size_t size(ListId list) const { return lines(list).size(); }
    const std::string& line(ListId list, std::size_t index) const { return lines(list).at(index); }
    const std::vector<std::string>& lines(ListId list) const;

    // What the archive test said about an NG line, or why an ALL line was not
    // checked; empty for every other line.
    std::string_view reason(ListId list, std::size_t index) const;

    // The NG paths as absolute paths, in the NG list's order: what the delete
    // commands name. A relative NG line was made absolute against the folder
    // its check ran in.
    std::vector<std::string> ng_absolute_paths() const;

    // Observers are not owned; remove one before it is destroyed.
    void add_observer(ListObserver* observer);
    void remove_observer(ListObserver* observer);

private:
    std::vector<std::string> lines_[3];
    std::vector<NgNote> ng_notes_;  // one per NG line
    // (ALL line index, reason), ascending: only lines that have one.
    std::vector<std::pair<std::size_t, std::string>> all_reasons_;
    std::vector<ListObserver*> observers_;
};

}  // namespace kestrow::engine
