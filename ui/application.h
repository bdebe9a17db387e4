// The application object: the message loop with its application-wide error handler.
#pragma once

#include <QApplication>

#include "ui/dialogs.h"

namespace kestrow::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    // Errors leaving an event handler are shown through `dialogs`.
    Application(int& argc, char** argv, Dialogs& dialogs);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    Dialogs& dialogs_;
};

}  // namespace kestrow::ui
