// Search, home lists and card normalisation against one fake on 127.0.0.1 that plays the cache
// service and the two scraped sites under path prefixes, with the page cache in a temporary
// XDG_CACHE_HOME.
#include "vexora-core/schematic_web/provider_search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/schematic_web/card_normalize.hpp"
#include "vexora-core/schematic_web/page_cache.hpp"
#include "vexora-core/schematic_web/provider_home.hpp"

namespace vexora {
namespace {

using test_kit::Answer;

// For scraped cards the name is the id from the link, such as "p1" or "7". The link's text goes
// into the title, so a check on names shows which links were picked up and in what order.
std::vector<std::string> names(const std::vector<SchematicCard>& cards) {
    std::vector<std::string> result;
    for (const auto& c : cards) result.push_back(c.name);
    return result;
}

// An abfielder listing of `count` products, ids p1, p2, ...
std::string abfielder_listing(int count) {
    // Each product is a link with the id in its query and the title in a heading. The count
    // matters to callers, as a listing of 12 reports a next page and one of 11 does not.
    std::string html = "<html><body>";
    for (int i = 1; i <= count; ++i)
        html += "<a href=\"/ProductDetails.php?id=p" + std::to_string(i) + "\"><h4>Product " +
                std::to_string(i) + "</h4></a>";
    return html + "</body></html>";
}

// The extra text goes in after the cards. Callers use it for a link to another listing page, from
// which the search works out whether there is a next page.
std::string mcs_listing(const std::vector<int>& ids, std::string extra = "") {
    std::string html = "<html><body>";
    for (int id : ids)
        html += "<a href=\"/schematic/" + std::to_string(id) + "/\">Build " + std::to_string(id) +
                "</a>";
    return html + extra + "</body></html>";
}

// The prefixes /cache, /ab and /mcs keep the three roles of the one server apart, so a test can
// tell from a logged path whether the service or a site was asked. Each test has its own fixture,
// and with it an empty log and page cache.
class SchematicSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_.unset("SCHEMATICS_CACHE_BASE");
        home_.unset("CREATEMOD_CACHE_BASE");
        ASSERT_TRUE(server_.start());
        endpoints_.schematic_cache = server_.base() + "/cache";
        // Names under .test are reserved and do not resolve on the public internet. The createmod
        // requests in these tests go to the /cache prefix instead, so nothing needs to answer
        // here.
        endpoints_.createmod_site = "https://createmod.test";
        endpoints_.abfielder_site = server_.base() + "/ab";
        endpoints_.minecraft_schematics_site = server_.base() + "/mcs";
    }
    // A free detail page for each minecraft-schematics id, read by the paid-content filter.
    void free_details(const std::vector<int>& ids) {
        // Cards from this site are kept after a look at their own page, so a test has to script
        // that page for each card it expects back. The home test leaves out card 1 and loses it.
        for (int id : ids)
            server_.answer("/mcs/schematic/" + std::to_string(id) + "/",
                           Answer::html("<p>free</p>"));
    }
    // Returns the error text, or "answered" on success. That word matches none of the expected
    // messages, so a comparison fails with a readable difference. It also checks that the error is
    // of the Remote kind.
    std::string failure(const std::string& provider, const SchematicSearchParams& params = {}) {
        auto r = search_provider_schematics(endpoints_, provider, params);
        if (r) return "answered";
        EXPECT_TRUE(r.error().is(CoreError::Kind::Remote));
        return r.error().message();
    }
    // Counts requests to the per-provider part of the service. The createmod tests expect zero,
    // since that provider has list and home addresses of its own under /cache/api.
    int provider_requests() const {
        int n = 0;
        for (const auto& seen : server_.requests())
            if (seen.path.starts_with("/cache/providers/")) ++n;
        return n;
    }

    test_kit::TempHome home_{"vexora-search"};
    test_kit::ScriptedServer server_;
    platform::Endpoints endpoints_;
};

