// A list of 100,000 lines: the list views show the engine's lists without a
// copy of their own, so showing them takes next to no memory.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "platform/process_memory.h"
#include "platform/wide_text.h"
#include "tests/ui_win32/test_window.h"
#include "ui_win32/message_pump.h"

namespace kestrow::ui_win32::testing {
namespace {

using engine::ListId;

TEST(LongList, HundredThousandLinesAreShownWithoutCopies) {
    constexpr std::size_t kLines = 100000;
    TestWindow window;
    window.form.FormCreate({});
    ShowWindow(window.form.handle(), SW_SHOWNOACTIVATE);
    handle_pending_messages();
    engine::ResultLists& lists = window.form.lists();
    const std::size_t empty = platform::committed_private_bytes();
    for (std::size_t i = 0; i < kLines; ++i) {
        const std::string path = "C:\\archives\\collection\\folder-" + std::to_string(i / 100) +
                                 "\\archive-" + std::to_string(i) + ".lzh";
        lists.append(ListId::All, path);
        lists.append(i % 10 == 0 ? ListId::Ng : ListId::Ok, path);
    }
    const std::size_t before = platform::committed_private_bytes();
    handle_pending_messages();  // the views take the new lines
    UpdateWindow(window.form.handle());
    const std::size_t after = platform::committed_private_bytes();

    HWND all = window.control(lbList1);
    ASSERT_EQ(ListView_GetItemCount(all), static_cast<int>(kLines));
    wchar_t text[256] = {};
    ListView_GetItemText(all, kLines - 1, 0, text, 256);
    EXPECT_EQ(platform::narrow(text), lists.line(ListId::All, kLines - 1));
    // The lines themselves take memory (which shows that it is measured); a
    // view holding its own copy of every line would take dozens of bytes per
    // line, these views take less than ten per line of all three lists together.
    ASSERT_GT(before, empty + 20 * kLines);
    const std::size_t grown = after > before ? after - before : 0;
    EXPECT_LT(grown, 10 * (kLines + kLines)) << "grown by " << grown << " bytes";
    ShowWindow(window.form.handle(), SW_HIDE);
}

}  // namespace
}  // namespace kestrow::ui_win32::testing
