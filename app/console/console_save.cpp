#include "console_save.h"

#include "output/list_files.h"

namespace kestrow::console {

using engine::ListId;

bool saves_lists(const Options& options) {
    return options.save_all || options.save_ok || options.save_ng || options.del_bat;
}

void KeepingSink::append(ListId list, std::string line, std::string reason) {
    kept_.append(list, line, reason);
    report_.append(list, std::move(line), std::move(reason));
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
    if (options.del_bat) output::write_delete_file(*options.del_bat, lists.lines(ListId::Ng));
}

}  // namespace kestrow::console