TEST_F(SchematicSearchTest, NormalisingCardsForTheProviderAsked) {
    // The two cards are opposites: this one has an image on another host and no formats, the other
    // has an empty image and a format of its own.
    SchematicCard outside;
    outside.name = "a";
    outside.featured_image = "https://pics.test/a.png";
    SchematicCard kept;
    kept.name = "b";
    kept.featured_image = "";
    kept.formats = {"zip"};
    const auto cards = normalize_provider_cards(endpoints_, "abfielder", {outside, kept});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].provider, "abfielder");
    // The image is routed through the service, with the original address percent-encoded into one
    // query value: ":" becomes %3A and "/" becomes %2F.
    EXPECT_EQ(cards[0].featured_image,
              endpoints_.schematic_cache +
                  "/providers/abfielder/asset?url=https%3A%2F%2Fpics.test%2Fa.png");
    EXPECT_EQ(cards[0].formats, (std::vector<std::string>{"litematic", "schem", "mcstructure"}));
    // An empty image stays empty and does not become an asset address with nothing behind it.
    // Formats that a card already has are not replaced by the provider's defaults.
    EXPECT_EQ(cards[1].featured_image, "");
    EXPECT_EQ(cards[1].formats, std::vector<std::string>{"zip"});

    const auto createmod = normalize_provider_cards(endpoints_, "createmod", {outside});
    // For createmod the image address is left as it was, and just the default format is filled in.
    EXPECT_EQ(createmod[0].featured_image, "https://pics.test/a.png");
    EXPECT_EQ(createmod[0].formats, std::vector<std::string>{"nbt"});
    EXPECT_EQ(normalize_provider_cards(endpoints_, "minecraft-schematics", {outside})[0].formats,
              (std::vector<std::string>{"schem", "schematic"}));
    EXPECT_TRUE(normalize_provider_cards(endpoints_, "other", {outside})[0].formats.empty());
}

TEST_F(SchematicSearchTest, CreatemodGoesToItsListOnly) {
    server_.answer("/cache/api/schematics",
                   Answer::json(R"({"items":[{"name":"mill","id":"i1"}],"total":1})"));
    SchematicSearchParams params;
    params.query = "mill";
    auto r = search_provider_schematics(endpoints_, "createmod", params);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(names(r->items), std::vector<std::string>{"mill"});
    EXPECT_EQ(r->items[0].formats, std::vector<std::string>{"nbt"});
    // Neither the request nor the answer names a page here, and the result still says 1. The other
    // providers' path hands on the service's own number, even 0.
    EXPECT_EQ(r->page, 1u);
    EXPECT_EQ(provider_requests(), 0);

    server_.answer("/cache/api/schematics", Answer::with(429, "slow down"));
    // A rate limit is a plain failure for createmod, with no second source. The message gives just
    // the path, where the other providers' messages carry the full address.
    EXPECT_EQ(failure("createmod"),
              "remote request failed: /api/schematics -> 429 Too Many Requests: slow down");
    EXPECT_EQ(provider_requests(), 0);
}

TEST_F(SchematicSearchTest, ServiceAnswersWithEveryParameterAndNormalisedCards) {
    server_.answer("/cache/providers/abfielder/schematics",
                   Answer::json(R"({"items":[{"provider":"createmod","name":"t1"}],"page":0,)"
                                R"("has_next":true,"total":40})"));
    SchematicSearchParams params;
    // Blank text and "all" go to the service exactly as given. They are cleaned up later, when a
    // site is asked directly.
    params.query = "  ";
    params.category = "all";
    auto r = search_provider_schematics(endpoints_, "abfielder", params);
    ASSERT_TRUE(r) << r.error().message();
    // The card claimed to be from createmod. The provider that was asked replaces what the answer
    // says.
    EXPECT_EQ(r->items[0].provider, "abfielder");
    EXPECT_EQ(r->items[0].formats.size(), 3u);
    EXPECT_EQ(r->page, 0u);
    EXPECT_TRUE(r->has_next);
    EXPECT_EQ(r->total, 40);
    const auto seen = server_.requests_to("/cache/providers/abfielder/schematics");
    ASSERT_EQ(seen.size(), 1u);
    // The eight parameters are sent even when empty, in this order, and the page goes out as 0
    // without being raised to 1.
    EXPECT_EQ(seen[0].query, (test_kit::Pairs{{"query", "  "},
                                              {"sort", ""},
                                              {"category", "all"},
                                              {"mc_version", ""},
                                              {"create_version", ""},
                                              {"theme", ""},
                                              {"size", ""},
                                              {"page", "0"}}));
    EXPECT_EQ(server_.count("/ab/Products/BrowseProducts.php"), 0);

    server_.answer("/cache/providers/abfielder/schematics", Answer::json("{}"));
    r = search_provider_schematics(endpoints_, "abfielder", params);
    ASSERT_TRUE(r);
    // An empty object is a successful answer whose members keep their defaults. It does not count
    // as a failure and does not lead to the site.
    EXPECT_EQ(*r, SchematicSearch{});

    // The document is complete before the stray "x", but text after it is enough to make decoding
    // fail.
    server_.answer("/cache/providers/abfielder/schematics", Answer::json(R"({"items":[{}]} x)"));
    EXPECT_TRUE(failure("abfielder")
                    .starts_with("remote request failed: decode " + endpoints_.schematic_cache +
                                 "/providers/abfielder/schematics: "));
}

