// The plural rules of catalogue headers, as the languages' catalogues carry
// them: each family's rule gives each count its form.
#include "i18n/plural_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrow::i18n {
namespace {

struct Family {
    const char* name;
    const char* plural_forms;
    unsigned long forms;
    // The form for the counts 0, 1, 2, 3, 5, 11, 12, 21, 22, 25, 101, 102, 111, 1000000.
    std::vector<unsigned long> expected;
};

constexpr unsigned long kCounts[] = {0, 1, 2, 3, 5, 11, 12, 21, 22, 25, 101, 102, 111, 1000000};

TEST(PluralRuleTest, GivesEachCountItsForm) {
    const Family families[] = {
        {"Japanese", "nplurals=1; plural=0;", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"English", "nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"French", "nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"Polish",
         "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 1, 2, 2, 2, 2, 1, 2, 2, 1, 2, 2}},
        {"Russian",
         "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
         "n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 1, 2, 2, 2, 0, 1, 2, 0, 1, 2, 2}},
        {"Czech",
         "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
         3,
         {2, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"Irish",
         "nplurals=5; plural=n==1 ? 0 : n==2 ? 1 : (n>2 && n<7) ? 2 :(n>6 && n<11) ? 3 : 4;",
         5,
         {4, 0, 1, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"Arabic",
         "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
         "n%100>=11 ? 4 : 5);",
         6,
         {0, 1, 2, 3, 3, 4, 4, 4, 4, 4, 5, 5, 4, 5}},
        // Written with "!", "+", "-", "*", "/" and no spaces, as a header may.
        {"arithmetic",
         "nplurals=2;plural=!(n*2-2)+(n/2)%2*0;",
         2,
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        const std::optional<PluralRule> rule = PluralRule::read(family.plural_forms);
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->forms(), family.forms);
        std::vector<unsigned long> forms;
        for (const unsigned long n : kCounts)
            forms.push_back(rule->form(n));
        EXPECT_EQ(forms, family.expected);
    }
}

TEST(PluralRuleTest, EnglishWithoutARule) {
    const PluralRule english;
    EXPECT_EQ(english.forms(), 2u);
    EXPECT_EQ(english.form(1), 0u);
    for (const unsigned long n : {0ul, 2ul, 21ul, 1000000ul})
        EXPECT_EQ(english.form(n), 1u) << n;
}

TEST(PluralRuleTest, RefusesWhatIsNoRule) {
    const char* const wrong[] = {
        "",
        "nplurals=2;",                        // no expression
        "plural=(n != 1);",                   // no number of forms
        "nplurals=0; plural=0;",              // no form at all
        "nplurals=n; plural=0;",              // not a number of forms
        "nplurals=2; plural=(n != 1;",        // unclosed
        "nplurals=2; plural=n != ;",          // an operand missing
        "nplurals=2; plural=n ? 1;",          // a choice without its ':'
        "nplurals=2; plural=n = 1;",          // no C operator
        "nplurals=2; plural=(n != 1) 1;",     // more after the expression
        "nplurals=2; plural=m != 1;",         // no such variable
        "nplurals=3; plural=n % 10 == 1 &&;"  // an operand missing at the end
    };
    for (const char* text : wrong)
        EXPECT_FALSE(PluralRule::read(text)) << text;
}

TEST(PluralRuleTest, DivisionByZeroGivesTheFirstForm) {
    const std::optional<PluralRule> rule =
        PluralRule::read("nplurals=2; plural=n / (n - n) + 1 % 0;");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->form(7), 0u);
}

}  // namespace
}  // namespace kestrow::i18n
