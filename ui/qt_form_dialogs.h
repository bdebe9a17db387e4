// The main window's dialogs (FormDialogs) over the Qt dialog seam: texts and
// paths turned between FormCore's bytes and Qt's strings.
#pragma once

#include "ui_core/form_dialogs.h"

class QWidget;

namespace kestrow::ui {

class Dialogs;
class TfrmAbort;

class QtFormDialogs final : public ui_core::FormDialogs {
public:
    // The dialogs open over `parent` through `dialogs`.
    QtFormDialogs(Dialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

    void set_about_box(TfrmAbort& box) { about_box_ = &box; }

    void show_message(const std::string& text) override;
    std::optional<std::string> choose_directory(const std::string& caption,
                                                const std::string& start) override;
    std::optional<std::string> choose_save_file(const ui_core::SaveFileRequest& request) override;
    void show_about(const std::string& version_line) override;
    void open_text_file(const std::string& path) override;

private:
    Dialogs& dialogs_;
    QWidget* parent_;
    TfrmAbort* about_box_ = nullptr;
};

}  // namespace kestrow::ui