TEST_F(SchematicSearchTest, OnlyARateLimitTurnsToTheSite) {
    server_.answer("/ab/Products/BrowseProducts.php", Answer::html(abfielder_listing(2)));
    const std::string address = endpoints_.schematic_cache + "/providers/";
    struct Case {
        std::string provider;
        Answer service;
        std::string outcome;  // "site" or the failure
    };
    // The rows differ in status, body and provider. A 503 leads to the site only because its body
    // names a rate limit, while a 500 and the unassigned 599 are reported as they are. For "other"
    // a 429 ends in the unknown-provider error, since there is no site to turn to, and a 404 is
    // reported like any refusal.
    const std::vector<Case> cases = {
        {"abfielder", Answer::with(429), "site"},
        {"abfielder", Answer::with(503, "Rate Limit Exceeded"), "site"},
        {"abfielder", Answer::with(500, "broken"),
         "remote request failed: " + address +
             "abfielder/schematics -> 500 Internal Server Error: broken"},
        {"abfielder", Answer::with(599, "odd"),
         "remote request failed: " + address +
             "abfielder/schematics -> 599 <unknown status code>: odd"},
        {"other", Answer::with(429), "remote request failed: unknown schematic provider other"},
        {"other", Answer::with(404, "none"),
         "remote request failed: " + address + "other/schematics -> 404 Not Found: none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider + " " + std::to_string(c.service.status));
        // Cleared in each round so that the log holds one case at a time. The page cache is not
        // cleared, so the second "site" row can be answered from the page the first one stored.
        server_.clear_log();
        server_.answer("/cache/providers/" + c.provider + "/schematics", c.service);
        auto r = search_provider_schematics(endpoints_, c.provider, {});
        if (c.outcome == "site") {
            ASSERT_TRUE(r) << r.error().message();
            EXPECT_EQ(names(r->items), (std::vector<std::string>{"p1", "p2"}));
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().message(), c.outcome);
        }
    }

    // A service that cannot be reached fails the search; the site is not asked.
    server_.clear_log();
    endpoints_.schematic_cache = "http://127.0.0.1:1";
    // The text of a connection error depends on the system, so the check asks only that there was
    // a failure. The helper adds the check on its kind.
    EXPECT_NE(failure("abfielder"), "answered");
    EXPECT_EQ(server_.count("/ab/Products/BrowseProducts.php"), 0);
}

