#include "engine/list_recorder.h"

namespace kestrow::engine {

std::string not_found_line(const std::string& path) {
    return path + ":Not Found";
}

void ListRecorder::sound(const std::string& path) {
    lists_.append(ListId::All, path);
    lists_.append(ListId::Ok, path);
}

void ListRecorder::damaged(const std::string& path, const std::string& reason,
                           const std::string& absolute) {
    lists_.append(ListId::All, path);
    lists_.append(ListId::Ng, path, {reason, absolute});
}

void ListRecorder::not_found(const std::string& path) {
    lists_.append(ListId::All, not_found_line(path));
}

void ListRecorder::unreadable(const Trouble& trouble) {
    if (trouble.kind == Trouble::Kind::Folder) {
        ++unreadable_folders_;
    } else {
        // Every path the check was given stands in ALL; with no verdict it
        // stands in neither OK nor NG, so no delete command ever names it.
        lists_.append(ListId::All, trouble.path, {"not checked: " + trouble.reason});
        ++unopened_archives_;
    }
}

}  // namespace kestrow::engine
