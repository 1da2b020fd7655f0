#include "html/selector.hpp"

#include <fmt/format.h>

#include "html/ascii.hpp"
#include "html/walk.hpp"

namespace html {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-'; }

class Compiler {
public:
    explicit Compiler(std::string_view text) : text_(text) {}

    std::expected<std::vector<Selector::Compound>, std::string> run() {
        std::vector<Selector::Compound> alternatives;
        while (true) {
            skip_space();
            auto compound = read_compound();
            if (!compound) return std::unexpected(compound.error());
            alternatives.push_back(std::move(*compound));
            skip_space();
            if (at_end()) return alternatives;
            if (peek() != ',')
                return fail("only lists of simple selectors joined by ',' are supported");
            ++pos_;
        }
    }

private:
    std::expected<Selector::Compound, std::string> read_compound() {
        Selector::Compound compound;
        bool empty = true;
        if (!at_end() && peek() == '*') {
            ++pos_;
            empty = false;
        } else if (!at_end() && is_name_start(peek())) {
            compound.type = ascii_lower(read_name());
            empty = false;
        }
        while (!at_end() && peek() == '[') {
            ++pos_;
            auto condition = read_condition();
            if (!condition) return std::unexpected(condition.error());
            compound.conditions.push_back(std::move(*condition));
            empty = false;
        }
        if (empty)
            return fail(at_end() ? "a selector is missing" : "this selector is not supported");
        if (!at_end() && !is_space(peek()) && peek() != ',')
            return fail("this selector is not supported");
        return compound;
    }

    std::expected<Selector::Condition, std::string> read_condition() {
        skip_space();
        if (at_end() || !is_name_start(peek())) return fail("an attribute name is expected");
        Selector::Condition condition{
            ascii_lower(read_name()), Selector::Condition::Test::present, {}};
        skip_space();
        if (!at_end() && peek() == '=') {
            ++pos_;
            condition.test = Selector::Condition::Test::equals;
        } else if (text_.substr(pos_, 2) == "*=") {
            pos_ += 2;
            condition.test = Selector::Condition::Test::contains;
        }
        if (condition.test != Selector::Condition::Test::present) {
            skip_space();
            auto value = read_value();
            if (!value) return std::unexpected(value.error());
            condition.value = std::move(*value);
            skip_space();
        }
        if (at_end() || peek() != ']') return fail("only [a], [a='v'] and [a*='v'] are supported");
        ++pos_;
        return condition;
    }

    std::expected<std::string, std::string> read_value() {
        if (at_end()) return fail("an attribute value is expected");
        char quote = peek();
        if (quote != '\'' && quote != '"') {
            if (!is_name_start(quote)) return fail("an attribute value is expected");
            return read_name();
        }
        std::size_t end = text_.find(quote, pos_ + 1);
        if (end == std::string_view::npos) return fail("the quoted value is not closed");
        std::string_view value = text_.substr(pos_ + 1, end - pos_ - 1);
        if (value.find_first_of("\\\n") != std::string_view::npos)
            return fail("escapes in values are not supported");
        pos_ = end + 1;
        return std::string(value);
    }

    std::string read_name() {
        std::size_t start = pos_;
        while (!at_end() && is_name_char(peek())) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    std::unexpected<std::string> fail(std::string_view reason) const {
        return std::unexpected(
            fmt::format("unsupported selector '{}' at offset {}: {}", text_, pos_, reason));
    }

    void skip_space() {
        while (!at_end() && is_space(peek())) ++pos_;
    }
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool condition_holds(Node node, const Selector::Condition& condition) {
    auto value = node.attribute(condition.name);
    if (!value) return false;
    switch (condition.test) {
        case Selector::Condition::Test::present:
            return true;
        case Selector::Condition::Test::equals:
            return *value == condition.value;
        // As in CSS, an empty substring matches nothing.
        case Selector::Condition::Test::contains:
            return !condition.value.empty() &&
                   value->find(condition.value) != std::string_view::npos;
    }
    return false;
}

bool compound_matches(Node node, const Selector::Compound& compound) {
    if (compound.type && !node.has_tag_name(*compound.type)) return false;
    for (const auto& condition : compound.conditions) {
        if (!condition_holds(node, condition)) return false;
    }
    return true;
}

}  // namespace

std::expected<Selector, std::string> Selector::compile(std::string_view text) {
    auto alternatives = Compiler(text).run();
    if (!alternatives) return std::unexpected(std::move(alternatives.error()));
    return Selector(std::move(*alternatives));
}

bool Selector::matches(Node node) const {
    if (!node.is_element()) return false;
    for (const auto& compound : alternatives_) {
        if (compound_matches(node, compound)) return true;
    }
    return false;
}

std::vector<Node> select_all(Node scope, const Selector& selector) {
    std::vector<Node> matches;
    for_each_descendant(scope, [&](Node node) {
        if (selector.matches(node)) matches.push_back(node);
    });
    return matches;
}

std::optional<Node> select_first(Node scope, const Selector& selector) {
    for (std::optional<Node> node = scope.first_child(); node; node = next_in_order(*node, scope)) {
        if (selector.matches(*node)) return node;
    }
    return std::nullopt;
}

}  // namespace html