TEST_F(SchematicSearchTest, AbfielderDirectSearch) {
    server_.answer("/cache/providers/abfielder/schematics", Answer::with(429));
    // Twelve is the smallest listing for which a next page is reported. The last step of this test
    // uses eleven to show the other side of that limit.
    server_.answer("/ab/Products/BrowseProducts.php", Answer::html(abfielder_listing(12)));
    struct Case {
        SchematicSearchParams params;
        test_kit::Pairs query;
    };
    // The theme and the Minecraft version are filled in for every case, yet no expected query
    // contains them: the site's listing is not filtered by either.
    const auto params = [](std::string query, std::string category, std::string sort,
                           std::uint32_t page) {
        SchematicSearchParams p;
        p.query = std::move(query);
        p.category = std::move(category);
        p.sort = std::move(sort);
        p.page = page;
        p.theme = "ignored";
        p.mc_version = "1.20.1";
        return p;
    };
    // Page 0 is sent as 1. A blank query is left out and " castle " is trimmed. The category "all"
    // means no tag, but the comparison is case-sensitive, so "All" is sent as a tag. "trending"
    // and "most_viewed" both become "popular", while "highest_rated" and an empty sort become
    // "relevance".
    const std::vector<Case> cases = {
        {params("", "", "", 0),
         {{"page", "1"}, {"game", "minecraft"}, {"productType", "1"}, {"sort", "relevance"}}},
        {params("   ", "all", "newest", 1),
         {{"page", "1"}, {"game", "minecraft"}, {"productType", "1"}, {"sort", "newest"}}},
        {params(" castle ", "All", "oldest", 2),
         {{"page", "2"},
          {"game", "minecraft"},
          {"productType", "1"},
          {"search", "castle"},
          {"tag", "All"},
          {"sort", "oldest"}}},
        {params("", "medieval", "trending", 3),
         {{"page", "3"},
          {"game", "minecraft"},
          {"productType", "1"},
          {"tag", "medieval"},
          {"sort", "popular"}}},
        {params("", "", "most_viewed", 4),
         {{"page", "4"}, {"game", "minecraft"}, {"productType", "1"}, {"sort", "popular"}}},
        {params("", "", "highest_rated", 5),
         {{"page", "5"}, {"game", "minecraft"}, {"productType", "1"}, {"sort", "relevance"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params.query + "/" + c.params.category + "/" + c.params.sort);
        server_.clear_log();
        auto r = search_provider_schematics(endpoints_, "abfielder", c.params);
        ASSERT_TRUE(r) << r.error().message();
        const auto seen = server_.requests_to("/ab/Products/BrowseProducts.php");
        // The expected queries all differ, so no case finds its page in the cache and each has to
        // send exactly one request. A new case with a query already listed would see none.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].query, c.query);
        EXPECT_EQ(r->page, c.params.page == 0 ? 1u : c.params.page);
        EXPECT_EQ(r->items.size(), 12u);
        EXPECT_TRUE(r->has_next);
        // The total is the number of cards on this page, not the number of matches on the site.
        EXPECT_EQ(r->total, 12);
        EXPECT_EQ(r->items[0].provider, "abfielder");
        EXPECT_EQ(r->items[0].formats.size(), 3u);
    }

    // A warm cache: the same search again sends nothing to the site.
    server_.clear_log();
    // The first case's page was stored in the loop above. The service is still asked and refuses
    // again; just the site request is saved.
    ASSERT_TRUE(search_provider_schematics(endpoints_, "abfielder", cases[0].params));
    EXPECT_EQ(server_.count("/ab/Products/BrowseProducts.php"), 0);

    // Eleven items: no further page.
    server_.answer("/ab/Products/BrowseProducts.php", Answer::html(abfielder_listing(11)));
    // Query "x" with page 9 has not been asked before, so the cache cannot answer and the new
    // listing of eleven is read.
    auto r = search_provider_schematics(endpoints_, "abfielder", params("x", "", "", 9));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->has_next);
    EXPECT_EQ(r->total, 11);
}

TEST_F(SchematicSearchTest, MinecraftSchematicsListingPages) {
    server_.answer("/cache/providers/minecraft-schematics/schematics", Answer::with(429));
    free_details({1, 2});
    // Card 3's page is paid content and is dropped.
    server_.answer("/mcs/schematic/3/", Answer::html("<p>Non-free: payment by subscription</p>"));
    struct Case {
        std::string category, theme, size;
        std::uint32_t page;
        std::string path;
    };
    // "all" and an empty text both mean no filter, and one active filter selects a category, theme
    // or size path. The page number is added from 2 on, so pages 0 and 1 share an address: {"",
    // "castle", "all", 3} gives /mcs/theme/castle/3/, while page 1 of "houses" has no number.
    const std::vector<Case> cases = {
        {"", "", "", 0, "/mcs/latest/"},
        {"all", "all", "all", 1, "/mcs/latest/"},
        {"", "", "", 2, "/mcs/latest/2/"},
        {"houses", "", "", 1, "/mcs/category/houses/"},
        {"", "castle", "all", 3, "/mcs/theme/castle/3/"},
        {"all", "", "big", 1, "/mcs/size/big/"},
        // Sent as one encoded segment; the server logs the decoded path.
        {"a b", "", "", 1, "/mcs/category/a b/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The link names the page after the current one, with 0 taken as 1, so page 3 links to 4.
        // It points to /latest/ even on category, theme and size listings and is still accepted:
        // the number decides, not the kind of listing.
        server_.answer(c.path, Answer::html(mcs_listing(
                                   {1, 2, 3}, "<a href=\"/latest/" +
                                                  std::to_string((c.page == 0 ? 1 : c.page) + 1) +
                                                  "/\">next</a>")));
        SchematicSearchParams params;
        params.category = c.category;
        params.theme = c.theme;
        params.size = c.size;
        params.page = c.page;
        params.sort = "random";
        auto r = search_provider_schematics(endpoints_, "minecraft-schematics", params);
        ASSERT_TRUE(r) << r.error().message();
        // The log is not cleared in this loop. The first two cases share /mcs/latest/, and the
        // count stays at 1 because the second is served from the cache.
        EXPECT_EQ(server_.count(c.path), 1);
        EXPECT_EQ(names(r->items), (std::vector<std::string>{"1", "2"}));
        EXPECT_TRUE(r->has_next);
        // Counted after the paid card is dropped: three cards listed, two left.
        EXPECT_EQ(r->total, 2);
        EXPECT_EQ(r->items[0].formats, (std::vector<std::string>{"schem", "schematic"}));
    }

    // Without a link to the next page number there is none.
    server_.answer("/mcs/latest/5/",
                   Answer::html(mcs_listing({1}, "<a href=\"/latest/5/\">this</a>")));
    SchematicSearchParams fifth;
    fifth.page = 5;
    auto r = search_provider_schematics(endpoints_, "minecraft-schematics", fifth);
    ASSERT_TRUE(r);
    // The listing links to page 5, which is the current one. Only a link to page 6 would count as
    // a next page.
    EXPECT_FALSE(r->has_next);

    // A filter text that would name another path stops before anything is sent.
    SchematicSearchParams dots;
    dots.theme = "..";
    // The filter becomes a path segment, and ".." would climb out of the theme path. The message
    // names the segment and no address, as the error comes before the site is asked.
    EXPECT_EQ(failure("minecraft-schematics", dots),
              "remote request failed: invalid path segment '..'");
}

TEST_F(SchematicSearchTest, MinecraftSchematicsSearchForm) {
    server_.answer("/cache/providers/minecraft-schematics/schematics", Answer::with(429));
    free_details({7, 8});
    // The site wraps a piece of HTML in a JSON string. The link to page 2 at its end matters
    // later, when the same answer is read for a search by filters.
    server_.answer(
        "/mcs/ajax.php",
        Answer::json(R"({"results":"<a href=\"/schematic/7/\">Seven</a>)"
                     R"(<a href=\"/schematic/8/\">Eight</a><a href=\"/latest/2/\">2</a>"})"));

    SchematicSearchParams params;
    params.query = " tower ";
    params.sort = "trending";
    params.theme = "all";
    // The form has no field for the page. The number is handed back in the result but does not
    // change what is sent.
    params.page = 3;
    auto r = search_provider_schematics(endpoints_, "minecraft-schematics", params);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(names(r->items), (std::vector<std::string>{"7", "8"}));
    EXPECT_FALSE(r->has_next);  // a query never has a next page
    EXPECT_EQ(r->page, 3u);
    auto seen = server_.requests_to("/mcs/ajax.php");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Accept"), "application/json");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // The fields are in alphabetical order and spaces become "+". The query keeps its outer
    // spaces, unlike in the abfielder search. "trending" turns into download_counter, and the
    // theme "all" is sent empty.
    EXPECT_EQ(seen[0].body,
              "action=search&category=&format=&keyword=+tower+&orderby=download_counter&"
              "orderway=desc&size=&theme=");

    // Two active filters post the form too, whatever the page number; the same answer comes
    // from the cache for every page.
    SchematicSearchParams filters;
    // Theme and size are the two active filters; the category "all" does not count. With one
    // active filter the search would read a listing page by its path instead.
    filters.theme = "castle";
    filters.size = "big";
    filters.category = "all";
    for (std::uint32_t p : {1u, 2u}) {
        filters.page = p;
        server_.clear_log();
        r = search_provider_schematics(endpoints_, "minecraft-schematics", filters);
        ASSERT_TRUE(r) << r.error().message();
        EXPECT_EQ(names(r->items), (std::vector<std::string>{"7", "8"}));
        // The cached answer links to page 2. That is the next page when page 1 is asked for, but
        // page 2 would need a link to page 3.
        EXPECT_EQ(r->has_next, p == 1);
        // Both rounds send the same form and so share one cache entry: the first posts it and the
        // second finds it stored.
        EXPECT_EQ(server_.count("/mcs/ajax.php"), p == 1 ? 1 : 0);
    }

    // An answer without a string "results" is an empty page, and it is cached too.
    params.query = "nothing";
    // The member is there but is a number. It is treated like a missing one and gives a successful
    // empty result, not a decode failure.
    server_.answer("/mcs/ajax.php", Answer::json(R"({"results":5})"));
    r = search_provider_schematics(endpoints_, "minecraft-schematics", params);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->items.empty());
    server_.clear_log();
    ASSERT_TRUE(search_provider_schematics(endpoints_, "minecraft-schematics", params));
    // The service's refusals are still logged, so the check counts the form's address alone.
    EXPECT_EQ(server_.count("/mcs/ajax.php"), 0);

    // Refused or unreadable without a cached copy: the form's own failures.
    params.query = "new";
    const std::string address = endpoints_.minecraft_schematics_site + "/ajax.php";
    server_.answer("/mcs/ajax.php", Answer::with(502, "gateway"));
    // The body "gateway" does not appear in the message, unlike in failures of the service, where
    // the body follows the status.
    EXPECT_EQ(failure("minecraft-schematics", params),
              "remote request failed: " + address + " -> 502 Bad Gateway");
    // Each failure needs a query that has not been asked before. A stored copy would be used in
    // place of the error, as the test with the stale copy shows.
    params.query = "newer";
    server_.answer("/mcs/ajax.php", Answer::html("<html>not json"));
    EXPECT_TRUE(failure("minecraft-schematics", params)
                    .starts_with("remote request failed: decode " + address + ": "));
}

TEST_F(SchematicSearchTest, SearchFormFallsBackToAStaleCopy) {
    server_.answer("/cache/providers/minecraft-schematics/schematics", Answer::with(429));
    free_details({7});
    SchematicSearchParams params;
    params.query = "tower";
    const std::string address = endpoints_.minecraft_schematics_site + "/ajax.php";
    // This has to equal the form the search sends, byte for byte, because the cache key is made
    // from the address and the body. With one difference the stored copy would not be found, and
    // the search would fail with the 500. An empty sort gives registration_date.
    const std::string body =
        "action=search&category=&format=&keyword=tower&orderby=registration_date&orderway=desc&"
        "size=&theme=";
    const auto key = page_key_post(address, body);
    write_cached_page(key, R"(<a href="/schematic/7/">Old seven</a>)");
    // Make the copy older than five minutes.
    auto path = cached_page_path(key);
    ASSERT_TRUE(path);
    // The entry is written in the normal way first and read back for its time stamp, so the age
    // set below is relative to a real one.
    auto stale = read_cached_page(key);
    ASSERT_TRUE(stale);
    // Moves the time stamp back by 301 seconds, one more than five minutes. The file is rewritten
    // by hand in the cache's own format, a JSON object with fetched_at and body, as writing it
    // through the cache would stamp it with the current time.
    test_kit::write_file(*path, R"({"fetched_at":)" + std::to_string(stale->fetched_at - 301) +
                                    R"(,"body":"<a href=\"/schematic/7/\">Old seven</a>"})");
    server_.answer("/mcs/ajax.php", Answer::with(500));
    auto r = search_provider_schematics(endpoints_, "minecraft-schematics", params);
    ASSERT_TRUE(r) << r.error().message();
    // One request shows the order of steps: the old copy is not good enough to skip the form, and
    // is used only after the form has failed.
    EXPECT_EQ(server_.count("/mcs/ajax.php"), 1);
    ASSERT_EQ(r->items.size(), 1u);
    EXPECT_EQ(r->items[0].title, "Old seven");
}

