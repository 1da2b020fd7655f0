// Detail pages of the scraped sites, read through the page cache (a temporary XDG_CACHE_HOME)
// from a fake site on 127.0.0.1 serving small hand-written pages.
#include "vexora-core/schematic_web/detail_pages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/document.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"
#include "test_kit/scripted_server.hpp"

namespace vexora {
namespace {

// Scripts small site pages and checks what scrape_provider_detail reads from them, and calls
// table_row_value and gallery_image_url directly on tables of inputs. In the fixture tests a page
// is first registered with the server under its path, then scraped through endpoints that point at
// that server. A page once read stays in the page cache for the rest of the test, so new content
// needs an identifier that the test has not used yet. Refusals are compared by their full message.
constexpr const char* kAbfielderPath = "/ab/Products/ProductDetails.php";

// GoogleTest builds a new fixture for each test, so scripted answers, request counts and changes
// to endpoints_ end with the test that made them.
class DetailPages : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the addresses below are built from base(). A fatal failure in SetUp
        // keeps the test body from running, so no test scrapes without a server.
        ASSERT_TRUE(server_.start());
        endpoints_.abfielder_site = server_.base() + "/ab";
        endpoints_.minecraft_schematics_site = server_.base() + "/ms";
        endpoints_.minecraft_schematics_pictures = "https://pics.example.org";
    }
    // Passes endpoints_ as it stands at the call, so a test can clear one address between two
    // scrapes and see the effect.
    CoreResult<SchematicDetail> scrape(const std::string& provider, const std::string& id) {
        return scrape_provider_detail(endpoints_, provider, id);
    }
    // Gives the message of a refused scrape. A scrape that succeeds gives "answered", which equals
    // none of the expected messages, so the caller's comparison fails visibly. The kind is checked
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string failure(const std::string& provider, const std::string& id) {
        auto r = scrape(provider, id);
        if (r) return "answered";
        EXPECT_TRUE(r.error().is(CoreError::Kind::Remote));
        return r.error().message();
    }
    std::string ms_path(const std::string& id) { return "/ms/schematic/" + id + "/"; }
    // The identifier stands only in the query, while answers are scripted by path: one answer at
    // kAbfielderPath serves whichever product is asked for.
    std::string ab_address(const std::string& id) {
        return server_.base() + kAbfielderPath + "?id=" + id;
    }

    // Declared before the server, so it is destroyed after it.
    test_kit::TempHome home_{"vexora-detail-pages"};
    test_kit::ScriptedServer server_;
    platform::Endpoints endpoints_;
};

TEST_F(DetailPages, IdentifierAndProviderChecks) {
    // 120 characters is the longest identifier accepted; the list below starts with 121.
    const std::string longest(120, 'a');
    server_.answer(ms_path(longest), test_kit::Answer::html("<h1>Long</h1>"));
    auto accepted = scrape("minecraft-schematics", longest);
    ASSERT_TRUE(accepted) << accepted.error().message();
    EXPECT_EQ(accepted->title, "Long");

    // One character too long, empty, then a dot, a slash, a space and letters outside ASCII.
    for (const std::string& id :
         {std::string(121, 'a'), std::string(), std::string("a.b"), std::string("a/b"),
          std::string("a b"), std::string("\u00e9t\u00e9")}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(failure("minecraft-schematics", id),
                  "remote request failed: invalid schematic id");
        // Checked before the provider is looked at.
        EXPECT_EQ(failure("nobody", id), "remote request failed: invalid schematic id");
    }
    // Provider names must match exactly, including letter case and trailing spaces. The identifier
    // 42 is valid, so the provider check is what refuses these calls.
    for (const std::string provider : {"createmod", "ABFIELDER", "abfielder "}) {
        EXPECT_EQ(failure(provider, "42"),
                  "remote request failed: unknown schematic provider " + provider);
    }
    // The single request is the one for the 120-character identifier; the refused calls sent none.
    EXPECT_EQ(server_.requests().size(), 1u);

    endpoints_.abfielder_site.clear();
    EXPECT_EQ(failure("abfielder", "42"),
              "remote request failed: no address is configured for abfielder_site");
    // No page and no cached copy: the page cache's own error.
    EXPECT_EQ(failure("minecraft-schematics", "404"),
              "remote request failed: " + server_.base() + ms_path("404") + " -> 404 Not Found");
}

