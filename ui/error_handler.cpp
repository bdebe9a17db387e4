#include "ui/error_handler.h"

#include <new>

namespace kestrow::ui {
namespace {

QString message_of(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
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
