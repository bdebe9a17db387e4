// Start-up and dropped items on the real window: the command line's folder
// checked at the first activation, its file before the window shows, and a
// built drop handle of folders and files.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>

#include "engine/file_search.h"
#include "platform/wide_text.h"
#include "tests/engine/temp_tree.h"
#include "tests/ui_win32/test_window.h"
#include "ui_win32/message_pump.h"

namespace kestrow::ui_win32::testing {
namespace {

using engine::ListId;
using engine::testing::TempTree;

// A drop handle as the shell makes it for `paths`: a DROPFILES header, then
// the wide paths, each ended by a zero, and one more zero.
HDROP drop_handle(const std::vector<std::string>& paths) {
    std::wstring names;
    // Each path keeps its own closing zero inside the string, so names.size() below counts the
    // terminators too. For "ab" and "c" the string holds a, b, 0, c, 0, 0: six characters, 12
    // bytes after the header.
    for (const std::string& path : paths)
        names += platform::widen(path) + L'\0';
    names += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    // GHND gives a movable, zero-filled block, so the header fields not set below stay zero; being
    // movable, it has to be locked before it can be written.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is an offset in bytes from the start of the header, not a pointer; it names the same
    // place as header + 1 in the copy below.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

void activate(const TestWindow& window) {
    // Sent straight to the form, so the test does not depend on the system granting the window the
    // foreground.
    SendMessageW(window.form.handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    // FormActivate runs from the message the activation posted.
    handle_pending_messages();
}

TEST(StartUp, WithoutArgumentsEdtDirShowsTheCurrentFolderAndNothingIsChecked) {
    TestWindow window;
    window.form.FormCreate({});
    activate(window);
    // "?" cannot be a Windows path, so a failed lookup of the current folder fails the comparison
    // instead of throwing.
    EXPECT_EQ(window.text(edtDir), engine::current_folder().value_or("?"));
    EXPECT_TRUE(window.shown_lines(ListId::All).empty());
    EXPECT_TRUE(window.dialogs.messages.empty());
}

TEST(StartUp, AFolderArgumentIsCheckedAtTheFirstActivationOnly) {
    TempTree tree;
    tree.file("a.lzh");
    tree.file("b.txt");
    TestWindow window;
    window.form.FormCreate({tree.root(), "*.*"});
    EXPECT_EQ(window.text(edtDir), tree.root());
    EXPECT_EQ(window.text(cbExt), "*.*");
    // FormCreate has filled in the folder and the mask, but the check itself waits for the
    // activation.
    EXPECT_TRUE(window.shown_lines(ListId::All).empty());

    activate(window);
    EXPECT_EQ(window.dialogs.messages, std::vector<std::string>{"終了しました"});
    EXPECT_EQ(window.shown_lines(ListId::All).size(), 2u);
    // The recorded messages and the lines add up over the test, so a second check would show as a
    // further message or as a changed number of lines.
    activate(window);
    EXPECT_EQ(window.dialogs.messages.size(), 1u);
    EXPECT_EQ(window.shown_lines(ListId::All).size(), 2u);
}

TEST(StartUp, AFileArgumentIsCheckedBeforeTheWindowShows) {
    TempTree tree;
    tree.file("表ソ能.lzh");
    TestWindow window;
    window.form.FormCreate({tree.path("表ソ能.lzh"), "*.*"});
    // No message is handled between FormCreate and these expectations, so the file's lines must be
    // there when FormCreate returns. The mask argument is taken over, while edtDir stays empty
    // because the argument is a file.
    EXPECT_FALSE(IsWindowVisible(window.form.handle()));
    EXPECT_EQ(window.shown_lines(ListId::All), std::vector{tree.path("表ソ能.lzh")});
    EXPECT_EQ(window.shown_lines(ListId::Ok), std::vector{tree.path("表ソ能.lzh")});
    EXPECT_EQ(window.text(edtDir), "");
    EXPECT_EQ(window.text(cbExt), "*.*");
    EXPECT_TRUE(window.dialogs.messages.empty());
}

TEST(Drop, FoldersAndAFileAreCheckedInOrderWithOneMessage) {
    TempTree tree;
    tree.file("one/a.lzh");
    tree.file("two/bad.lzh");
    tree.file("한 表.txt");
    TestWindow window;
    window.form.FormCreate({});
    DragAcceptFiles(window.form.handle(), TRUE);
    // "gone" is never created in the tree: it stands for an item that vanished before the drop was
    // handled, and must give a line of its own without stopping the rest.
    const HDROP drop = drop_handle(
        {tree.path("one"), tree.path("two"), tree.path("한 表.txt"), tree.path("gone")});
    SendMessageW(window.form.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);

    EXPECT_EQ(window.shown_lines(ListId::All),
              (std::vector{tree.path("one/a.lzh"), tree.path("two/bad.lzh"), tree.path("한 表.txt"),
                           tree.path("gone") + ":Not Found"}));
    EXPECT_EQ(window.shown_lines(ListId::Ng), std::vector{tree.path("two/bad.lzh")});
    // The last folder dropped stays in edtDir; neither the file nor the missing path after it
    // replaces it.
    EXPECT_EQ(window.text(edtDir), tree.path("two"));
    EXPECT_EQ(window.dialogs.messages, std::vector<std::string>{"終了しました"});
}

}  // namespace
}  // namespace kestrow::ui_win32::testing
