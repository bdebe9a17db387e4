// Help > Contents: where the help text is looked for, and how it is handed
// to the desktop's program for text files.
#pragma once

#include <QObject>
#include <QUrl>
#include <vector>

namespace kestrow::ui::test {

// Stands in for the desktop's opener of file URLs.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void local_file_url_keeps_every_byte_data();
    void local_file_url_keeps_every_byte();
    void contents_opens_the_help_text_beside_the_program();
    void contents_without_a_help_text_opens_nothing();

private:
    UrlRecorder recorder_;
};

}  // namespace kestrow::ui::test
