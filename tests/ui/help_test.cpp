/*
 * Checks how a local path becomes a file URL and what the Contents2 action does with and without a
 * help text. Before each test the recorder is registered as the handler of file URLs, so
 * QDesktopServices calls its open slot instead of starting a program. Cleanup removes the handler
 * and the help file, so that the next test begins with neither.
 */
#include "tests/ui/help_test.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QTest>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/scripted_archive_check.h"
#include "ui/kw_main.h"
#include "ui/local_file_url.h"

namespace kestrow::ui::test {
namespace {

// Where Contents2Click looks for the help text of this test program.
QString help_beside_this_program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ui_tests.TXT");
}

void run_contents() {
    ScriptedArchiveCheck archive_check;
    TForm1 form(fake_dialogs(), archive_check);
    form.findChild<QAction*>(QStringLiteral("Contents2"))->trigger();
}

}  // namespace

void HelpTest::init() {
    fake_dialogs().reset();
    // The recorder lives as long as the test object and would still hold the URLs of the previous
    // test.
    recorder_.opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder_, "open");
}

void HelpTest::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QFile::remove(help_beside_this_program());
}

void HelpTest::local_file_url_keeps_every_byte_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain") << QByteArray("/usr/lib/kestrow/kestrow.TXT")
                           << QByteArray("file:///usr/lib/kestrow/kestrow.TXT");
    // The percent sign itself becomes %25, otherwise "50%/" would be read as the start of an
    // escape.
    QTest::newRow("blank, percent, hash, UTF-8")
        << QByteArray("/a b/50%/#1/\xC3\xA4.TXT")
        << QByteArray("file:///a%20b/50%25/%231/%C3%A4.TXT");
    // The single byte E9 is not valid UTF-8 and would be lost in a QString, so it has to appear as
    // %E9.
    QTest::newRow("not UTF-8") << QByteArray("/x/\xE9t\xE9.TXT")
                               << QByteArray("file:///x/%E9t%E9.TXT");
}

void HelpTest::local_file_url_keeps_every_byte() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, encoded);
    const QUrl url = local_file_url(path.toStdString());
    QVERIFY(url.isValid());
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toEncoded(), encoded);
}

void HelpTest::contents_opens_the_help_text_beside_the_program() {
    QFile help(help_beside_this_program());
    QVERIFY(help.open(QIODevice::WriteOnly));
    // An empty file is enough, since the test compares only the URL that is handed over.
    help.close();
    run_contents();
    QCOMPARE(recorder_.opened.size(), std::size_t{1});
    QCOMPARE(recorder_.opened[0], QUrl::fromLocalFile(help_beside_this_program()));
    QVERIFY(fake_dialogs().errors.empty());
}

void HelpTest::contents_without_a_help_text_opens_nothing() {
    QVERIFY(!QFile::exists(help_beside_this_program()));
    run_contents();
    QVERIFY(recorder_.opened.empty());
    QVERIFY(fake_dialogs().errors.empty());
    QVERIFY(fake_dialogs().messages.empty());
}

}  // namespace kestrow::ui::test
