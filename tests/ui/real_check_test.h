// A check of a real folder through the window, with the archive check library.
#pragma once

#include <QObject>

namespace kestrow::ui::test {

class RealCheckTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void checking_the_samples_fills_the_lists_and_finishes();
};

}  // namespace kestrow::ui::test
