#pragma once
// Parsing a page by the web standard's rules, under a budget of memory and time.

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <string_view>

#include "html/node.hpp"

namespace html {

struct ParseBudget {
    std::size_t max_bytes = std::size_t{256} << 20;
    std::chrono::nanoseconds max_time = std::chrono::seconds(2);
};

enum class ParseError {
    // The page needed more memory or time than the budget allows; nothing of it is kept.
    abandoned,
};

// A parsed page. It owns the parser's memory and a copy of the source; its nodes stay valid while
// it lives, also after a move.
class Document {
public:
    struct State;
    explicit Document(std::unique_ptr<State> state);
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    // The html element: the root of a whole document, or the element holding a fragment's nodes.
    Node root() const;

private:
    std::unique_ptr<State> state_;
};

std::expected<Document, ParseError> parse_document(std::string_view html,
                                                   const ParseBudget& budget = {});

// Parses `html` as the content of a body element.
std::expected<Document, ParseError> parse_fragment(std::string_view html,
                                                   const ParseBudget& budget = {});

}  // namespace html
