/*
 * Checks a folder of sample archives through a TForm1 wired to LhaArchiveCheck, then compares its
 * three lists with the names expected. init empties the shared fake dialogs first, so the one
 * message compared comes from this check.
 */
#include "tests/ui/real_check_test.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <set>

#include "engine/lha_archive_check.h"
#include "tests/ui/fake_dialogs.h"
#include "ui/kw_main.h"

namespace kestrow::ui::test {
namespace {

// Returns a set, so row order does not matter. Paths are made relative to `folder`:
// <samples>/sub/inner.lzh becomes sub/inner.lzh.
std::set<QString> lines_of(const TForm1& form, const char* list, const QString& folder) {
    std::set<QString> lines;
    const QAbstractItemModel* model = form.findChild<QListView*>(list)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines.insert(QDir(folder).relativeFilePath(model->index(row, 0).data().toString()));
    return lines;
}

}  // namespace

void RealCheckTest::init() {
    fake_dialogs().reset();
}

void RealCheckTest::checking_the_samples_fills_the_lists_and_finishes() {
    const QString samples = QStringLiteral(KESTROW_SAMPLES_DIR);
    if (!QDir(samples).exists()) QSKIP("the samples folder is missing");
    engine::LhaArchiveCheck archive_check;
    TForm1 form(fake_dialogs(), archive_check);
    form.findChild<QLineEdit*>("edtDir")->setText(samples);
    QTest::mouseClick(form.findChild<QPushButton*>("btnStart"), Qt::LeftButton);

    // Compared without waiting: the click must return only after the check has ended.
    QCOMPARE(fake_dialogs().messages, std::vector<QString>{"終了しました"});
    const std::set<QString> sound = {"docs.lzh", "MANUAL.LZH", "Changes.Lzh", "sub/inner.lzh"};
    const std::set<QString> damaged = {"not-an-archive.lzh", "truncated.lzh", "sub/bitflip.LZH"};
    // lbList1 holds both kinds: 4 sound and 3 damaged archives make 7 lines.
    std::set<QString> all = sound;
    all.insert(damaged.begin(), damaged.end());
    QCOMPARE(lines_of(form, "lbList1", samples), all);
    QCOMPARE(lines_of(form, "lbList2", samples), sound);
    QCOMPARE(lines_of(form, "lbList3", samples), damaged);
}

}  // namespace kestrow::ui::test
