#include "engine/checker.h"

#include "engine/directory_scan.h"
#include "engine/file_search.h"

#include <stdexcept>

namespace kestrow::engine {

NamedPath resolve_named_path(const std::string& path, const TextRules& rules) {
    std::string current;
    if (needs_current_folder(path, rules)) {
        try {
            current = current_folder();
        } catch (const std::runtime_error&) {
            return {path, false};  // the current folder is gone, and what it held with it
        }
    }
    NamedPath named;
    named.path = full_path(path, current, rules);
    named.exists = names_existing_file(named.path);
    return named;
}

std::string not_found_line(const std::string& path) {
    return path + ":Not Found";
}

void record_answer(ResultSink& lists, const std::string& path, ArchiveAnswer answer) {
    if (is_sound(answer)) {
        lists.append(ListId::Ok, path);
    } else {
        lists.append(ListId::Ng, path, std::move(answer.reason));
    }
}

Checker::Checker(ResultSink& lists, ArchiveTest& archive_test, const CheckSettings& settings,
                 TextRules rules)
    : lists_(lists), archive_test_(archive_test), settings_(settings), rules_(rules) {}

void Checker::CheckFile(const std::string& path) {
    const NamedPath named = resolve_named_path(path, rules_);
    if (named.exists) {
        check_path(named.path);
    } else {
        record_not_found(named.path);
    }
}

void Checker::SearchDir(const std::string& folder) {
    struct Visitor final : ScanVisitor {
        explicit Visitor(Checker& checker) : checker(checker) {}
        void before_entry() override { checker.poke_idle(); }
        void matching_file(const std::string& folder, const std::string& name) override {
            checker.CheckEntry(folder, name);
        }
        Checker& checker;
    } visitor(*this);
    scan_folder_tree(folder, settings_, rules_, visitor);
}

void Checker::CheckEntry(const std::string& folder, const std::string& name) {
    check_path(folder + name);
}

void Checker::check_path(const std::string& path) {
    lists_.append(ListId::All, path);
    ArchiveAnswer answer = archive_test_.test(path, [this] { poke_idle(); });
    record_answer(lists_, path, std::move(answer));
}

void Checker::record_not_found(const std::string& path) {
    lists_.append(ListId::All, not_found_line(path));
}

}  // namespace kestrow::engine
