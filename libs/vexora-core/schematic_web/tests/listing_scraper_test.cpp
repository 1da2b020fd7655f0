// Cards scraped from small listing pages written for these tests, and the paid-content filter
// against a fake minecraft-schematics site on 127.0.0.1 with the page cache in a temporary
// XDG_CACHE_HOME.
#include "vexora-core/schematic_web/listing_scraper.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"
#include "vexora-core/schematic_web/page_cache.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

constexpr const char* kAbfielderBase = "https://abfielder.test";
constexpr const char* kMcsBase = "https://mcs.test/mirror";

platform::Endpoints sites() {
    platform::Endpoints endpoints;
    endpoints.abfielder_site = kAbfielderBase;
    endpoints.minecraft_schematics_site = kMcsBase;
    return endpoints;
}

SchematicCard card(std::string provider, std::string name, std::string title,
                   std::optional<std::string> web_url,
                   std::optional<std::string> image = std::nullopt) {
    SchematicCard c;
    c.provider = std::move(provider);
    c.name = std::move(name);
    c.title = std::move(title);
    c.web_url = std::move(web_url);
    c.featured_image = std::move(image);
    c.supports_views = false;
    return c;
}

std::vector<SchematicCard> abfielder(const std::string& body,
                                     const platform::Endpoints& endpoints = sites()) {
    return scrape_listing_cards(endpoints, "abfielder", "<html><body>" + body + "</body></html>");
}

std::vector<SchematicCard> mcs(const std::string& body,
                               const platform::Endpoints& endpoints = sites()) {
    return scrape_listing_cards(endpoints, "minecraft-schematics", body);
}

std::vector<std::string> names(const std::vector<SchematicCard>& cards) {
    std::vector<std::string> result;
    for (const auto& c : cards) result.push_back(c.name);
    return result;
}

TEST(AbfielderListing, IdRules) {
    struct Case {
        std::string href;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases = {
        {"/ProductDetails.php?id=42&cat=7", "42"},
        {"ProductDetails.php?id=Big-castle_2", "Big-castle_2"},
        {"/ProductDetails.php?id=a.b", std::nullopt},
        {"/ProductDetails.php?id=", std::nullopt},
        {"/ProductDetails.php?id=&x=1", std::nullopt},
        {"/ProductDetails.php?id=" + std::string(120, 'x'), std::string(120, 'x')},
        {"/ProductDetails.php?id=" + std::string(121, 'x'), std::nullopt},
        // The id ends where a second "id=" begins.
        {"/ProductDetails.php?id=7id=8", "7"},
        {"/ProductDetails.php?id=caf\xc3\xa9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        const auto cards = abfielder("<a href=\"" + c.href + "\"><h4>Tower</h4></a>");
        if (!c.id) {
            EXPECT_TRUE(cards.empty());
            continue;
        }
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0],
                  card("abfielder", *c.id, "Tower", join_site_url(kAbfielderBase, c.href)));
    }
}

TEST(AbfielderListing, TitleSources) {
    struct Case {
        std::string link_inside;
        std::string attributes;
        std::string title;
    };
    const std::vector<Case> cases = {
        // The heading's text wins over the label, white space collapsed.
        {"<img alt=\"Alt\"><h5>  Big \n   Castle  </h5>", " aria-label=\"Label\"", "Big Castle"},
        {"<h3>Big<b>Castle</b></h3>", "", "Big Castle"},
        {"<img alt=\"Alt\"> Text", " aria-label=\" Label \"", " Label "},
        {"<img alt=\" Alt \"> Text", "", " Alt "},
        {"<img> Some <i>link</i> text ", "", "Some link text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link_inside);
        const auto cards = abfielder("<a href=\"ProductDetails.php?id=1\"" + c.attributes + ">" +
                                     c.link_inside + "</a>");
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0].title, c.title);
    }
}

