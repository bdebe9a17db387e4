#include "ui_core/error_text.h"

#include <new>
#include <string_view>

#include "output/output_error.h"
#include "platform/escaped.h"

namespace kestrow::ui_core {
namespace {

// `before`, the path as shown, `after`.
std::string with_path(std::string_view before, const std::string& path, std::string_view after) {
    std::string text(before);
    text += platform::escaped(path, platform::Escaping::Display);
    text += after;
    return text;
}

std::string output_error_text(const output::OutputError& error) {
    switch (error.fault()) {
        case output::OutputFault::Create:
            return with_path("ﾌｧｲﾙ ", error.path(), " を作成できません");
        case output::OutputFault::Write:
            return "ｽﾄﾘｰﾑへの書き込みｴﾗｰ";
        case output::OutputFault::LineBreakInLine:
            return with_path("行 ", error.path(), " は改行を含むため、ﾘｽﾄﾌｧｲﾙに書けません");
        case output::OutputFault::UnsafeBatchPath:
            return with_path("ﾊﾟｽ ", error.path(),
                             " は \" か改行を含むため、ﾊﾞｯﾁﾌｧｲﾙに書けません。"
                             "名前を .sh で終えるとｼｪﾙｽｸﾘﾌﾟﾄとして保存できます。");
        case output::OutputFault::NotInCodePage:
            return with_path("ﾊﾟｽ ", error.path(),
                             " はｼｽﾃﾑのｺｰﾄﾞﾍﾟｰｼﾞにない文字を含むため、ﾌｧｲﾙに書けません");
    }
    return error.what();
}

std::string message_of(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const output::OutputError& e) {
        return output_error_text(e);
    } catch (const std::bad_alloc&) {
        return "メモリが不足しています";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "An unexpected error occurred";
    }
}

}  // namespace

std::string error_text(const std::exception_ptr& error) {
    std::string text = message_of(error);
    if (!text.ends_with('.') && !text.ends_with("。")) text += '.';
    return text;
}

}  // namespace kestrow::ui_core
