// The createmod list: its query, its answer, the card conversion, and the request against a
// fake cache service on 127.0.0.1.
#include "vexora-core/schematic_web/createmod_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

// Shortens the tables below: the page is required and each text left out stays empty, which means
// that no filter is set.
SchematicSearchParams params(std::uint32_t page, std::string sort = "", std::string query = "",
                             std::string category = "", std::string mc = "",
                             std::string create = "") {
    SchematicSearchParams p;
    p.page = page;
    p.sort = std::move(sort);
    p.query = std::move(query);
    p.category = std::move(category);
    p.mc_version = std::move(mc);
    p.create_version = std::move(create);
    // Not this provider's filters: never sent.
    p.theme = "medieval";
    p.size = "large";
    return p;
}

// Compares the pairs as a list, so their order counts as well as their content: page, sort, query,
// category, mcv, cv.
TEST(CreatemodListQuery, PairsInOrder) {
    struct Case {
        SchematicSearchParams in;
        platform::QueryPairs expected;
    };
    // The rows cover three rules. Page 0 is sent as 1. Each known sort has its own number from 2
    // to 8, and anything else, such as "Newest" or " newest", gives 1. A filter is left out when
    // it is empty or exactly "all", so "All" and "ALL" are sent. The query is not trimmed: two
    // spaces are still sent.
    const std::vector<Case> cases = {
        {params(0), {{"page", "1"}, {"sort", "1"}}},
        {params(3), {{"page", "3"}, {"sort", "1"}}},
        {params(1, "newest"), {{"page", "1"}, {"sort", "2"}}},
        {params(1, "oldest"), {{"page", "1"}, {"sort", "3"}}},
        {params(1, "highest_rated"), {{"page", "1"}, {"sort", "4"}}},
        {params(1, "lowest_rated"), {{"page", "1"}, {"sort", "5"}}},
        {params(1, "most_viewed"), {{"page", "1"}, {"sort", "6"}}},
        {params(1, "least_viewed"), {{"page", "1"}, {"sort", "7"}}},
        {params(1, "trending"), {{"page", "1"}, {"sort", "8"}}},
        {params(1, "Newest"), {{"page", "1"}, {"sort", "1"}}},
        {params(1, " newest"), {{"page", "1"}, {"sort", "1"}}},
        {params(1, "relevance"), {{"page", "1"}, {"sort", "1"}}},
        {params(1, "", "  "), {{"page", "1"}, {"sort", "1"}, {"query", "  "}}},
        {params(1, "", "", "all", "all", "all"), {{"page", "1"}, {"sort", "1"}}},
        {params(1, "", "", "All", "1.20.1", "ALL"),
         {{"page", "1"}, {"sort", "1"}, {"category", "All"}, {"mcv", "1.20.1"}, {"cv", "ALL"}}},
        {params(4294967295u, "trending", " tower ", "farms", "", "0.5.1"),
         {{"page", "4294967295"},
          {"sort", "8"},
          {"query", " tower "},
          {"category", "farms"},
          {"cv", "0.5.1"}}},
    };
    // The trace names the row's page, sort and query, since the rows have no names of their own.
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.in.page) + " sort '" + c.in.sort + "' query '" +
                     c.in.query + "'");
        EXPECT_EQ(createmod_list_query(c.in), c.expected);
    }
    // Form-urlencoded in the address: two spaces are two plus signs.
    EXPECT_EQ(append_query_pairs("https://c.example.org/api/schematics",
                                 createmod_list_query(params(0, "", "  ", "a&b"))),
              "https://c.example.org/api/schematics?page=1&sort=1&query=++&category=a%26b");
}