TEST(AbfielderListing, FirstLinkOfAProductDecidesEvenWithoutTitle) {
    // A picture link and a title link to one product: one card, from the first.
    EXPECT_EQ(
        abfielder(R"(<div><a href="/ProductDetails.php?id=9"><img src="/p/9.png" alt="Nine"></a>
            <a href="/ProductDetails.php?id=9&ref=t"><h4>Nine, the title</h4></a></div>
            <a href="https://cdn.test/ProductDetails.php?id=10">
              <img src="https://img.test/10.png"><h6>Ten</h6></a>)"),
        (std::vector{
            card("abfielder", "9", "Nine", "https://abfielder.test/ProductDetails.php?id=9",
                 "https://abfielder.test/p/9.png"),
            card("abfielder", "10", "Ten", "https://cdn.test/ProductDetails.php?id=10",
                 "https://img.test/10.png")}));

    // An empty first title keeps the product from giving any card.
    for (const std::string first : {R"(<a href="/ProductDetails.php?id=5"><h4> </h4>Text</a>)",
                                    R"(<a href="/ProductDetails.php?id=5" aria-label="">Text</a>)",
                                    R"(<a href="/ProductDetails.php?id=5"><img alt="">Text</a>)"}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(names(abfielder(first + R"(<a href="/ProductDetails.php?id=5">Five</a>
                                            <a href="/ProductDetails.php?id=6">Six</a>)")),
                  std::vector<std::string>{"6"});
    }
}

TEST(AbfielderListing, LinksOnSiteAddresses) {
    platform::Endpoints endpoints = sites();
    endpoints.abfielder_site = "http://127.0.0.1:1/prefix";
    EXPECT_EQ(abfielder(R"(<a href="/ProductDetails.php?id=3"><img src="//p/3.png">Three</a>)",
                        endpoints),
              std::vector{card("abfielder", "3", "Three",
                               "http://127.0.0.1:1/prefix/ProductDetails.php?id=3",
                               "http://127.0.0.1:1/prefix/p/3.png")});

    // Without a site address a relative link is none; an absolute one stands.
    endpoints.abfielder_site.clear();
    EXPECT_EQ(
        abfielder(
            R"(<a href="/ProductDetails.php?id=3"><img src="https://img.test/3.png">Three</a>)",
            endpoints),
        std::vector{card("abfielder", "3", "Three", std::nullopt, "https://img.test/3.png")});
}

TEST(MinecraftSchematicsListing, IdRules) {
    struct Case {
        std::string href;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases = {
        {"/schematic/12345/big-castle/", "12345"},
        {"/schematic/12345?lang=en", "12345"},
        {"https://mcs.test/schematic//12345&x=1", "12345"},
        {"/schematic/12345/schematic/9", "12345"},
        {"/schematic/big-castle/", std::nullopt},
        {"/schematic/12a45/", std::nullopt},
        // Nothing after the marker: no card, as it would have no detail page.
        {"/schematic/", std::nullopt},
        {"/schematic/?page=2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        const auto cards = mcs("<a href=\"" + c.href + "\">Castle</a>");
        if (!c.id) {
            EXPECT_TRUE(cards.empty());
            continue;
        }
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0],
                  card("minecraft-schematics", *c.id, "Castle", join_site_url(kMcsBase, c.href)));
    }
}

TEST(MinecraftSchematicsListing, LinksOfOneSchematicMerge) {
    // A picture link without any title, then a text link: the text link's card, no picture.
    EXPECT_EQ(mcs(R"(<a href="/schematic/1/"><img src="/p/1.jpg"></a>
                     <a href="/schematic/1/castle/"> The  Castle </a>)"),
              std::vector{card("minecraft-schematics", "1", "The Castle",
                               "https://mcs.test/mirror/schematic/1/castle/")});

    // A text link, then a picture link: the first card takes the later picture, and only the
    // first picture found.
    EXPECT_EQ(mcs(R"(<table><tr><td><a href="/schematic/2/">Tower</a></td>
                     <td><a href="/schematic/2/?v=1"><img alt="Other" src="/p/2.jpg"></a></td>
                     <td><a href="/schematic/2/"><img src="/p/2b.jpg"></a></td></tr></table>)"),
              std::vector{card("minecraft-schematics", "2", "Tower",
                               "https://mcs.test/mirror/schematic/2/",
                               "https://mcs.test/mirror/p/2.jpg")});

    // An empty "alt" leaves the title to the link's text; a present one wins over it.
    EXPECT_EQ(mcs(R"(<a href="/schematic/3/"><img alt="" src="/p/3.jpg"> Farm</a>
                     <a href="/schematic/4/"><img alt="Mill picture"> Mill</a>)"),
              (std::vector{
                  card("minecraft-schematics", "3", "Farm", "https://mcs.test/mirror/schematic/3/",
                       "https://mcs.test/mirror/p/3.jpg"),
                  card("minecraft-schematics", "4", "Mill picture",
                       "https://mcs.test/mirror/schematic/4/")}));
}

