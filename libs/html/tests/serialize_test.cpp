/*
 * Checks inner_html by parsing a fragment, picking a node with a selector and comparing its markup
 * with the expected text. One test goes through a table of escaping, void, raw-text, foreign and
 * misnested elements; the other parses the output again and expects it to come out unchanged.
 */
#include "html/serialize.hpp"

#include <gtest/gtest.h>

#include <string>

#include "html/document.hpp"
#include "html/selector.hpp"

namespace {

std::string inner_of_first(const std::string& page, const char* selector) {
    auto document = html::parse_fragment(page);
    auto node = html::select_first(document->root(), html::Selector::compile(selector).value());
    return node ? html::inner_html(*node) : "<none>";
}

TEST(HtmlSerialize, InnerHtmlFollowsTheFragmentSerialisationRules) {
    struct Case {
        const char* page;
        const char* expected;
    };
    const Case cases[] = {
        // Text: &, <, > and the no-break space escaped; quotes left alone.
        {"<div>a &amp; b &lt;c&gt; \"q\" 'q'&nbsp;x</div>", "a &amp; b &lt;c&gt; \"q\" 'q'&nbsp;x"},
        // Attributes: double quotes always, with &, ", <, > and the no-break space escaped.
        {"<div><a href='/x?a=1&amp;b=\"2\"' title=\"<b>&nbsp;'\" hidden>l</a></div>",
         "<a href=\"/x?a=1&amp;b=&quot;2&quot;\" title=\"&lt;b&gt;&nbsp;'\" hidden=\"\">l</a>"},
        // Void elements have no end tag; names and attribute names come out in lower case.
        {"<div>a<BR>b<IMG SRC='p.png' Alt=x><hr/><input type=checkbox checked></div>",
         "a<br>b<img src=\"p.png\" alt=\"x\"><hr><input type=\"checkbox\" checked=\"\">"},
        // Raw-text elements keep their text as it stands.
        {"<div><script>if (a < b && c > d) x = '&amp;';</script><style>p > a { content: \"&\" "
         "}</style></div>",
         "<script>if (a < b && c > d) x = '&amp;';</script><style>p > a { content: \"&\" "
         "}</style>"},
        {"<div><textarea>a<b>&amp;</textarea><title>x &lt; y</title></div>",
         "<textarea>a&lt;b&gt;&amp;</textarea><title>x &lt; y</title>"},
        {"<div><!-- note --><p>one<p>two</div>", "<!-- note --><p>one</p><p>two</p>"},
        {"<div><Custom-Tag Data-X=1>y</Custom-Tag></div>",
         "<custom-tag data-x=\"1\">y</custom-tag>"},
        {"<div><svg viewBox='0 0 1 1'><foreignObject xlink:href='#u'/><path d='M0'/></svg></div>",
         "<svg viewBox=\"0 0 1 1\"><foreignObject xlink:href=\"#u\"></foreignObject><path "
         "d=\"M0\"></path></svg>"},
        {"<div><template><i>t</i></template></div>", "<template><i>t</i></template>"},
        {"<p>Bold <b>and <i>both</b> after</i></p>", "Bold <b>and <i>both</i></b><i> after</i>"},
    };
    // The first div or p in document order is the wrapper that opens each row, so the wrapper's
    // own tags are missing from the expected text. Only the last row opens with a p.
    for (const auto& c : cases) EXPECT_EQ(inner_of_first(c.page, "div,p"), c.expected) << c.page;
    EXPECT_EQ(inner_of_first("<img src=x>", "img"), "");
}

TEST(HtmlSerialize, SerialisedMarkupParsesBackToTheSameMarkup) {
    const std::string page =
        "<h2>Description</h2><div><p>Two <b>words</b> &amp; more<br>line</p><ul><li>a</li><li>b "
        "&lt; c</li></ul>"
        "<a href=\"/x?a=1&amp;b=2\">x</a><script>1 < 2</script></div>";
    std::string once = inner_of_first(page, "div");
    // Compared with the first output, not with `page`. Escaping script text by mistake would show
    // here: 1 < 2 would become 1 &lt; 2 and, on the second pass, 1 &amp;lt; 2.
    EXPECT_EQ(inner_of_first("<div>" + once + "</div>", "div"), once);
}

}  // namespace