// Fields may be missing and unknown ones are skipped, but a field that is present must have the
// right type and range.
TEST(CreatemodRawList, AnswerShapes) {
    auto empty = read_raw_list("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items.empty());
    EXPECT_EQ(empty->page, 0u);
    EXPECT_FALSE(empty->has_next);
    EXPECT_EQ(empty->total, 0u);

    // The total here is the largest unsigned 64-bit number, which would be lost in a signed or
    // floating type on the way. The space after the object is allowed.
    auto full =
        read_raw_list(R"({"other":[1],"items":[{"name":"a"},{"name":"b"}],"page":2,"hasNext":true,)"
                      R"("total":18446744073709551615} )");
    ASSERT_TRUE(full) << full.error().to_string();
    ASSERT_EQ(full->items.size(), 2u);
    EXPECT_EQ(full->items[1].name, "b");
    EXPECT_EQ(full->page, 2u);
    EXPECT_TRUE(full->has_next);
    EXPECT_EQ(full->total, 18446744073709551615u);

    // Each text breaks one rule: null or an object for the list, a number for an id, a negative or
    // fractional total, a page of null or one past the 32-bit limit (4294967295), a number or
    // string for a bool, a repeated field, more text after the object, and no text at all.
    for (const std::string text :
         {R"({"items":null})", R"({"items":{}})", R"({"items":[{"id":1}]})", R"({"total":-1})",
          R"({"total":1.5})", R"({"page":null})", R"({"page":4294967296})", R"({"hasNext":1})",
          R"({"hasNext":"true"})", R"({"page":1,"page":1})", R"({} [])", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read_raw_list(text));
    }
}

// Converts single cards without a server: the addresses are only put together, never requested.
class CreatemodCards : public ::testing::Test {
protected:
    CreatemodCards() {
        env_.unset("SCHEMATICS_CACHE_BASE");
        env_.unset("CREATEMOD_CACHE_BASE");
        endpoints_.schematic_cache = "https://cache.example.org";
        // The site address has a path of its own, so the link tests also show that "/site" is
        // kept.
        endpoints_.createmod_site = "https://createmod.example.org/site";
    }
    // Takes the JSON of one schematic through the reader and the conversion. A text that cannot be
    // read marks the test as failed and gives a default card, so the caller's checks still run.
    SchematicCard card(std::string_view object) {
        auto raw = read_raw_schematic(object);
        EXPECT_TRUE(raw) << object;
        std::vector<RawSchematic> list;
        if (raw) list.push_back(std::move(*raw));
        auto cards = cards_from_raw_schematics(endpoints_, std::move(list));
        return cards.empty() ? SchematicCard{} : cards.front();
    }
    test_kit::ScopedEnv env_;
    platform::Endpoints endpoints_;
};

// Compares the whole card, so a field that is filled by mistake fails the test just as a missing
// one does.
TEST_F(CreatemodCards, EveryFieldMapped) {
    const SchematicCard c = card(R"({
        "id":"r9","name":"tall-tower","title":"Tall tower","author":{"username":"ann"},
        "excerpt":"A tower","content":"dropped","featuredImage":"cover.png","views":5,
        "downloads":-2,"rating":"4.5","categories":[{"name":"Farms"},"trains"],
        "tags":["x",{"Name":"y"}],"mods":["create"]})");
    // Fields not set below are expected to keep their defaults. The "content" and "mods" of the
    // input have no place in the card.
    SchematicCard expected;
    expected.provider = "createmod";
    expected.name = "tall-tower";
    expected.title = "Tall tower";
    expected.description = "A tower";
    // The picture's address is put together from the schematic's id and the file name: "r9" and
    // "cover.png".
    expected.featured_image = "https://cache.example.org/api/files/schematics/r9/cover.png";
    // The input has the rating as the string "4.5"; the card holds a number.
    expected.rating = 4.5;
    expected.views = 5;
    // A negative count is passed on as it is and not raised to 0.
    expected.downloads = -2;
    expected.author = "ann";
    // Names are taken from objects and plain strings alike, in the order of the answer. The tags
    // below also accept "Name" with a capital letter.
    expected.categories = {"Farms", "trains"};
    expected.tags = {"x", "y"};
    expected.web_url = "https://createmod.example.org/site/schematics/tall-tower";
    expected.formats = {"nbt"};
    expected.supports_views = true;
    EXPECT_EQ(c, expected);
}

