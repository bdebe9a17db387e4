// The window's decisions are tested with the texts of the specified window:
// its Japanese ones.
#include <gtest/gtest.h>

#include "i18n/text.h"

int main(int argc, char** argv) {
    kestrow::i18n::use_language("ja");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
