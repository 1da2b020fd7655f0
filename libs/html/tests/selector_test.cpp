/*
 * Checks which selectors compile and which elements they match, by parsing small fragments and
 * comparing the ids of the matches. One test runs a table of supported forms through compile and
 * select_all over a shared fixture, one holds select_first to the nodes below its starting point,
 * and one feeds compile texts that it must refuse.
 */
#include "html/selector.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/document.hpp"

namespace {

// Every element of the fixture carries an id; a match is listed by it.
const char* const kPage = R"(
<div id="d1">
  <a id="a1" href="/schematic/12/castle">one</a>
  <A id="a2" HREF="https://x.test/Products/ProductDetails.php?id=4">two</A>
  <a id="a3">three</a>
  <h4 id="h4">t</h4><img id="i1" src="" alt="Tower"><h3 id="h3">u</h3>
  <select id="s1" name="tag"><option id="o1" value="80">Farm</option></select>
  <custom-el id="c1" data-kind="Big Castle"></custom-el>
</div>)";

// An element without an id is listed as "?", so an unexpected match shows up in the comparison
// instead of being dropped.
std::vector<std::string> ids(const std::vector<html::Node>& nodes) {
    std::vector<std::string> out;
    for (auto node : nodes) out.emplace_back(node.attribute("id").value_or("?"));
    return out;
}

TEST(HtmlSelector, EachSupportedFormMatchesInDocumentOrder) {
    struct Case {
        const char* selector;
        std::vector<std::string> expected;
    };
    // Tag and attribute names match in either case, in the selector as in the page: a2 is written
    // with A and HREF there and is still found by "a" and "[href]". An element that fits several
    // alternatives of a list is expected once, as "option,option" shows.
    const std::vector<Case> cases = {
        {"a", {"a1", "a2", "a3"}},
        {"A", {"a1", "a2", "a3"}},
        {"custom-el", {"c1"}},
        {"*", {"d1", "a1", "a2", "a3", "h4", "i1", "h3", "s1", "o1", "c1"}},
        {"[href]", {"a1", "a2"}},
        {"a[HREF]", {"a1", "a2"}},
        {"[alt='Tower']", {"i1"}},
        {"[alt=\"Tower\"]", {"i1"}},
        {"[alt=Tower]", {"i1"}},
        {"[alt='tower']", {}},  // values are compared exactly
        {"[src='']", {"i1"}},   // present and empty
        {"[src*='']", {}},      // an empty substring matches nothing
        {"a[href*='/schematic/']", {"a1"}},
        {"a[href*='ProductDetails.php?id=']", {"a2"}},
        {"[data-kind*='g C']", {"c1"}},
        {"select[name='tag'][id='s1']", {"s1"}},
        {"select[name='tag'][id='s2']", {}},
        {"h3,h4,h5,h6", {"h4", "h3"}},  // document order, not list order
        {" img , a[href*='id='] ", {"a2", "i1"}},
        {"option,option", {"o1"}},
    };
    // Parsed as a fragment so that no head or body joins the tree; these have no id and would add
    // "?" to the result of "*".
    auto document = html::parse_fragment(kPage);
    ASSERT_TRUE(document);
    for (const auto& c : cases) {
        auto selector = html::Selector::compile(c.selector);
        // ASSERT ends the whole test here because the selector is dereferenced next; a wrong match
        // below only fails its own row.
        ASSERT_TRUE(selector) << c.selector << ": " << selector.error();
        EXPECT_EQ(ids(html::select_all(document->root(), *selector)), c.expected) << c.selector;
    }
}

TEST(HtmlSelector, FirstMatchIsAmongTheDescendantsOnly) {
    auto document = html::parse_fragment(
        "<div id='outer'><p id='p'><img id='deep' src='1'></p><div id='inner'><img "
        "id='late'></div></div>");
    ASSERT_TRUE(document);
    auto div = html::Selector::compile("div").value();
    auto img = html::Selector::compile("img").value();
    html::Node outer = *html::select_first(document->root(), div);
    EXPECT_EQ(outer.attribute("id"), "outer");
    // `outer` is a div itself, yet the search from it gives the div inside it: the starting node
    // is not a candidate.
    EXPECT_EQ(html::select_first(outer, div)->attribute("id"), "inner");
    EXPECT_EQ(html::select_first(outer, img)->attribute("id"), "deep");
    html::Node inner = *html::select_first(outer, div);
    EXPECT_EQ(html::select_first(inner, img)->attribute("id"), "late");
    // The image has no children, so nothing is found, although another image follows it in the
    // document: the search does not run on past its starting node's subtree.
    EXPECT_FALSE(html::select_first(*html::select_first(outer, img), img));
}

// A refusal is an error value, not a selector that matches nothing, so a caller can tell an
// unsupported text from a page without matches.
TEST(HtmlSelector, AnythingElseIsRefusedWhenCompiled) {
    for (const char* text : {"",
                             " ",
                             "a b",
                             "div > a",
                             "a + b",
                             "a ~ b",
                             ".card",
                             "a.card",
                             "#main",
                             "a:first-child",
                             "a::before",
                             "[href^='/x']",
                             "[href$='x']",
                             "[href~='x']",
                             "[href|='x']",
                             "[href='x' i]",
                             "[href='x'",
                             "[href",
                             "[='x']",
                             "[href=]",
                             "a,",
                             ",a",
                             "a,,b",
                             "*a",
                             "a*",
                             "[href='a\\'b']"}) {
        auto selector = html::Selector::compile(text);
        EXPECT_FALSE(selector) << "'" << text << "'";
        // EXPECT_FALSE lets the loop go on after a text that did compile, and then there is no
        // error to read.
        if (!selector) {
            EXPECT_NE(selector.error().find("unsupported selector"), std::string::npos);
        }
    }
}

}  // namespace
