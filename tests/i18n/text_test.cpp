#include "i18n/text.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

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

// English picks its form by the count as it always did; Japanese has one
// form for every count.
TEST_F(TextTest, ChoosesTheFormForACount) {
    const char* one = ", {count} folder could not be read";
    const char* many = ", {count} folders could not be read";
    const std::pair<unsigned long, const char*> english[] = {{0, many}, {1, one}, {2, many}};
    for (const auto& [n, text] : english)
        EXPECT_EQ(trn(one, many, n), text) << n;
    EXPECT_EQ(trnc("a context", "one", "many", 1), "one");
    ASSERT_TRUE(use_language("ja"));
    for (const unsigned long n : {0ul, 1ul, 2ul, 100ul})
        EXPECT_EQ(trn(one, many, n), "、読めなかったフォルダ {count} 個") << n;
    EXPECT_EQ(trn("not held", "not held either", 2), "not held either");
    EXPECT_EQ(trnc("a context", "one", "many", 1), "one");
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

// The forms of a text with plural forms ("one\0many"), or the text alone.
std::vector<std::string_view> forms(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t end;
    while ((end = text.find('\0')) != std::string_view::npos) {
        found.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    found.push_back(text);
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
            // Every form of a translation keeps the placeholders of the
            // English text (of its form for many, where it has plural forms).
            const std::vector<std::string_view> english = forms(entry.original);
            for (const std::string_view form : forms(entry.translation))
                EXPECT_EQ(placeholders(form), placeholders(english.back()));
        }
    }
}

}  // namespace
}  // namespace kestrow::i18n
