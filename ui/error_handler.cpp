#include "ui/error_handler.h"

#include <new>

#include "output/output_error.h"
#include "ui/display_text.h"

namespace kestrow::ui {
namespace {

QString output_error_text(const output::OutputError& error) {
    const QString path = display_text(error.path());
    switch (error.fault()) {
        case output::OutputFault::Create:
            return QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path);
        case output::OutputFault::Write:
            return QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
        case output::OutputFault::LineBreakInLine:
            return QStringLiteral("行 %1 は改行を含むため、ﾘｽﾄﾌｧｲﾙに書けません").arg(path);
        case output::OutputFault::UnsafeBatchPath:
            return QStringLiteral(
                       "ﾊﾟｽ %1 は \" か改行を含むため、ﾊﾞｯﾁﾌｧｲﾙに書けません。"
                       "名前を .sh で終えるとｼｪﾙｽｸﾘﾌﾟﾄとして保存できます。")
                .arg(path);
        case output::OutputFault::NotInCodePage:
            return QStringLiteral("ﾊﾟｽ %1 はｼｽﾃﾑのｺｰﾄﾞﾍﾟｰｼﾞにない文字を含むため、ﾌｧｲﾙに書けません")
                .arg(path);
    }
    return QString::fromUtf8(error.what());
}

QString message_of(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const output::OutputError& e) {
        return output_error_text(e);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("メモリが不足しています");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred");
    }
}

}  // namespace

QString error_text(const std::exception_ptr& error) {
    QString text = message_of(error);
    if (!text.endsWith(u'.') && !text.endsWith(u'。')) text += u'.';
    return text;
}

void show_error(Dialogs& dialogs, const std::exception_ptr& error) {
    dialogs.show_error(error_text(error));
}

}  // namespace kestrow::ui