// The same fixture under another name, so that the home tests form a suite of their own.
class SchematicHomeTest : public SchematicSearchTest {};

// Builds a JSON array as text, with a comma before each item but the first: a count of 2 gives
// [{"name":"s1"},{"name":"s2"}].
std::string raw_items(int count) {
    std::string items;
    for (int i = 1; i <= count; ++i)
        items += std::string(i > 1 ? "," : "") + R"({"name":"s)" + std::to_string(i) + "\"}";
    return "[" + items + "]";
}

TEST_F(SchematicHomeTest, CreatemodHomeAndItsListFallback) {
    // "latest" is left out and becomes an empty list, "highestRated" fills the list called
    // highest, and the unknown "x" is skipped.
    server_.answer("/cache/api/home", Answer::json(R"({"trending":)" + raw_items(2) +
                                                   R"(,"highestRated":[{"name":"best"}],"x":1})"));
    auto home = schematics_home_provider(endpoints_, "createmod");
    ASSERT_TRUE(home) << home.error().message();
    EXPECT_EQ(names(home->trending), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_TRUE(home->latest.empty());
    EXPECT_EQ(names(home->highest), std::vector<std::string>{"best"});
    EXPECT_EQ(home->trending[0].formats, std::vector<std::string>{"nbt"});
    auto seen = server_.requests_to("/cache/api/home");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].header("Accept"), "application/json");
    EXPECT_EQ(server_.count("/cache/api/schematics"), 0);

    // Three empty lists are an answer, not a failure.
    server_.answer("/cache/api/home",
                   Answer::json(R"({"trending":[],"latest":[],"highestRated":[]})"));
    home = schematics_home_provider(endpoints_, "createmod");
    ASSERT_TRUE(home);
    // The list address has no scripted answer yet, and the count below shows that it was not
    // asked: empty lists do not start the fallback.
    EXPECT_EQ(*home, SchematicHome{});
    EXPECT_EQ(server_.count("/cache/api/schematics"), 0);

    // A failing or unreadable home: the first 12 of the trending list.
    server_.answer("/cache/api/schematics", Answer::json(R"({"items":)" + raw_items(30) + "}"));
    // A refusal and a 200 with null for a list are handled alike. That differs from the other
    // providers, where an unreadable home is an error.
    for (Answer broken : {Answer::with(500), Answer::json(R"({"latest":null})")}) {
        server_.clear_log();
        server_.answer("/cache/api/home", broken);
        home = schematics_home_provider(endpoints_, "createmod");
        ASSERT_TRUE(home) << home.error().message();
        ASSERT_EQ(home->trending.size(), 12u);
        // Item 12 of the 30 is the last one kept, so the list is cut from the end and keeps its
        // order.
        EXPECT_EQ(home->trending[11].name, "s12");
        EXPECT_TRUE(home->latest.empty());
        EXPECT_TRUE(home->highest.empty());
        seen = server_.requests_to("/cache/api/schematics");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].query, (test_kit::Pairs{{"page", "1"}, {"sort", "8"}}));
    }

    // Both failing: the list's failure.
    server_.answer("/cache/api/schematics", Answer::with(503));
    home = schematics_home_provider(endpoints_, "createmod");
    ASSERT_FALSE(home);
    // The home address is still failing too, with the unreadable answer from the loop above, but
    // only the list's error is reported. Its body is empty, so the message ends right after the
    // colon and space.
    EXPECT_EQ(home.error().message(),
              "remote request failed: /api/schematics -> 503 Service Unavailable: ");
    EXPECT_EQ(provider_requests(), 0);
}

