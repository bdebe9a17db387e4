/*
 * Keeps a path's bytes beside the text shown for them, so that undecodable names survive display.
 */
#include "ui/path_edit.h"

#include "ui/display_text.h"
#include "ui/file_name_bytes.h"

namespace kestrow::ui {

PathEdit::PathEdit(QWidget* parent) : QLineEdit(parent) {}

void PathEdit::set_path(std::string bytes) {
    // Must come before the move, which gives the bytes away.
    shown_ = display_text(bytes);
    bytes_ = std::move(bytes);
    setText(shown_);
}

std::string PathEdit::path() const {
    // Edited text is encoded afresh; typing the shown text back restores the stored bytes.
    if (text() == shown_) return bytes_;
    return file_name_bytes(text());
}

}  // namespace kestrow::ui
