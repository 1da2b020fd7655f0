/*
 * Checks the text drawn from parsed markup: how text nodes are joined, what counts as white space,
 * and that head and script contents are included. The last test puts both the text and the markup
 * of a very deep tree through the same nesting.
 */
#include "html/text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "html/document.hpp"
#include "html/selector.hpp"
#include "html/serialize.hpp"

namespace {

std::string first_text(const std::string& page, const char* selector) {
    auto document = html::parse_document(page);
    auto node = html::select_first(document->root(), html::Selector::compile(selector).value());
    return node ? html::element_text(*node) : "<none>";
}

TEST(HtmlText, TextNodesAreJoinedAndWhiteSpaceCollapsed) {
    struct Case {
        const char* page;
        const char* selector;
        const char* expected;
    };
    const Case cases[] = {
        {"<h4>\n   Big \n\t Castle  </h4>", "h4", "Big Castle"},
        {"<p>Cas<b>tle</b>s</p>", "p", "Cas tle s"},  // touching text nodes get a space
        {"<p>a<script>var x;</script><style>.c{}</style>b</p>", "p", "a var x; .c{} b"},
        {"<p>one&nbsp;&nbsp;two\u3000three</p>", "p", "one two three"},
        {"<p>&lt;b&gt; &amp;</p>", "p", "<b> &"},
        {"<p> <!-- not text --> </p>", "p", ""},
        {"<p></p>", "p", ""},
        {"<option value='80'>\n  Farm\n</option>", "option", "Farm"},
        {"<p>caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve</p>", "p",
         "caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve"},
    };
    for (const auto& c : cases) EXPECT_EQ(first_text(c.page, c.selector), c.expected) << c.page;
    EXPECT_EQ(html::collapse_white_space("  a \n b  "), "a b");
}

TEST(HtmlText, RootTextCoversHeadAndBody) {
    auto document = html::parse_document(
        "<html><head><title>Non-free</title><script>payment</script></head><body>Subscription</"
        "body></html>");
    EXPECT_EQ(html::element_text(document->root()), "Non-free payment Subscription");
}

TEST(HtmlText, DeepNestingIsWalkedWithoutRecursion) {
    std::string page;
    // No span is closed, so each one nests inside the one before and the tree becomes 5000 levels
    // deep.
    for (int i = 0; i < 5000; ++i) page += "<span>w";
    auto document = html::parse_fragment(page);
    ASSERT_TRUE(document);
    std::string text = html::element_text(document->root());
    // 5000 one-letter words with 4999 single spaces between them make 9999 characters.
    EXPECT_EQ(text.size(), 5000u * 2 - 1);
    std::string markup = html::inner_html(document->root());
    EXPECT_EQ(markup.size(), 5000u * std::string("<span>w</span>").size());
    // The last 14 characters are two end tags of seven each: elements still open when the nodes
    // run out are closed too.
    EXPECT_EQ(markup.substr(markup.size() - 14), "</span></span>");
}

}  // namespace
