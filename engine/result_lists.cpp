/*
 * Keeps each list's lines in a vector with side tables for the notes: ng_notes_ runs parallel to
 * the NG lines, all_reasons_ is sparse and keyed by line index. Appending and clearing change
 * lines and side tables between two notifications, so observers find them in step.
 */
#include "engine/result_lists.h"

#include <algorithm>

namespace kestrow::engine {

namespace {

// Makes room for one more element, so that the push_back after it cannot throw.
template <typename T>
void reserve_one_more(std::vector<T>& v) {
    // Doubling keeps repeated appends cheap; from empty, the capacity goes 16, 32, 64.
    if (v.size() == v.capacity()) v.reserve(std::max<std::size_t>(16, v.capacity() * 2));
}

}  // namespace

const std::vector<std::string>& ResultLists::lines(ListId list) const {
    return lines_[static_cast<int>(list)];
}

void ResultLists::append(ListId list, std::string line, NgNote note) {
    auto& target = lines_[static_cast<int>(list)];
    // All reservations precede the first change, so running out of memory leaves only spare
    // capacity behind, not a line without its note.
    reserve_one_more(target);
    const bool all_reason = list == ListId::All && !note.reason.empty();
    if (list == ListId::Ng) reserve_one_more(ng_notes_);
    if (all_reason) reserve_one_more(all_reasons_);
    // An absolute line is its own absolute path: not kept twice.
    if (note.absolute == line) note.absolute.clear();

    const std::size_t index = target.size();
    for (ListObserver* observer : observers_)
        observer->about_to_append(list, index);
    target.push_back(std::move(line));
    if (list == ListId::Ng) ng_notes_.push_back(std::move(note));
    if (all_reason) all_reasons_.emplace_back(index, std::move(note.reason));
    for (ListObserver* observer : observers_)
        observer->appended(list, index);
}

void ResultLists::clear() {
    // Lists empty one at a time: when ALL is reported cleared, OK and NG still hold their lines.
    for (ListId list : kAllLists) {
        for (ListObserver* observer : observers_)
            observer->about_to_clear(list);
        // Swapping with an empty vector gives the memory back, not only the lines.
        std::vector<std::string>().swap(lines_[static_cast<int>(list)]);
        if (list == ListId::Ng) std::vector<NgNote>().swap(ng_notes_);
        if (list == ListId::All) decltype(all_reasons_)().swap(all_reasons_);
        for (ListObserver* observer : observers_)
            observer->cleared(list);
    }
}

std::string_view ResultLists::reason(ListId list, std::size_t index) const {
    if (list == ListId::Ng) return ng_notes_.at(index).reason;
    if (list != ListId::All) return {};
    // Indexes were appended in rising order, so binary search works. With reasons at 2 and 7,
    // asking for 5 finds 7, which differs, and gives an empty answer.
    const auto found = std::ranges::lower_bound(all_reasons_, index, {},
                                                &std::pair<std::size_t, std::string>::first);
    if (found == all_reasons_.end() || found->first != index) return {};
    return found->second;
}

std::vector<std::string> ResultLists::ng_absolute_paths() const {
    const std::vector<std::string>& ng = lines(ListId::Ng);
    std::vector<std::string> paths;
    paths.reserve(ng.size());
    // An empty absolute path stands for the line itself, as append blanks one that equals its
    // line.
    for (std::size_t i = 0; i < ng.size(); ++i)
        paths.push_back(ng_notes_[i].absolute.empty() ? ng[i] : ng_notes_[i].absolute);
    return paths;
}

void ResultLists::add_observer(ListObserver* observer) {
    observers_.push_back(observer);
}

void ResultLists::remove_observer(ListObserver* observer) {
    // Removes every entry of this pointer, even if it was added twice.
    std::erase(observers_, observer);
}

}  // namespace kestrow::engine
