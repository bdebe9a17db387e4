// The dialogs the main window's decisions open. Each toolkit's window
// implements them; tests answer them without a person.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrow::ui_core {

// One entry of a save dialog's type list, e.g. "Text Files" and "*.Txt".
struct FileFilter {
    std::string name;
    std::string pattern;
    bool operator==(const FileFilter&) const = default;
};

// What a save-file dialog offers. It never asks before overwriting.
struct SaveFileRequest {
    std::string file_name;  // the name offered, as bytes (a full path opens in its folder)
    std::vector<FileFilter> filters;
    std::string default_extension;  // added to a name typed without one; empty: none
};

class FormDialogs {
public:
    virtual ~FormDialogs() = default;

    // The program's own message ("終了しました" ...): modal to the whole
    // program, centred on the screen, no icon, no sound, one OK.
    virtual void show_message(const std::string& text) = 0;

    // A modal folder chooser captioned `caption`, opening at the folder
    // `start` (bytes); the chosen folder as bytes, or nothing on cancel.
    virtual std::optional<std::string> choose_directory(const std::string& caption,
                                                        const std::string& start) = 0;

    // A modal save-file dialog; the chosen file's full path as bytes, or
    // nothing on cancel.
    virtual std::optional<std::string> choose_save_file(const SaveFileRequest& request) = 0;

    // frmAbort, modal, with `version_line` in lblVersion.
    virtual void show_about(const std::string& version_line) = 0;

    // Opens the text file `path` with the desktop's program for text files;
    // nothing is reported when that fails.
    virtual void open_text_file(const std::string& path) = 0;
};

}  // namespace kestrow::ui_core
