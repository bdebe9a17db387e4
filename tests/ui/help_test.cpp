#include "tests/ui/help_test.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QTest>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/scripted_archive_check.h"
#include "ui/help_file.h"
#include "ui/kw_main.h"
#include "ui/local_file_url.h"

namespace kestrow::ui::test {
namespace {

using engine::PathStyle;
using engine::TextRules;

const TextRules kRules[] = {
    {engine::shift_jis_lead_byte, PathStyle::Windows},
    {engine::no_lead_byte, PathStyle::Windows},
    {engine::no_lead_byte, PathStyle::Posix},
};
enum RulesIndex { kWindowsSjis, kWindowsSingle, kPosix };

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
    recorder_.opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder_, "open");
}

void HelpTest::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QFile::remove(help_beside_this_program());
}

void HelpTest::help_file_path_data() {
    QTest::addColumn<int>("rules");
    QTest::addColumn<QByteArray>("executable");
    QTest::addColumn<QByteArray>("help");
    for (int rules : {kWindowsSjis, kWindowsSingle}) {
        const QByteArray style = rules == kWindowsSjis ? "Shift-JIS " : "single-byte ";
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(style + name);
        };
        row("extension replaced") << rules << QByteArray("C:\\TOOLS\\KESTROW.EXE")
                                  << QByteArray("C:\\TOOLS\\KESTROW.TXT");
        row("no extension") << rules << QByteArray("C:\\TOOLS\\KESTROW")
                            << QByteArray("C:\\TOOLS\\KESTROW.TXT");
        row("folder with a period") << rules << QByteArray("C:\\MY.TOOLS\\KESTROW")
                                    << QByteArray("C:\\MY.TOOLS\\KESTROW.TXT");
        row("last period") << rules << QByteArray("C:\\MY.TOOLS\\KESTROW.V1.EXE")
                           << QByteArray("C:\\MY.TOOLS\\KESTROW.V1.TXT");
        row("drive colon") << rules << QByteArray("C.D:KESTROW") << QByteArray("C.D:KESTROW.TXT");
        row("two-byte name") << rules << QByteArray("C:\\\x95\x5C\\\x83\x65.EXE")
                             << QByteArray("C:\\\x95\x5C\\\x83\x65.TXT");
    }
    // "表" (0x95 0x5C) after the period: one character in Shift-JIS, whose
    // second byte would otherwise be a backslash that ends the extension.
    QTest::newRow("Shift-JIS second byte 0x5C in the extension")
        << int(kWindowsSjis) << QByteArray("C:\\TOOLS\\KES.\x95\x5C")
        << QByteArray("C:\\TOOLS\\KES.TXT");
    QTest::newRow("single-byte 0x5C in the extension")
        << int(kWindowsSingle) << QByteArray("C:\\TOOLS\\KES.\x95\x5C")
        << QByteArray("C:\\TOOLS\\KES.\x95\x5C.TXT");

    QTest::newRow("POSIX no extension") << int(kPosix) << QByteArray("/usr/lib/kestrow/kestrow")
                                        << QByteArray("/usr/lib/kestrow/kestrow.TXT");
    QTest::newRow("POSIX extension replaced")
        << int(kPosix) << QByteArray("/opt/kestrow.bin") << QByteArray("/opt/kestrow.TXT");
    QTest::newRow("POSIX folder with a period")
        << int(kPosix) << QByteArray("/home/a/.local/bin/kestrow")
        << QByteArray("/home/a/.local/bin/kestrow.TXT");
    QTest::newRow("POSIX last period")
        << int(kPosix) << QByteArray("/opt/kestrow-1.0/kestrow.v1.bin")
        << QByteArray("/opt/kestrow-1.0/kestrow.v1.TXT");
    QTest::newRow("POSIX backslash and colon are name bytes")
        << int(kPosix) << QByteArray("/opt/a.b\\c:d") << QByteArray("/opt/a.TXT");
    QTest::newRow("POSIX bytes that are not UTF-8")
        << int(kPosix) << QByteArray("/opt/\xE9t\xE9/kestrow")
        << QByteArray("/opt/\xE9t\xE9/kestrow.TXT");
}

void HelpTest::help_file_path() {
    QFETCH(int, rules);
    QFETCH(QByteArray, executable);
    QFETCH(QByteArray, help);
    QCOMPARE(QByteArray::fromStdString(ui::help_file_path(executable.toStdString(), kRules[rules])),
             help);
}

void HelpTest::local_file_url_keeps_every_byte_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain") << QByteArray("/usr/lib/kestrow/kestrow.TXT")
                           << QByteArray("file:///usr/lib/kestrow/kestrow.TXT");
    QTest::newRow("blank, percent, hash, UTF-8")
        << QByteArray("/a b/50%/#1/\xC3\xA4.TXT")
        << QByteArray("file:///a%20b/50%25/%231/%C3%A4.TXT");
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
