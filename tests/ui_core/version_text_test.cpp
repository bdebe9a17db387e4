// The version the windows show comes from the project version.
#include "ui_core/version_text.h"

#include <gtest/gtest.h>

#include <string>

#include "version/version.h"

namespace kestrow::ui_core {
namespace {

// "1.0.0" gives "1.00", "2.13.1" gives "2.13": the minor always in two digits.
std::string short_form(const std::string& version) {
    const std::size_t first = version.find('.');
    const std::size_t second = version.find('.', first + 1);
    const std::string minor = version.substr(first + 1, second - first - 1);
    std::string text = version.substr(0, first);
    text += minor.size() < 2 ? ".0" : ".";
    text += minor;
    return text;
}

TEST(VersionText, CaptionAndAboutLineCarryTheProjectVersion) {
    EXPECT_EQ(kVersionShort, short_form(kVersion));
    EXPECT_EQ(about_version_line(), std::string("Version ") + kVersionShort);
    EXPECT_EQ(main_window_caption(), "Kestrow " + about_version_line());
}

}  // namespace
}  // namespace kestrow::ui_core