TEST_F(SchematicHomeTest, OtherProvidersAndTheirScrapedPages) {
    server_.answer("/cache/providers/abfielder/home",
                   Answer::json(R"({"trending":[{"name":"t","provider":"createmod"}]})"));
    auto home = schematics_home_provider(endpoints_, "abfielder");
    ASSERT_TRUE(home) << home.error().message();
    EXPECT_EQ(home->trending[0].provider, "abfielder");
    // Cards on the home lists go through the same normalising as search results: the provider is
    // replaced and the default formats are added.
    EXPECT_EQ(home->trending[0].formats.size(), 3u);

    // Rate-limited: the newest page, as trending and latest.
    server_.answer("/cache/providers/abfielder/home", Answer::with(503, "rate LIMIT"));
    server_.answer("/ab/Products/BrowseProducts.php", Answer::html(abfielder_listing(14)));
    home = schematics_home_provider(endpoints_, "abfielder");
    ASSERT_TRUE(home) << home.error().message();
    // All 14 products are kept. The limit of 12 belongs to createmod's fallback and does not apply
    // to a scraped page.
    EXPECT_EQ(home->latest.size(), 14u);
    EXPECT_EQ(home->trending, home->latest);
    EXPECT_TRUE(home->highest.empty());
    auto seen = server_.requests_to("/ab/Products/BrowseProducts.php");
    ASSERT_EQ(seen.size(), 1u);
    // The home page is asked for without the game and product type that a search sends. Its
    // address therefore differs from that of a search for the newest, although both read the same
    // listing page.
    EXPECT_EQ(seen[0].query, (test_kit::Pairs{{"page", "1"}, {"sort", "newest"}}));

    // minecraft-schematics keeps only its free pages.
    server_.answer("/cache/providers/minecraft-schematics/home", Answer::with(429));
    server_.answer("/mcs/latest/", Answer::html(mcs_listing({1, 2})));
    // Card 1 is on the listing, but its own page is not scripted, and it is missing from the
    // result: a card is kept only when its page can be read and is free.
    free_details({2});
    home = schematics_home_provider(endpoints_, "minecraft-schematics");
    ASSERT_TRUE(home) << home.error().message();
    EXPECT_EQ(names(home->latest), std::vector<std::string>{"2"});

    // A page without items gives three empty lists.
    server_.answer("/mcs/latest/", Answer::html("<p>nothing yet</p>"));
    // The listing was stored a moment ago by the call above, and a fresh copy would answer in
    // place of the new page. An empty cache directory forces a new request.
    home_.set("XDG_CACHE_HOME", (home_.root() / "fresh-cache").string());
    home = schematics_home_provider(endpoints_, "minecraft-schematics");
    ASSERT_TRUE(home);
    EXPECT_EQ(*home, SchematicHome{});

    const std::string address = endpoints_.schematic_cache + "/providers/";
    // The same status as the rate-limited case earlier in this test, but the body does not name a
    // limit, so the error is passed on and the site is not used.
    server_.answer("/cache/providers/abfielder/home", Answer::with(503, "down"));
    home = schematics_home_provider(endpoints_, "abfielder");
    ASSERT_FALSE(home);
    EXPECT_EQ(home.error().message(), "remote request failed: " + address +
                                          "abfielder/home -> 503 Service Unavailable: down");
    server_.answer("/cache/providers/elsewhere/home", Answer::with(429));
    home = schematics_home_provider(endpoints_, "elsewhere");
    ASSERT_FALSE(home);
    EXPECT_EQ(home.error().message(),
              "remote request failed: unknown schematic provider elsewhere");
    // A null list in a 200 answer ends in a decode error, even though abfielder has a site to fall
    // back on. Only a rate limit leads there.
    server_.answer("/cache/providers/abfielder/home", Answer::json(R"({"latest":null})"));
    home = schematics_home_provider(endpoints_, "abfielder");
    ASSERT_FALSE(home);
    EXPECT_TRUE(home.error().message().starts_with("remote request failed: decode " + address +
                                                   "abfielder/home: "));
}

}  // namespace
}  // namespace vexora
