#include "i18n/text.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "i18n/mo_catalogue.h"
#include "i18n/shipped_catalogues.h"

namespace kestrow::i18n {
namespace {

// Leaves English in use after each test.
class TextTest : public ::testing::Test {
protected:
    void TearDown() override { use_language(""); }
};

TEST_F(TextTest, ShowsTheChosenLanguage) {
    EXPECT_FALSE(use_language(""));
    EXPECT_EQ(language_in_use(), "");
    EXPECT_EQ(tr("no PATH given"), "no PATH given");

    for (const char* japanese : {"ja", "ja_JP"}) {
        SCOPED_TRACE(japanese);
        EXPECT_TRUE(use_language(japanese));
        EXPECT_EQ(language_in_use(), "ja");
        EXPECT_EQ(tr("no PATH given"), "PATH が指定されていません");
        // A text the catalogue does not hold stays as it is.
        EXPECT_EQ(tr("a text no catalogue holds"), "a text no catalogue holds");
    }

    EXPECT_FALSE(use_language("de_DE"));
    EXPECT_EQ(language_in_use(), "");
    EXPECT_EQ(tr("no PATH given"), "no PATH given");
}

TEST_F(TextTest, FillsNamedPlaceholders) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{path} を作成できません", "a{b}.txt を作成できません"},
        {"{count} of {count}: {path}", "3 of 3: a{b}.txt"},
        {"no placeholder", "no placeholder"},
        {"{unknown} stays, {path}", "{unknown} stays, a{b}.txt"},
        {"open { brace", "open { brace"},
        {"{}", "{}"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fill(c.text, {{"path", "a{b}.txt"}, {"count", "3"}}), c.expected);
    }
}

// The "{name}" placeholders of a text.
std::multiset<std::string> placeholders(std::string_view text) {
    static const std::regex placeholder(R"(\{[a-z_]+\})");
    std::multiset<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(ShippedCataloguesTest, EveryTranslationKeepsItsPlaceholders) {
    ASSERT_FALSE(shipped_catalogues().empty());
    for (const ShippedCatalogue& shipped : shipped_catalogues()) {
        SCOPED_TRACE(shipped.language);
        const std::optional<MoCatalogue> catalogue = MoCatalogue::read(shipped.bytes);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->header_field("Language"), shipped.language);
        EXPECT_FALSE(catalogue->entries().empty());
        for (const CatalogueEntry& entry : catalogue->entries()) {
            SCOPED_TRACE(entry.original);
            EXPECT_EQ(placeholders(entry.translation), placeholders(entry.original));
        }
    }
}

}  // namespace
}  // namespace kestrow::i18n
