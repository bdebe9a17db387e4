/*
 * Supplies the fakes' longer bodies: errors are kept as the text a user would read, archives are
 * judged by name, and Form wires both to a FormCore.
 */
#include "tests/ui_core/fake_form.h"

#include "engine/host_text_rules.h"
#include "ui_core/error_text.h"

namespace kestrow::ui_core::testing {

void FakeControls::report_later(std::exception_ptr error) {
    reported.push_back(error_text(error));
}

engine::ArchiveAnswer ScriptedArchiveCheck::check(const std::string& path,
                                                  const engine::ProgressHook& progress) {
    {
        // Held only while recording: during_check runs unlocked, so it may call paths() without
        // deadlock.
        const std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }
    if (during_check) during_check(path, progress);
    const std::string name = file_name(path);
    if (name.find("locked") != std::string::npos) throw engine::CheckTrouble("Permission denied");
    if (name.find("bad") != std::string::npos) return {0, "damaged data"};
    return {1, {}};
}

std::vector<std::string> ScriptedArchiveCheck::paths() const {
    const std::lock_guard lock(mutex_);
    return paths_;
}

Form::Form(unsigned workers, std::string executable, SalvageArchive salvage_archive)
    : core(controls, dialogs,
           {archive_check, std::move(executable), engine::host_text_rules(), workers, nullptr,
            std::move(salvage_archive)}) {
    // Reads the controls when a message is shown, so looks_at_message records the window's state
    // at that moment.
    dialogs.look = [this] { return controls.look; };
}

}  // namespace kestrow::ui_core::testing