TEST_F(DetailPages, AbfielderProductPage) {
    // The first script is skipped for its type, the second supplies the values, and the third
    // shows that a later Product changes nothing. The heading loses to the Product's name.
    server_.answer(kAbfielderPath, test_kit::Answer::html(R"(<!DOCTYPE html><html><head>
<script type="application/ld+json">{"@type":"BreadcrumbList","name":"Crumbs"}</script>
<script type="application/ld+json">
  {"@context":"https://schema.org","@type":"Product","name":"Tall Tower",
   "description":"<p>A <b>tall</b> tower</p>","image":"https://img.example.org/t.png",
   "brand":{"@type":"Brand","name":"Builder"},"datePublished":"2024-03-01",
   "interactionStatistic":{"userInteractionCount":1234}}
</script>
<script type="application/ld+json">{"@type":"Product","name":"Ignored"}</script>
</head><body><h1>Heading</h1>
<p>Files: tower.SCHEM, tower.litematic and tower.schem again</p>
<img src="../UploadedImages/4711/full.png">
<img src="https://cdn.example.org/PartnerUploadedImages/p.jpg">
<img src="/UploadedImages/4711/320/thumb.png">
<img src="/Images/logo.png">
<img alt="no source">
<img src="../UploadedImages/4711/full.png">
</body></html>)"));
    auto detail = scrape("abfielder", "4711");
    ASSERT_TRUE(detail) << detail.error().message();

    // The base holds what is known without reading the page. Comparing the whole struct below also
    // catches a field that the scraper fills although it is not set here.
    SchematicDetail expected = scraped_detail_base("abfielder", "4711", ab_address("4711"));
    expected.title = "Tall Tower";
    expected.description_html = "<p>A <b>tall</b> tower</p>";
    // The excerpt keeps the markup here, unlike the plain-text excerpt of a minecraft-schematics
    // page.
    expected.excerpt = expected.description_html;
    expected.featured_image = "https://img.example.org/t.png";
    expected.author = "Builder";
    expected.uploaded_at = "2024-03-01";
    expected.downloads = 1234;
    // Endings are matched in any letter case and listed once each: .SCHEM and .schem give one
    // "schem". The order is not that of the page, where tower.SCHEM comes first.
    expected.formats = {"litematic", "schem"};
    // "../" is resolved against the product page's own directory, /ab/Products/. The thumbnail
    // under /320/, the logo and the image without a source are left out, while the repeated
    // full.png stays in twice.
    expected.gallery = {server_.base() + "/ab/UploadedImages/4711/full.png",
                        "https://cdn.example.org/PartnerUploadedImages/p.jpg",
                        server_.base() + "/ab/UploadedImages/4711/full.png"};
    EXPECT_EQ(*detail, expected);
    // Both sides of the comparison above got these two values from scraped_detail_base, so they
    // are checked against literals as well.
    EXPECT_EQ(detail->supports_views, false);
    EXPECT_EQ(detail->web_url, ab_address("4711"));

    // Served from the page cache for a week: no second request.
    ASSERT_TRUE(scrape("abfielder", "4711"));
    EXPECT_EQ(server_.count(kAbfielderPath), 1);
}

TEST_F(DetailPages, AbfielderProductVariants) {
    struct Case {
        const char* label;
        std::string head;  // JSON-LD scripts
        std::string body;
        // "id1" stands for whatever identifier the case is run under; the loop translates it.
        std::string title;
        std::optional<std::string> featured_image;
        std::int64_t downloads;
        std::vector<std::string> formats;
    };
    // Members are pasted directly after the type, so a non-empty text must begin with its own
    // comma.
    const auto product = [](const std::string& members) {
        return R"(<script type="application/ld+json">{"@type":"Product")" + members + "}</script>";
    };
    // The title is the Product's name when that is a string other than the identifier, even an
    // empty one. Otherwise the first h1 is used, even when empty, and without an h1 the
    // identifier. A count that does not fit 64 bits gives 0: 9223372036854775808 is one more than
    // the largest value. A negative count is kept, and so is a relative image address as written.
    // The text ".schematic" counts as "schem" here.
    const std::vector<Case> cases = {
        {"name a number: the h1",
         product(R"(,"name":7)"),
         "<h1> First  <i>h1</i> </h1><h1>2</h1>",
         "First h1",
         std::nullopt,
         0,
         {}},
        {"name a number, no h1",
         product(R"(,"name":7)"),
         "<p>x.mcstructure</p>",
         "id1",
         std::nullopt,
         0,
         {"mcstructure"}},
        {"name the identifier: the h1",
         product(R"(,"name":"id1")"),
         "<h1></h1>",
         "",
         std::nullopt,
         0,
         {}},
        {"empty name kept", product(R"(,"name":"")"), "<h1>H</h1>", "", std::nullopt, 0, {}},
        {"image an array, downloads too large",
         product(
             R"(,"image":["a.png"],"interactionStatistic":{"userInteractionCount":9223372036854775808})"),
         "",
         "id1",
         std::nullopt,
         0,
         {}},
        {"statistic an array, count a float",
         product(R"(,"interactionStatistic":[{"userInteractionCount":5}])") +
             product(R"(,"interactionStatistic":{"userInteractionCount":5.0}})"),
         "",
         "id1",
         std::nullopt,
         0,
         {}},
        {"unreadable script skipped, type must be exact",
         R"(<script type="application/ld+json">{"@type":"Product",</script>)" +
             std::string(
                 R"(<script type="application/ld+json">{"@type":"product","name":"no"}</script>)") +
             product(
                 R"(,"name":"Yes","image":"i.png","interactionStatistic":{"userInteractionCount":-3})"),
         ".schematic",
         "Yes",
         "i.png",
         -3,
         {"schem"}},
        {"no product at all",
         R"(<script type="application/ld+json">[{"@type":"Product"}]</script>)",
         "<h1>Only heading</h1>",
         "Only heading",
         std::nullopt,
         0,
         {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one path, so the new identifier gives each its own address. Under a
        // repeated one the cache would return the previous case's page.
        const std::string id = "id" + std::to_string(++n);
        // Copied because the cases are const. In the third case the name "id1" becomes "id3",
        // which keeps it equal to the identifier being scraped.
        std::string head = c.head;
        // Each case under its own identifier, so that the title rules see their own id.
        for (std::size_t at = head.find("\"id1\""); at != std::string::npos;
             at = head.find("\"id1\""))
            head.replace(at, 5, "\"" + id + "\"");
        server_.answer(kAbfielderPath,
                       test_kit::Answer::html("<html><head>" + head + "</head><body>" + c.body +
                                              "</body></html>"));
        auto detail = scrape("abfielder", id);
        ASSERT_TRUE(detail) << detail.error().message();
        EXPECT_EQ(detail->title, c.title == "id1" ? id : c.title);
        EXPECT_EQ(detail->featured_image, c.featured_image);
        EXPECT_EQ(detail->downloads, c.downloads);
        EXPECT_EQ(detail->formats, c.formats);
        // No case has a brand, so there is never an author.
        EXPECT_EQ(detail->author, std::nullopt);
    }
}

TEST_F(DetailPages, MinecraftSchematicsPage) {
    // Mixes wanted values with near misses: a second user link, a second Theme row, a picture on
    // another host, and a Description heading whose paragraph must not be taken. The download row
    // sits in a nested table.
    server_.answer(ms_path("12345"), test_kit::Answer::html(R"(<html><body>
<h1>  Stone   Bridge </h1>
<a href="https://ms.example.org/user/mason/">Mason</a><a href="/user/other/">Other</a>
<table>
  <tr><td>Posted on</td><td>: 2023-05-06</td></tr>
  <tr><td>File Format:</td><td>.Schematic</td></tr>
  <tr><td>Category</td><td>Bridges</td></tr>
  <tr><td>Theme</td><td>Medieval</td></tr>
  <tr><td>Theme</td><td>Modern</td></tr>
  <tr><td><table><tr><td>Download(s)</td><td>1,234 times</td></tr></table></td></tr>
</table>
<a href="https://pics.example.org/pictures/1.jpg">one</a>
<a href="https://other.example.org/pictures/2.jpg">elsewhere</a>
<a href="https://pics.example.org/pictures/3.jpg?x=1">three</a>
<h2>Description:</h2><p>not this one</p>
<h3>DESCRIPTION</h3>
<!-- a comment --> text
<p>  </p>
<div>A <b>strong</b> &amp; <br>wide bridge</div>
<p>later</p>
</body></html>)"));
    auto detail = scrape("minecraft-schematics", "12345");
    ASSERT_TRUE(detail) << detail.error().message();

    SchematicDetail expected =
        scraped_detail_base("minecraft-schematics", "12345", server_.base() + ms_path("12345"));
    expected.title = "Stone Bridge";
    expected.author = "Mason";
    expected.uploaded_at = "2023-05-06";
    // The leading dot is dropped and the name put in lower case: ".Schematic" becomes "schematic".
    expected.formats = {"schematic"};
    expected.gallery = {"https://pics.example.org/pictures/1.jpg",
                        "https://pics.example.org/pictures/3.jpg?x=1"};
    // The first gallery picture doubles as the featured one.
    expected.featured_image = "https://pics.example.org/pictures/1.jpg";
    // The comment, the loose text and the blank paragraph after the heading are passed over. The
    // first element with content gives its inner markup, and the later paragraph is not added.
    expected.description_html = "A <b>strong</b> &amp; <br>wide bridge";
    // The same element as plain text: tags removed, the entity decoded and white space collapsed.
    expected.excerpt = "A strong & wide bridge";
    expected.categories = {"Bridges"};
    expected.tags = {"Medieval"};
    expected.downloads = 1234;
    // Compared in JSON form, so this covers what schematic_json writes out.
    EXPECT_EQ(schematic_json(*detail), schematic_json(expected));
}

TEST_F(DetailPages, MinecraftSchematicsSparsePageAndPictureHost) {
    server_.answer(ms_path("7"), test_kit::Answer::html(
                                     "<p>Nothing here.</p><a href=\"/user/x/\"> </a>"
                                     "<a href=\"/user/y/\">Y</a><table><tr><td>File Format</td><td>"
                                     "...</td></tr></table><a href=\"https://pics.example.org/"
                                     "pictures/1.jpg\">p</a><h2>Description</h2><p> </p>"));
    auto detail = scrape("minecraft-schematics", "7");
    ASSERT_TRUE(detail) << detail.error().message();
    // Without an h1 the identifier serves as title.
    EXPECT_EQ(detail->title, "7");
    EXPECT_EQ(detail->author, std::nullopt);  // the first user link decides, even empty
    // A format cell of dots alone leaves no name once the dots are gone.
    EXPECT_TRUE(detail->formats.empty());
    EXPECT_TRUE(detail->description_html.empty());
    EXPECT_EQ(detail->downloads, 0);
    EXPECT_EQ(detail->gallery, std::vector<std::string>{"https://pics.example.org/pictures/1.jpg"});

    // Without a picture host nothing on the page can be told to be one of its pictures.
    endpoints_.minecraft_schematics_pictures.clear();
    // Same page, different result: the picture host is applied at each scrape and is not fixed by
    // the earlier one.
    auto without = scrape("minecraft-schematics", "7");
    ASSERT_TRUE(without);
    EXPECT_TRUE(without->gallery.empty());
    EXPECT_EQ(without->featured_image, std::nullopt);
}

TEST_F(DetailPages, PaidAndUnreadablePages) {
    // Two of the three words, "non-free" and "payment", are not enough; "subscription" is absent.
    server_.answer(ms_path("1"),
                   test_kit::Answer::html("<p>NON-FREE, Payment</p><h1>Free to read</h1>"));
    auto read = scrape("minecraft-schematics", "1");
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->title, "Free to read");

    // All three words are present, in mixed letter case and spread over text, script and footer,
    // so the whole page source counts.
    server_.answer(ms_path("2"),
                   test_kit::Answer::html("<p>Non-Free</p><script>var m='PAYMENT';</script>"
                                          "<footer>Subscription</footer>"));
    EXPECT_EQ(failure("minecraft-schematics", "2"),
              "remote request failed: non-free Minecraft schematic is not available in VEXORANE");
    // The same words on an abfielder page mean nothing.
    server_.answer(kAbfielderPath, test_kit::Answer::html("<p>Non-Free payment subscription</p>"));
    EXPECT_TRUE(scrape("abfielder", "2"));

    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<div>";
    server_.answer(ms_path("3"), test_kit::Answer::html(deep));
    // The page arrives but cannot be parsed. The error names its address and says so, instead of
    // calling the schematic non-free.
    EXPECT_EQ(
        failure("minecraft-schematics", "3"),
        "remote request failed: " + server_.base() + ms_path("3") + ": page too complex to read");
}

TEST(TableRowValue, Table) {
    const auto document = html::parse_document(R"(<table>
<tr><td>Posted on</td><td>:: 2023-01-02 </td></tr>
<tr><th>CATEGORYS</th><td>Houses</td></tr>
<tr><td>Theme</td><td>First</td></tr>
<tr><td>Theme</td><td>Second</td></tr>
<tr><td>Size</td></tr>
<tr><td>Download(s)</td><td>1,2,3,4</td></tr>
<tr><td><table><tr><td>Nested</td><td>inner</td></tr></table></td></tr>
</table>)");
    ASSERT_TRUE(document);
    // A label matches the start of a row's text in any letter case, and the value is the rest
    // without leading colons and spaces. So "Category" against "CATEGORYS Houses" leaves "S
    // Houses". The first matching row wins, and a row without a value gives the same empty string
    // as a missing row.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Posted on", "2023-01-02"},
        {"posted ON", "2023-01-02"},
        {"Category", "S Houses"},
        {"Theme", "First"},
        {"Size", ""},
        {"Missing", ""},
        {"Nested", "inner"},
        {"Download(s)", "1,2,3,4"},
    };
    for (const auto& [label, expected] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(table_row_value(document->root(), label), expected);
    }
}

TEST_F(DetailPages, DownloadCounts) {
    // The first run of digits and commas decides, with the commas dropped. If that run cannot be
    // read the count is 0, with no search further on: the last case does not reach its 3.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"1,234", 1234},
        {"about 56 downloads, 7 today", 56},
        {"none yet", 0},
        {",,,", 0},
        {"99,999,999,999,999,999,999", 0},  // beyond 64 bits
        {"\u0661\u0662 3", 0},              // other scripts' digits match but do not read
    };
    int n = 100;
    for (const auto& [row, expected] : cases) {
        SCOPED_TRACE(row);
        // Counting starts at 101, and each case gets an address the cache has not seen.
        const std::string id = std::to_string(++n);
        server_.answer(ms_path(id), test_kit::Answer::html("<table><tr><td>Download(s)</td><td>" +
                                                           row + "</td></tr></table>"));
        auto detail = scrape("minecraft-schematics", id);
        ASSERT_TRUE(detail) << detail.error().message();
        EXPECT_EQ(detail->downloads, expected);
    }
}

TEST(GalleryImageUrl, Table) {
    const std::string page = "https://ab.example.org/shop/Products/ProductDetails.php?id=4";
    // A picture qualifies by having UploadedImages or PartnerUploadedImages in its address, in
    // this exact letter case, and no /320/ part. The host does not matter. A leading slash
    // resolves from the host's root, which drops /shop.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"../UploadedImages/4/a.png", "https://ab.example.org/shop/UploadedImages/4/a.png"},
        {"/PartnerUploadedImages/b.jpg", "https://ab.example.org/PartnerUploadedImages/b.jpg"},
        {"UploadedImages/c.png", "https://ab.example.org/shop/Products/UploadedImages/c.png"},
        {"//cdn.example.org/UploadedImages/d.png", "https://cdn.example.org/UploadedImages/d.png"},
        {"http://other.example.org/UploadedImages/e.png",
         "http://other.example.org/UploadedImages/e.png"},
        {"/UploadedImages/320/f.png", std::nullopt},
        {"/Images/g.png", std::nullopt},
        {"/uploadedimages/h.png", std::nullopt},
    };
    for (const auto& [src, expected] : cases) {
        SCOPED_TRACE(src);
        EXPECT_EQ(gallery_image_url(src, page), expected);
    }
    // The source would qualify, but there is no valid page address to resolve it against.
    EXPECT_EQ(gallery_image_url("/UploadedImages/a.png", "not an address"), std::nullopt);
}

}  // namespace
}  // namespace vexora
