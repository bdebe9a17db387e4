// The about box and Help > About....
#pragma once

#include <QObject>

namespace kestrow::ui::test {

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void box_has_its_caption_border_size_and_controls();
    void about_shows_the_version_line_every_time();
    void box_closes_data();
    void box_closes();
};

}  // namespace kestrow::ui::test