// Covers the fallbacks for missing or odd values, where an absent value (nullopt) has to be told
// apart from an empty text.
TEST_F(CreatemodCards, EdgeCases) {
    // Title falls back to the name; with neither, no link.
    EXPECT_EQ(card(R"({"name":"n","title":""})").title, "n");
    // An empty object is still a card: the format is filled in, but there is no name to build a
    // link from.
    const SchematicCard nameless = card("{}");
    EXPECT_EQ(nameless.title, "");
    EXPECT_EQ(nameless.name, "");
    EXPECT_EQ(nameless.web_url, std::nullopt);
    EXPECT_EQ(nameless.formats, std::vector<std::string>{"nbt"});

    // Pictures.
    EXPECT_EQ(card(R"({"featuredImage":"cover.png"})").featured_image, std::nullopt);
    // A picture that is already an absolute address is kept, and the id is not used. With only a
    // file name and no id, as above, no address can be built.
    EXPECT_EQ(card(R"({"id":"r","featuredImage":"https://i.example.org/c.png"})").featured_image,
              "https://i.example.org/c.png");

    // Authors.
    EXPECT_EQ(card(R"({"author":""})").author, "");
    // An empty username gives way to the name. An author given as an empty string, as above, stays
    // a present but empty author.
    EXPECT_EQ(card(R"({"author":{"username":"","name":"Bo"}})").author, "Bo");
    // A number or null as author does not make the card fail; it only leaves the author out.
    EXPECT_EQ(card(R"({"author":7})").author, std::nullopt);
    EXPECT_EQ(card(R"({"author":null})").author, std::nullopt);

    // Ratings.
    EXPECT_EQ(card(R"({"rating":" 3 "})").rating, 3.0);
    // Zero and negative ratings count as no rating, just like text that is not a number. White
    // space around a number is accepted, as " 3 " shows above.
    for (const char* none : {"0", "-1", R"("abc")", "true", "null"})
        EXPECT_EQ(card(std::string(R"({"rating":)") + none + "}").rating, std::nullopt) << none;

    // Category names: the object's, the string, the second object's.
    EXPECT_EQ(card(R"({"categories":[{"name":"A"},"b","",{"Name":"C"},4]})").categories,
              (std::vector<std::string>{"A", "b", "C"}));

    // A name that is a path of its own stays one segment of the link; without a site address
    // there is no link at all.
    EXPECT_EQ(card(R"({"name":"a/b"})").web_url,
              "https://createmod.example.org/site/schematics/a%2Fb");
    // Cleared only after the other checks, since the fixture's address is needed by the link test
    // before it.
    endpoints_.createmod_site.clear();
    EXPECT_EQ(card(R"({"name":"n"})").web_url, std::nullopt);
}

// Sends real requests to a scripted local server and checks both the converted answer and what was
// sent.
class CreatemodListRequest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.unset("SCHEMATICS_CACHE_BASE");
        env_.unset("CREATEMOD_CACHE_BASE");
        ASSERT_TRUE(server_.start());
        endpoints_.schematic_cache = server_.base() + "/cache";
        endpoints_.createmod_site = "https://createmod.example.org";
    }
    // Returns the error text of one request, or "answered" when it succeeded, so an unexpected
    // success shows up as a plain mismatch. It also checks that the error is of the Remote kind.
    std::string failure(const SchematicSearchParams& p) {
        auto r = createmod_list_schematics(endpoints_, p);
        if (r) return "answered";
        EXPECT_TRUE(r.error().is(CoreError::Kind::Remote));
        return r.error().message();
    }

    // The server sees the base's "/cache" prefix in the path, while the error texts below name
    // only "/api/schematics".
    static constexpr const char* kPath = "/cache/api/schematics";
    test_kit::ScopedEnv env_;
    test_kit::ScriptedServer server_;
    platform::Endpoints endpoints_;
};

// The answer is built to differ from what could be guessed: page 4 although page 2 was asked for,
// and no next page although the total is 57 with two items on the page.
TEST_F(CreatemodListRequest, OnePageAsAnswered) {
    server_.answer(kPath, test_kit::Answer::json(
                              R"({"items":[{"id":"r1","name":"a","featuredImage":"p.png"},)"
                              R"({"name":"b","title":"B"}],"page":4,"hasNext":false,"total":57})"));
    auto r = createmod_list_schematics(endpoints_, params(2, "most_viewed", "  ", "all", "1.20"));
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->page, 4u);
    EXPECT_FALSE(r->has_next);  // as answered, whatever the counts say
    EXPECT_EQ(r->total, 57);
    ASSERT_EQ(r->items.size(), 2u);
    // The picture is loaded from the cache service, while the link of the second card leads to the
    // createmod site.
    EXPECT_EQ(r->items[0].featured_image, server_.base() + "/cache/api/files/schematics/r1/p.png");
    EXPECT_EQ(r->items[0].title, "a");
    EXPECT_EQ(r->items[1].web_url, "https://createmod.example.org/schematics/b");

    const auto sent = server_.requests_to(kPath);
    // One search sends one request; a second one would fail here.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    // "most_viewed" became 6, the query of two spaces was sent, and the category "all" was left
    // out.
    EXPECT_EQ(sent[0].query,
              (test_kit::Pairs{{"page", "2"}, {"sort", "6"}, {"query", "  "}, {"mcv", "1.20"}}));
}

