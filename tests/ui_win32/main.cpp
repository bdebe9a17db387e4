// The window tests' entry: the common controls and COM, as the program sets
// them up, then every test on the one window thread.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "i18n/text.h"

int main(int argc, char** argv) {
    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX),
        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // The specified window's texts: its Japanese ones.
    kestrow::i18n::use_language("ja");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
