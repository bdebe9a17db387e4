#include "app/console/console_save.h"

#include "output/list_files.h"

namespace kestrow::console {

using engine::ListId;

bool saves_lists(const Options& options) {
    return options.save_all || options.save_ok || options.save_ng || options.del_bat;
}

void KeepingEvents::sound(const std::string& path) {
    recorder_.sound(path);
    report_.sound(path);
}

void KeepingEvents::damaged(const std::string& path, const std::string& reason,
                            const std::string& absolute) {
    recorder_.damaged(path, reason, absolute);
    report_.damaged(path, reason, absolute);
}

void KeepingEvents::not_found(const std::string& path) {
    recorder_.not_found(path);
    report_.not_found(path);
}

void KeepingEvents::unreadable(const engine::Trouble& trouble) {
    recorder_.unreadable(trouble);
    report_.unreadable(trouble);
}

void save_lists(const Options& options, const engine::ResultLists& lists) {
    const std::pair<const std::optional<std::string>&, ListId> list_files[] = {
        {options.save_all, ListId::All},
        {options.save_ok, ListId::Ok},
        {options.save_ng, ListId::Ng},
    };
    for (const auto& [file, list] : list_files) {
        if (file) output::write_list_file(*file, lists.lines(list));
    }
    if (options.del_bat) output::write_delete_file(*options.del_bat, lists.ng_absolute_paths());
}

}  // namespace kestrow::console