// A page of 0 in the answer is treated like a missing one, and the page that was asked for takes
// its place.
TEST_F(CreatemodListRequest, MissingPageIsThePageAskedFor) {
    for (const char* body : {"{}", R"({"page":0,"hasNext":true})"}) {
        SCOPED_TRACE(body);
        server_.answer(kPath, test_kit::Answer::json(body));
        // Asking for page 0 is asking for the first page, so the result says 1; asking for page 3
        // gives 3.
        for (const std::uint32_t asked : {0u, 3u}) {
            auto r = createmod_list_schematics(endpoints_, params(asked));
            ASSERT_TRUE(r) << r.error().message();
            EXPECT_EQ(r->page, asked == 0 ? 1u : asked);
            EXPECT_TRUE(r->items.empty());
            EXPECT_EQ(r->total, 0);
        }
    }
}

// Every failure has to reach the caller as an error text, whether it lies in the body, the status
// or the size.
TEST_F(CreatemodListRequest, Failures) {
    const std::string decode = "remote request failed: decode /api/schematics: ";
    // In order: a list that is null, a negative total, text after a complete value, and a page of
    // HTML in place of JSON.
    for (const char* body : {R"({"items":null})", R"({"total":-4})", "[] x", "<html>"}) {
        SCOPED_TRACE(body);
        server_.answer(kPath, test_kit::Answer::json(body));
        EXPECT_TRUE(failure(params(1)).starts_with(decode)) << failure(params(1));
    }

    test_kit::Answer busy = test_kit::Answer::json("busy");
    busy.status = 503;
    server_.answer(kPath, busy);
    // Taken before the two status checks, so that the requests of the loop above are not counted
    // with them.
    const int before = server_.count(kPath);
    EXPECT_EQ(failure(params(1)),
              "remote request failed: /api/schematics -> 503 Service Unavailable: busy");
    // A rate limit has no fallback here, nor a second try.
    test_kit::Answer limited = test_kit::Answer::json("Rate Limit Exceeded");
    limited.status = 429;
    server_.answer(kPath, limited);
    EXPECT_EQ(failure(params(1)),
              "remote request failed: /api/schematics -> 429 Too Many "
              "Requests: Rate Limit Exceeded");
    // Two failed searches made two requests in all, so neither the 503 nor the 429 was tried
    // again.
    EXPECT_EQ(server_.count(kPath), before + 2);
    // No other path was asked either, which rules out a fallback to another address.
    EXPECT_EQ(server_.requests().size(), static_cast<std::size_t>(server_.count(kPath)));

    // A body past the cap is one that could not be read.
    server_.answer(kPath, test_kit::Answer::json(std::string((16u << 20) + 1, ' ')));
    // 16777217 spaces are one byte past the cap. They would not parse as JSON either, so the text
    // has to name the size to show which check stopped them. The full address follows the short
    // path of the prefix.
    EXPECT_EQ(failure(params(1)), decode + server_.base() + kPath + ": answer larger than 16 MiB");
}

// The two cases without an answer: a service that cannot be reached and a base address that is
// empty.
TEST_F(CreatemodListRequest, NothingToAsk) {
    // Started only to get a port of its own and stopped again, so the request goes to an address
    // where nobody listens any more.
    test_kit::LocalServer closed;
    ASSERT_TRUE(closed.start());
    endpoints_.schematic_cache = closed.base();
    closed.stop();
    const std::string refused = failure(params(1));
    EXPECT_TRUE(refused.starts_with("remote request failed: ")) << refused;
    // No answer came, so the text must not speak of decoding one.
    EXPECT_EQ(refused.find("decode"), std::string::npos) << refused;

    endpoints_.schematic_cache.clear();
    EXPECT_EQ(failure(params(1)),
              "remote request failed: no address is configured for schematic_cache");
    // The fixture's own server ran all the time and was not asked, so an empty base address does
    // not lead back to an earlier one.
    EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace vexora
