#pragma once
// A small CSS selector matcher: type selectors and "*", the attribute conditions [a], [a='v'] and
// [a*='v'] after an optional type (a[href*='/x/']), and lists of these joined by ",". Anything
// else, combinators and pseudo-classes included, is refused when the selector is compiled.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "html/node.hpp"

namespace html {

class Selector {
public:
    // Fails with a text naming the selector and what in it is not supported.
    static std::expected<Selector, std::string> compile(std::string_view text);

    bool matches(Node node) const;

    struct Condition {
        enum class Test { present, equals, contains };
        std::string name;  // lower case
        Test test;
        std::string value;
    };
    struct Compound {
        std::optional<std::string> type;  // lower case; none for "*"
        std::vector<Condition> conditions;
    };

private:
    explicit Selector(std::vector<Compound> alternatives)
        : alternatives_(std::move(alternatives)) {}
    std::vector<Compound> alternatives_;
};

// The elements below `scope` that match, in document order (`scope` itself is not a candidate).
std::vector<Node> select_all(Node scope, const Selector& selector);
std::optional<Node> select_first(Node scope, const Selector& selector);

}  // namespace html
