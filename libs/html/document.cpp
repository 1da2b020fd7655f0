#include "html/document.hpp"

#include <gumbo.h>

#include <cstdint>
#include <limits>
#include <string>

#include "html/arena.hpp"

namespace html {

struct Document::State {
    State(std::string_view html, const ParseBudget& budget)
        : source(html), arena(budget.max_bytes, budget.max_time) {}
    std::string source;  // gumbo's nodes point into it
    detail::Arena arena;
    GumboOutput* output = nullptr;  // lives in the arena
};

Document::Document(std::unique_ptr<State> state) : state_(std::move(state)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Node Document::root() const { return Node(state_->output->root); }

namespace {

std::expected<Document, ParseError> parse(std::string_view html, const ParseBudget& budget,
                                          bool fragment) {
    // gumbo counts positions in 32 bits.
    if (html.size() > std::numeric_limits<std::uint32_t>::max())
        return std::unexpected(ParseError::abandoned);
    auto state = std::make_unique<Document::State>(html, budget);
    state->output =
        detail::parse_in_arena(state->arena, state->source.data(), state->source.size(), fragment);
    if (state->output == nullptr) return std::unexpected(ParseError::abandoned);
    return Document(std::move(state));
}

}  // namespace

std::expected<Document, ParseError> parse_document(std::string_view html,
                                                   const ParseBudget& budget) {
    return parse(html, budget, false);
}

std::expected<Document, ParseError> parse_fragment(std::string_view html,
                                                   const ParseBudget& budget) {
    return parse(html, budget, true);
}

}  // namespace html
