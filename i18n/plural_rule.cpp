/*
 * Reads a Plural-Forms value into an expression tree and evaluates that tree for a count. field
 * cuts out the two values, a Reader turns each into nodes, and PluralRule keeps the number of
 * forms and the root; form then walks the tree through value_of on each call. A syntax error
 * travels up through the Reader as a null pointer, and read turns it into nothing. Nodes are held
 * as const, so copies of a rule can share one tree.
 */
#include "i18n/plural_rule.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace kestrow::i18n {

// A number, n, or an operator with its operands (one for "!", three for "?:").
struct PluralRule::Node {
    enum class Kind { Number, Count, Not, Binary, Choice } kind;
    unsigned long value = 0;
    // Empty or a view of a string literal, never of the text read, so the tree may outlive that
    // text.
    std::string_view op;
    std::shared_ptr<const Node> a, b, c;
};

namespace {

using Node = PluralRule::Node;
using NodePtr = std::shared_ptr<const Node>;

NodePtr make(Node::Kind kind, unsigned long value = 0, std::string_view op = {}, NodePtr a = {},
             NodePtr b = {}, NodePtr c = {}) {
    return std::make_shared<Node>(Node{kind, value, op, std::move(a), std::move(b), std::move(c)});
}

// A recursive descent over the expression, lowest precedence first, as C
// reads it; every method leaves `rest` after what it read, and gives null
// when the text is not an expression.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    NodePtr whole() {
        NodePtr e = choice();
        skip_space();
        // Text left over means it was no expression: "n 1" reads the n and is refused for the 1.
        return rest_.empty() ? e : nullptr;
    }

private:
    NodePtr choice() {
        NodePtr condition = binary(0);
        if (!condition || !take("?")) return condition;
        NodePtr then = choice();
        if (!then || !take(":")) return nullptr;
        // Reading a whole choice here groups to the right: in "n==1 ? 0 : n==2 ? 1 : 2" the second
        // choice is the last operand of the first.
        NodePtr otherwise = choice();
        if (!otherwise) return nullptr;
        return make(Node::Kind::Choice, 0, "?", condition, then, otherwise);
    }

    // The binary operators by level, the loosest first; at each level the
    // longer operator is tried before its prefix.
    static constexpr std::string_view kLevels[][4] = {
        {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"},
    };
    static constexpr std::size_t kLevelCount = std::size(kLevels);

    NodePtr binary(std::size_t level) {
        if (level == kLevelCount) return unary();
        NodePtr left = binary(level + 1);
        // Each turn makes the tree so far the left operand, so operators of one level group to the
        // left: "9-4-2" is (9-4)-2, which gives 3. Operands come from the next level, which binds
        // tighter.
        while (left) {
            std::string_view found;
            for (std::string_view op : kLevels[level]) {
                if (!op.empty() && take(op)) {
                    found = op;
                    break;
                }
            }
            if (found.empty()) return left;
            NodePtr right = binary(level + 1);
            if (!right) return nullptr;
            left = make(Node::Kind::Binary, 0, found, left, right);
        }
        return left;
    }

    NodePtr unary() {
        skip_space();
        // "!" but not the start of "!=".
        if (rest_.starts_with('!') && !rest_.starts_with("!=")) {
            rest_.remove_prefix(1);
            // The operand is itself a unary, so "!n==1" means (!n)==1, and "!!n" reads too.
            NodePtr operand = unary();
            if (!operand) return nullptr;
            return make(Node::Kind::Not, 0, "!", operand);
        }
        if (take("(")) {
            NodePtr inner = choice();
            return inner && take(")") ? inner : nullptr;
        }
        if (take("n")) return make(Node::Kind::Count);
        unsigned long value = 0;
        // A number too large for unsigned long is reported as an error as well, and refuses the
        // expression.
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        if (error != std::errc{} || end == rest_.data()) return nullptr;
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
        return make(Node::Kind::Number, value);
    }

    bool take(std::string_view token) {
        skip_space();
        if (!rest_.starts_with(token)) return false;
        rest_.remove_prefix(token.size());
        return true;
    }

    void skip_space() {
        while (!rest_.empty() && std::isspace(static_cast<unsigned char>(rest_.front())))
            rest_.remove_prefix(1);
    }

    std::string_view rest_;
};

unsigned long binary_value(std::string_view op, unsigned long a, unsigned long b) {
    if (op == "||") return a || b;
    if (op == "&&") return a && b;
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    // Only "/" and "%" get this far, and for both a divisor of 0 would be undefined.
    if (b == 0) return 0;
    return op == "/" ? a / b : a % b;
}

// Works from the leaves up. In "n%100<10 || n%100>=20" a count of 12 gives 0 on both sides, so 0;
// a count of 22 gives 0 and 1, so 1.
unsigned long value_of(const Node& node, unsigned long n) {
    switch (node.kind) {
        case Node::Kind::Number:
            return node.value;
        case Node::Kind::Count:
            return n;
        case Node::Kind::Not:
            return !value_of(*node.a, n);
        case Node::Kind::Choice:
            return value_of(*node.a, n) ? value_of(*node.b, n) : value_of(*node.c, n);
        case Node::Kind::Binary:
            // "&&" and "||" have no side effects to skip: both operands are read.
            return binary_value(node.op, value_of(*node.a, n), value_of(*node.b, n));
    }
    return 0;
}

// The text after "`name`=" up to the next ';' (or the end), when there is one.
std::optional<std::string_view> field(std::string_view text, std::string_view name) {
    std::size_t at = 0;
    // A hit that is not the whole name is passed over: for "plural" in "nplurals=3; plural=n>1"
    // the first hit, at 1, follows an "n"; the second, at 12, follows a space and has the "="
    // after it.
    while ((at = text.find(name, at)) != std::string_view::npos) {
        // Not "nplurals" when looking for "plural".
        const bool starts = at == 0 || text[at - 1] == ' ' || text[at - 1] == ';';
        std::size_t after = at + name.size();
        while (after < text.size() && text[after] == ' ')
            ++after;
        if (starts && after < text.size() && text[after] == '=') {
            const std::string_view value = text.substr(after + 1);
            return value.substr(0, value.find(';'));
        }
        at += name.size();
    }
    return std::nullopt;
}

}  // namespace

// n != 1 is 0 for a count of one and 1 for every other, 0 included: just the two form numbers.
PluralRule::PluralRule()
    : forms_(2),
      expression_(make(Node::Kind::Binary, 0, "!=", make(Node::Kind::Count),
                       make(Node::Kind::Number, 1))) {}

std::optional<PluralRule> PluralRule::read(std::string_view plural_forms) {
    const std::optional<std::string_view> count = field(plural_forms, "nplurals");
    const std::optional<std::string_view> expression = field(plural_forms, "plural");
    if (!count || !expression) return std::nullopt;
    NodePtr forms = Reader(*count).whole();
    NodePtr tree = Reader(*expression).whole();
    // The number of forms must be one plain number of at least 1; "1+1" reads, but its root is not
    // a Number.
    if (!forms || forms->kind != Node::Kind::Number || forms->value == 0 || !tree)
        return std::nullopt;
    PluralRule rule;
    rule.forms_ = forms->value;
    rule.expression_ = tree;
    return rule;
}

unsigned long PluralRule::form(unsigned long n) const {
    return value_of(*expression_, n);
}

}  // namespace kestrow::i18n
