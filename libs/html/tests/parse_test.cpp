#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "html/document.hpp"
#include "html/selector.hpp"
#include "html/text.hpp"

namespace {

std::vector<std::string> tag_names(const std::vector<html::Node>& nodes) {
    std::vector<std::string> names;
    for (auto node : nodes) {
        if (node.is_element()) names.push_back(node.tag_name());
    }
    return names;
}

std::string repeat(std::string_view unit, int times) {
    std::string out;
    out.reserve(unit.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// Budgets of the tests' own: the default's two seconds are wall-clock time, which a loaded
// machine running many sanitizer builds at once can use up on an ordinary page, and which a
// fast one might not use up on a runaway page.
constexpr html::ParseBudget kGenerous{.max_time = std::chrono::minutes(2)};
constexpr html::ParseBudget kTiny{.max_time = std::chrono::milliseconds(20)};

TEST(HtmlParse, FragmentKeepsItsNodesWhereAWholeDocumentMovesThemIntoHeadAndBody) {
    const std::string page =
        "<title>T</title><a href='/schematic/1/'>One</a><tr><td>cell</td></tr>";

    auto document = html::parse_document(page);
    ASSERT_TRUE(document);
    EXPECT_EQ(tag_names(document->root().children()), (std::vector<std::string>{"head", "body"}));

    auto fragment = html::parse_fragment(page);
    ASSERT_TRUE(fragment);
    // No head or body of its own: the title stays in place, a stray table row is dropped alike.
    EXPECT_EQ(tag_names(fragment->root().children()), (std::vector<std::string>{"title", "a"}));
    EXPECT_EQ(html::element_text(fragment->root()), "T One cell");
    EXPECT_EQ(html::element_text(document->root()), "T One cell");

    auto body = html::Selector::compile("body").value();
    EXPECT_TRUE(html::select_first(document->root(), body));
    EXPECT_FALSE(html::select_first(fragment->root(), body));
}

TEST(HtmlParse, NodesStayValidAfterTheDocumentMovesAndSiblingsFollowDocumentOrder) {
    auto parsed =
        html::parse_document("<h2>Description</h2> <p></p>\n<!-- c --><p>Text <b>here</b></p>");
    ASSERT_TRUE(parsed);
    html::Node heading = *html::select_first(parsed->root(), html::Selector::compile("h2").value());
    html::Document moved = std::move(*parsed);

    std::vector<html::NodeKind> kinds;
    std::string last_text;
    for (auto node = heading.next_sibling(); node; node = node->next_sibling()) {
        kinds.push_back(node->kind());
        if (node->is_element()) last_text = html::element_text(*node);
    }
    using K = html::NodeKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::text, K::element, K::text, K::comment, K::element}));
    EXPECT_EQ(last_text, "Text here");
    EXPECT_EQ(heading.parent()->tag_name(), "body");
    EXPECT_EQ(moved.root().tag_name(), "html");
}

TEST(HtmlParse, PathologicalNestingIsHandledWithinTheBudget) {
    // Deep nesting of <b> costs gigabytes when parse errors are recorded (each copies the stack of
    // open elements); without them it parses in a small part of the budget.
    auto bold = html::parse_document(repeat("<b>", 20000), kGenerous);
    ASSERT_TRUE(bold);
    EXPECT_EQ(html::select_all(bold->root(), html::Selector::compile("b").value()).size(), 20000u);

    // 100,000 nested <div> take the parser far longer than a tiny budget allows.
    auto divs = html::parse_document(repeat("<div>", 100000), kTiny);
    ASSERT_FALSE(divs);
    EXPECT_EQ(divs.error(), html::ParseError::abandoned);
    EXPECT_FALSE(html::parse_fragment(repeat("<div>", 100000), kTiny));
}

TEST(HtmlParse, MemoryBudgetAbandonsTheParse) {
    std::string page = repeat("<p class='card'><a href='/x'>item</a></p>", 2000);
    EXPECT_TRUE(html::parse_document(page, {.max_bytes = std::size_t{64} << 20}));
    auto small = html::parse_document(page, {.max_bytes = std::size_t{64} << 10});
    ASSERT_FALSE(small);
    EXPECT_EQ(small.error(), html::ParseError::abandoned);
    auto instant = html::parse_fragment(page, {.max_time = std::chrono::nanoseconds(0)});
    EXPECT_FALSE(instant);
}

TEST(HtmlParse, OrdinaryPageIsUnaffectedByTheBudget) {
    std::string card =
        "<div class=\"card\"><a href=\"/Products/ProductDetails.php?id=ID\"><img "
        "src=\"/img/ID.png\" alt=\"x\">"
        "<h4>Castle &amp; keep</h4></a><p>Some description text that runs on for a while, with "
        "<em>inline</em> markup &nbsp; and entities.</p><table><tr><td>Posted "
        "on</td><td>2024</td></tr></table></div>\n";
    std::string page =
        "<!DOCTYPE html><html><head><title>Browse</title><style>.card{color:red}</style>"
        "<script>var a = 1 < 2;</script></head><body>" +
        repeat(card, 4000) + "</body></html>";
    ASSERT_GT(page.size(), 1000000u);
    auto document = html::parse_document(page, kGenerous);
    ASSERT_TRUE(document);
    auto links = html::select_all(
        document->root(), html::Selector::compile("a[href*='ProductDetails.php?id=']").value());
    ASSERT_EQ(links.size(), 4000u);
    auto heading = html::select_first(links.back(), html::Selector::compile("h3,h4,h5,h6").value());
    ASSERT_TRUE(heading);
    EXPECT_EQ(html::element_text(*heading), "Castle & keep");
}

}  // namespace
