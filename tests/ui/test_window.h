// A main window over the scripted archive test, with its controls by name,
// and trees of empty files for it to check.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/scripted_archive_test.h"
#include "ui/kw_main.h"

namespace kestrow::ui::test {

// A main window over the scripted archive test, with its controls by name.
struct Window {
    ScriptedArchiveTest archive_test;
    TForm1 form{fake_dialogs(), archive_test};

    template <class T>
    T* get(const char* name) {
        T* widget = form.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) qFatal("no control %s", name);
        return widget;
    }
    QPushButton* btnStart() { return get<QPushButton>("btnStart"); }
    QMenu* menu(const char* name) { return get<QMenu>(name); }
    QListView* list(const char* name) { return get<QListView>(name); }

    QStringList lines(const char* name) {
        QStringList lines;
        QAbstractItemModel* model = list(name)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            lines << model->index(row, 0).data().toString();
        return lines;
    }
    void check(const QString& folder) {
        get<QLineEdit>("edtDir")->setText(folder);
        QTest::mouseClick(btnStart(), Qt::LeftButton);
    }
};

// Empty files: the scripted archive test reads none.
inline QString make_tree(const QTemporaryDir& dir, const QStringList& files) {
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
    return dir.path();
}

}  // namespace kestrow::ui::test
