// Which of a translation's plural forms goes with a count. A catalogue tells
// it in its header, as gettext's catalogues do:
//   Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1
//   : 2);
// the number of forms, and a C expression of the count n that gives the form.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrow::i18n {

class PluralRule {
public:
    // English's rule: one form for 1, the other for every other count.
    PluralRule();

    // The rule of a Plural-Forms value; nothing when it is not one (no
    // nplurals or plural, or an expression that does not read to its end).
    static std::optional<PluralRule> read(std::string_view plural_forms);

    unsigned long forms() const { return forms_; }

    // The form for `n`, as the expression gives it (not checked against
    // forms(); a division by zero gives 0).
    unsigned long form(unsigned long n) const;

    // The parts of a read expression, in a tree; public for the reader.
    struct Node;

private:
    unsigned long forms_;
    std::shared_ptr<const Node> expression_;
};

}  // namespace kestrow::i18n