TEST(Listing, OtherProvidersAndUnreadablePages) {
    const std::string page =
        R"(<a href="/ProductDetails.php?id=1">A</a><a href="/schematic/1/">B</a>)";
    for (const std::string provider : {"createmod", "Abfielder", "minecraft_schematics", ""}) {
        SCOPED_TRACE(provider);
        EXPECT_TRUE(scrape_listing_cards(sites(), provider, page).empty());
    }
    EXPECT_TRUE(abfielder("<p>no links here</p><a href=\"/Other.php?id=1\">x</a>").empty());

    // A page past the parser's budget gives no cards, not even those of the links before the
    // deep part, and as a detail page it cannot show a schematic to be free. The budget is tiny
    // so that no machine is fast enough to finish the page within it.
    std::string deep = page;
    for (int i = 0; i < 100000; ++i) deep += "<div>";
    const html::ParseBudget tiny{.max_time = std::chrono::milliseconds(20)};
    EXPECT_TRUE(scrape_listing_cards(sites(), "abfielder", deep, tiny).empty());
    EXPECT_TRUE(scrape_listing_cards(sites(), "minecraft-schematics", deep, tiny).empty());
    EXPECT_TRUE(is_paid_content_page(deep, tiny));
}

TEST(PaidContentPage, NeedsAllThreeWords) {
    struct Case {
        std::string page;
        bool paid;
    };
    const std::vector<Case> cases = {
        {"<html><head><title>NON-FREE</title><script>var a = 'PayMent';</script></head>"
         "<body><p>needs a Subscription</p></body></html>",
         true},
        {"<p>non-free payment subscription</p>", true},
        {"<p>Schematic</p><footer>payment and subscription help</footer>", false},
        {"<p>non-free, payment</p>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(is_paid_content_page(c.page), c.paid);
    }
}

class PaidListingFilter : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~PaidListingFilter() { server_.stop(); }
    void SetUp() override {
        server_.http.Get(R"(/mcs/schematic/(\d+)/)", [this](const httplib::Request& req,
                                                            httplib::Response& res) {
            ++hits_;
            const std::string id = req.matches[1];
            if (id == "1") {
                res.set_content("<h1>Free castle</h1><footer>payment, subscription</footer>",
                                "text/html");
            } else if (id == "2" || id == "4") {
                res.set_content("<p>This is Non-Free content: payment by subscription.</p>",
                                "text/html");
            } else {
                res.status = 404;
            }
        });
        ASSERT_TRUE(server_.start());
        endpoints_.minecraft_schematics_site = server_.url("/mcs");
    }

    test_kit::TempHome home_{"vexora-listing"};
    test_kit::LocalServer server_;
    platform::Endpoints endpoints_;
    std::atomic<int> hits_{0};
};

TEST_F(PaidListingFilter, KeepsFreeReadablePagesInOrder) {
    // A six-day-old cached copy still counts, whatever the site answers now.
    const std::string cached_url = endpoints_.minecraft_schematics_site + "/schematic/4/";
    test_kit::write_file(*cached_page_path(page_key_get(cached_url)),
                         "{\"fetched_at\":" + std::to_string(*unix_seconds_now() - 6 * 86400) +
                             ",\"body\":\"<p>free</p>\"}");

    std::vector<SchematicCard> cards;
    for (const std::string id : {"1", "2", "3", "4"}) {
        cards.push_back(card("minecraft-schematics", id, "T" + id, std::nullopt));
    }
    const auto kept = drop_paid_listing_cards(endpoints_, "minecraft-schematics", cards);
    EXPECT_EQ(names(kept), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(kept[0], cards[0]);
    EXPECT_EQ(hits_, 3);

    // Read pages stay in the cache: a second pass sends only the request of the unread one.
    EXPECT_EQ(names(drop_paid_listing_cards(endpoints_, "minecraft-schematics", cards)),
              (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(hits_, 4);

    // Other providers' lists pass unchanged, and without a site address nothing is readable.
    EXPECT_EQ(drop_paid_listing_cards(endpoints_, "abfielder", cards), cards);
    EXPECT_EQ(drop_paid_listing_cards(endpoints_, "createmod", cards), cards);
    endpoints_.minecraft_schematics_site.clear();
    EXPECT_TRUE(drop_paid_listing_cards(endpoints_, "minecraft-schematics", cards).empty());
    EXPECT_EQ(hits_, 4);
}

}  // namespace
}  // namespace vexora
