// A main window over the scripted archive check, with its controls by name,
// and trees of empty files for it to check.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/scripted_archive_check.h"
#include "ui/kw_main.h"

namespace kestrow::ui::test {

// A main window over the scripted archive check, with its controls by name.
struct Window {
    explicit Window(unsigned workers = 3)
        : form(fake_dialogs(), archive_check, {}, nullptr, workers) {}
    // Started with these command-line arguments.
    explicit Window(const std::vector<std::string>& arguments)
        : form(fake_dialogs(), archive_check, arguments) {}
    // Salvaging with `salvage_archive`.
    explicit Window(ui_core::SalvageArchive salvage_archive)
        : form(fake_dialogs(), archive_check, {}, nullptr, 3, std::move(salvage_archive)) {}

    ScriptedArchiveCheck archive_check;
    TForm1 form;
    UiThreadCalls ui;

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
    // From a worker, during a check: reports progress and reads the status
    // bar's `label` on the window's thread until `wanted` accepts its text, or
    // for ten seconds. The window shows a result only once it has handled it,
    // which on a busy machine can come after the next archive has started.
    QString status_once(const char* label, const engine::ProgressHook& progress,
                        const std::function<bool(const QString&)>& wanted) {
        QString text;
        for (int tries = 0; tries < 1000; ++tries) {
            progress();
            QThread::msleep(10);
            ui.call([&] { text = get<QLabel>(label)->text(); });
            if (wanted(text)) break;
        }
        return text;
    }
    void check(const QString& folder) {
        get<QLineEdit>("edtDir")->setText(folder);
        QTest::mouseClick(btnStart(), Qt::LeftButton);
    }
};

// Empty files: the scripted archive check reads none.
inline QString make_tree(const QTemporaryDir& dir, const QStringList& files) {
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
    return dir.path();
}

// "テスト" and "検査" in Shift-JIS: not valid UTF-8.
inline const std::string kShiftJisFolder = "\x83\x65\x83\x58\x83\x67";
inline const std::string kShiftJisFile = "\x8C\x9F\x8D\xB8 bad.lzh";

// A temporary folder holding the Shift-JIS folder with two archives; removed
// with std::filesystem, which takes names as bytes.
struct ShiftJisTree {
    QTemporaryDir base;
    std::string folder = base.path().toStdString() + "/" + kShiftJisFolder;
    ShiftJisTree() {
        std::filesystem::create_directory(folder);
        std::ofstream(folder + "/" + kShiftJisFile).put('x');
        std::ofstream(folder + "/good.lzh").put('x');
    }
    ~ShiftJisTree() { std::filesystem::remove_all(folder); }
    std::set<std::string> files() const {
        return {folder + "/" + kShiftJisFile, folder + "/good.lzh"};
    }
};

// Runs with the current folder at `folder` while it lives.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// The paths the window handed to the archive check.
inline std::set<std::string> tested(const Window& w) {
    const std::vector<std::string> paths = w.archive_check.tested();
    return {paths.begin(), paths.end()};
}

}  // namespace kestrow::ui::test
