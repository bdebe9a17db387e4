#include "ui/path_edit.h"

#include <QFile>

#include "ui/display_text.h"

namespace kestrow::ui {

PathEdit::PathEdit(QWidget* parent) : QLineEdit(parent) {}

void PathEdit::set_path(std::string bytes) {
    shown_ = display_text(bytes);
    bytes_ = std::move(bytes);
    setText(shown_);
}

std::string PathEdit::path() const {
    if (text() == shown_) return bytes_;
    return QFile::encodeName(text()).toStdString();
}

}  // namespace kestrow::ui
