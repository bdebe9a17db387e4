// A single-line edit for a folder path that keeps the path's bytes: a name
// that is not valid UTF-8 is shown readably (see display_text) and still
// reaches the scan byte for byte.
#pragma once

#include <QLineEdit>
#include <string>

namespace kestrow::ui {

class PathEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PathEdit(QWidget* parent = nullptr);

    // Shows `bytes` and keeps them.
    void set_path(std::string bytes);

    // The bytes last set while the text shown is still theirs; once the text
    // is changed, the text itself (UTF-8).
    std::string path() const;

private:
    std::string bytes_;
    QString shown_;
};

}  // namespace kestrow::ui
