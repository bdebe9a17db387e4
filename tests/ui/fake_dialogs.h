// Dialogs answered by the test instead of a person.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialogs.h"

namespace kestrow::ui::test {

// Stores what the program asks of its dialogs and returns at once with an answer set beforehand,
// so no test waits for a person. The arguments are stored first, then the hook runs if there is
// one, and the preset answer is returned last.
class FakeDialogs : public Dialogs {
public:
    void show_message(const QString& text) override {
        messages.push_back(text);
        // Runs while the caller still waits for the message to close, so the hook sees the window
        // as it is behind the box.
        if (while_message_shown) while_message_shown();
    }
    void show_error(const QString& text) override { errors.push_back(text); }
    std::optional<QString> choose_directory(QWidget* /*parent*/, const QString& caption,
                                            const QString& start) override {
        chooser_captions.push_back(caption);
        chooser_starts.push_back(start);
        return chooser_answer;
    }

    std::optional<QString> choose_save_file(QWidget* /*parent*/,
                                            const SaveFileRequest& request) override {
        save_requests.push_back(request);
        if (while_save_dialog_shown) while_save_dialog_shown();
        return save_answer;
    }

    // Clears the hooks as well, which may refer to local variables of a test that has ended.
    void reset() { *this = FakeDialogs(); }

    std::vector<QString> messages;
    std::vector<QString> errors;
    std::function<void()> while_message_shown;
    std::vector<QString> chooser_captions;
    std::vector<QString> chooser_starts;
    std::optional<QString> chooser_answer;
    std::vector<SaveFileRequest> save_requests;
    std::function<void()> while_save_dialog_shown;
    std::optional<QString> save_answer;
};

// The one instance the application's error handler and the tests share.
FakeDialogs& fake_dialogs();

}  // namespace kestrow::ui::test
