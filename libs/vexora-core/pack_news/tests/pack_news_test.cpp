// The news and player-count fetches against a fake pack site, a fake game server and a fake
// DNS-over-HTTPS resolver, all on 127.0.0.1.
#include "vexora-core/pack_news/pack_news.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "json/codec.hpp"
#include "platform/browser_client.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/server_ping/server_ping.hpp"
#include "vexora-core/server_ping/tests/fake_game_server.hpp"

namespace vexora {
namespace {

// What the pack site's handler saw of one request, kept so that a test can check it after the
// fetch has returned.
struct Received {
    std::string target;
    std::string accept;
    std::string user_agent;
};

// A pack site whose every address answers the body and status the test last set.
class PackNews : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~PackNews() { server_.stop(); }
    void SetUp() override {
        // The pattern matches every GET path, so a test may pick whatever address it likes. The
        // handler shares `received_`, `body_` and `status_` with the test body, which is why both
        // sides take the mutex.
        server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            received_.push_back(
                {req.target, req.get_header_value("Accept"), req.get_header_value("User-Agent")});
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        ASSERT_TRUE(server_.start());
    }

    // Sets the answer for the requests that follow; it stays in force until the next call. Without
    // a call the site answers "{}" with status 200.
    void reply(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        status_ = status;
    }
    // Returns a copy made under the lock, so a list held by a test does not change when later
    // requests arrive.
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // An instance "pack" with these addresses.
    void instance(std::optional<std::string> news, std::optional<std::string> count) {
        Instance i;
        i.id = "pack";
        i.name = "Pack";
        i.minecraft_version = "1.21.1";
        i.created_at = {1700000000, 0};
        i.news_url = std::move(news);
        i.playercount_url = std::move(count);
        // Some tests call this helper repeatedly to change the addresses, so an existing "pack" is
        // saved over and a missing one is created. The ASSERT macros return without a value, which
        // is why the helper is void.
        if (instance_exists(dir_.path(), "pack")) {
            ASSERT_TRUE(save_instance(dir_.path(), i));
        } else {
            ASSERT_TRUE(create_instance(dir_.path(), i));
        }
    }

    CoreContext core() const { return CoreContext{.data_dir = dir_.path()}; }

    // The compact record, or the failure text.
    std::string news(std::string_view id = "pack") {
        // Success and failure are folded into one string so that a test can compare either with a
        // single EXPECT_EQ. A record starts with "{", which the failure texts expected here do
        // not.
        auto r = fetch_news_feed(core(), id);
        return r ? json::to_text(*r, json::Layout::Compact) : r.error();
    }
    std::string count(std::string_view id = "pack") {
        // The endpoints are loaded afresh on each call, so an endpoints.json that a test writes
        // into the folder beforehand takes effect.
        auto r = fetch_player_count(core(), platform::load_endpoints(dir_.path()), id);
        return r ? json::to_text(*r, json::Layout::Compact) : r.error();
    }

    test_kit::TempDir dir_;
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::vector<Received> received_;
    std::string body_ = "{}";
    int status_ = 200;
};

// The record with all defaults, as compact text. The view spans a whole literal, so its data() is
// null-terminated and can also serve as a C string in the case tables.
constexpr std::string_view kNoCount =
    R"({"main":{"online":false,"players_online":0,"players_max":0},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":null})";

// Default values must still be written out: a default PlayerCount gives both groups in full and a
// null timestamp, not "{}".
TEST_F(PackNews, RecordsAreWrittenWithEveryKeyInOrder) {
    EXPECT_EQ(json::to_text(PlayerCount{}, json::Layout::Compact), kNoCount);
    EXPECT_EQ(json::to_text(NewsItem{"T", "B"}, json::Layout::Compact),
              R"({"title":"T","body":"B"})");
}

TEST_F(PackNews, FetchesTheNewsWithTheBrowserAgentAndAcceptJson) {
    instance(server_.url("/news.json?feed=1"), std::nullopt);
    // The keys `author` and `tags` are unknown to the record, and `tags` holds nested values, so
    // the reader has to skip whole subtrees as well as plain strings.
    reply(R"({"title":"Season 2","body":"**Now** open","author":"x","tags":[1,{"a":null}]})");
    EXPECT_EQ(news(), R"({"title":"Season 2","body":"**Now** open"})");
    const auto sent = received();
    ASSERT_EQ(sent.size(), 1u);
    // The target includes the query, which shows that "?feed=1" reaches the site unchanged.
    EXPECT_EQ(sent[0].target, "/news.json?feed=1");
    EXPECT_EQ(sent[0].accept, "application/json");
    EXPECT_EQ(sent[0].user_agent, platform::kBrowserUserAgent);
}

struct DecodeCase {
    const char* body;
    const char* result;  // the compact record, or the reader's message after "decode {url}: "
};

TEST_F(PackNews, NewsRepliesDecodeAsOneObjectOrItsArrayForm) {
    // The columns count from 1 and show where reading stopped. In ["T","B","C"] the two fields are
    // filled by column 8, the comma is column 9, and the third value's opening quote is the
    // reported column 10. The repeated `title` is reported at column 20, the closing quote of the
    // second key. An empty body has no character to point at, hence column 0.
    const DecodeCase cases[] = {
        {"{}", R"({"title":"","body":""})"},
        {" [] ", R"({"title":"","body":""})"},
        {R"(["T"])", R"({"title":"T","body":""})"},
        {R"(["T","B"])", R"({"title":"T","body":"B"})"},
        {R"(["T","B","C"])", "trailing characters at line 1 column 10"},
        // A list of news objects is the array form of one entry, whose title must be a string.
        {R"([{"title":"a","body":"b"}])",
         "invalid type: map, expected a string at line 1 column 1"},
        {R"({"title":null})", "invalid type: null, expected a string at line 1 column 13"},
        {R"({"title":"a","title":"b"})", "duplicate field `title` at line 1 column 20"},
        {R"({"body":7})", "invalid type: integer `7`, expected a string at line 1 column 9"},
        {R"({"title":"a"} x)", "trailing characters at line 1 column 15"},
        {R"("news")", "invalid type: string \"news\", expected struct NewsItem at line 1 column 6"},
        {"", "EOF while parsing a value at line 1 column 0"},
    };
    const std::string url = server_.url("/news");
    instance(url, std::nullopt);
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.body);
        reply(c.body);
        // The first character of the expected text selects the kind of case: "{" means a record to
        // compare as it stands, anything else is a reader message that gets the remote and decode
        // prefixes. A new message starting with "{" would be misread as a record.
        const std::string want = c.result[0] == '{'
                                     ? std::string(c.result)
                                     : "remote request failed: decode " + url + ": " + c.result;
        EXPECT_EQ(news(), want);
    }
}

TEST_F(PackNews, PlayerCountRepliesDecodeWithCountsInTheU32Range) {
    // A fetched count must fit the field exactly: 4294967295 is accepted, while 4294967296 and -1
    // fail the whole reply. This differs from a pinged count, which is clamped. The nested arrays
    // show that each group may be cut short on its own: [false] sets `online` and leaves both
    // numbers at 0.
    const DecodeCase cases[] = {
        {"{}", kNoCount.data()},
        {R"({"main":{"online":true,"players_online":12},"motd":"hi"})",
         R"({"main":{"online":true,"players_online":12,"players_max":0},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":null})"},
        {R"({"queue":{"players_max":4294967295},"timestamp":"soon"})",
         R"({"main":{"online":false,"players_online":0,"players_max":0},"queue":{"online":false,"players_online":0,"players_max":4294967295},"timestamp":"soon"})"},
        {R"({"timestamp":null})", kNoCount.data()},
        {R"([[true,3,10],[false],"2024-05-01T10:00:00+02:00"])",
         R"({"main":{"online":true,"players_online":3,"players_max":10},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":"2024-05-01T10:00:00+02:00"})"},
        {R"([[true]])",
         R"({"main":{"online":true,"players_online":0,"players_max":0},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":null})"},
        {R"([{},{},null,1])", "trailing characters at line 1 column 13"},
        {R"({"main":{"players_online":-1}})",
         "invalid value: integer `-1`, expected u32 at line 1 column 28"},
        {R"({"main":{"players_online":1.5}})",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 29"},
        {R"({"main":{"players_online":4294967296}})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 36"},
        {R"({"main":{"players_max":"12"}})",
         "invalid type: string \"12\", expected u32 at line 1 column 27"},
        {R"({"timestamp":5})", "invalid type: integer `5`, expected a string at line 1 column 14"},
        {R"({"main":null})", "invalid type: null, expected struct PlayerGroup at line 1 column 12"},
        {R"({"main":{"online":true,"online":false}})",
         "duplicate field `online` at line 1 column 31"},
    };
    const std::string url = server_.url("/count");
    instance(std::nullopt, url);
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.body);
        reply(c.body);
        // Same rule as for the news cases: a leading "{" marks a record, other text is a reader
        // message.
        const std::string want = c.result[0] == '{'
                                     ? std::string(c.result)
                                     : "remote request failed: decode " + url + ": " + c.result;
        EXPECT_EQ(count(), want);
    }
}

TEST_F(PackNews, ABlankOrMissingAddressMakesNoRequest) {
    // The last entry is an ideographic space (U+3000) followed by a no-break space (U+00A0) in
    // UTF-8, so the blank test has to know more than ASCII white space.
    const std::optional<std::string> blanks[] = {std::nullopt, "", "   ", "\t\n",
                                                 "\xE3\x80\x80\xC2\xA0"};
    for (const auto& blank : blanks) {
        SCOPED_TRACE(blank.value_or("<none>"));
        // The first pass creates the instance and the later ones save over it, so each blank form
        // goes through the store before it is read back.
        instance(blank, blank);
        EXPECT_EQ(news(), "This instance has no news feed");
        EXPECT_EQ(count(), "This instance has no player count");
    }
    // Checked once after the loop, since a request from any pass would still be in the list.
    EXPECT_TRUE(received().empty());
}

TEST_F(PackNews, AnUnknownInstanceFailsWithTheStoreTextAndMakesNoRequest) {
    // Both addresses are valid and would be answered, so the unknown id alone causes the failure.
    // The expected text has no "remote request failed" prefix because the store's message is
    // passed on unchanged.
    instance(server_.url("/news"), server_.url("/count"));
    EXPECT_EQ(news("ghost"), "instance 'ghost' was not found");
    EXPECT_EQ(count("ghost"), "instance 'ghost' was not found");
    EXPECT_TRUE(received().empty());
}

TEST_F(PackNews, AStatusOutside2xxNamesTheAddressAndTheStatus) {
    const std::string news_url = server_.url("/news");
    const std::string count_url = server_.url("/count");
    instance(news_url, count_url);
    // The body would decode as a NewsItem, so getting the status text instead proves that the
    // status is looked at first.
    reply(R"({"title":"error page"})", 404);
    EXPECT_EQ(news(), "remote request failed: " + news_url + " -> 404 Not Found");
    EXPECT_EQ(count(), "remote request failed: " + count_url + " -> 404 Not Found");
    reply("{}", 503);
    EXPECT_EQ(news(), "remote request failed: " + news_url + " -> 503 Service Unavailable");
}

TEST_F(PackNews, AnAddressThatCannotBeFetchedGivesTheClientText) {
    // Nothing listens on port 1 of the loopback address.
    instance("http://127.0.0.1:1/news", "http://127.0.0.1:1/count");
    // The client's wording can differ between systems, so the test checks the prefix and that some
    // text follows it.
    for (const std::string& failure : {news(), count()}) {
        EXPECT_TRUE(failure.starts_with("remote request failed: ")) << failure;
        EXPECT_GT(failure.size(), std::string_view("remote request failed: ").size());
    }
}

TEST_F(PackNews, TheNewsAddressIsFetchedUntrimmed) {
    // The tab makes the address unusable but not blank, so it passes the blank check and fails in
    // the fetch. Finding the tab in the message shows that the address was not trimmed on the way,
    // unlike a player count address.
    instance("\t" + server_.url("/news"), std::nullopt);
    const std::string failure = news();
    EXPECT_TRUE(failure.starts_with("remote request failed: ")) << failure;
    EXPECT_NE(failure.find("\t" + server_.url("/news")), std::string::npos) << failure;
    EXPECT_TRUE(received().empty());
}

TEST_F(PackNews, AWebPlayerCountAddressIsTrimmedAndKeepsItsLetterCase) {
    // The upper-case scheme must still be recognised as a web address, and the mixed-case path
    // must reach the server as written: the folding serves the comparison and never alters the
    // address.
    const std::string base = "HTTP://127.0.0.1:" + std::to_string(server_.port());
    instance(std::nullopt, "  " + base + "/Players/Count.JSON \n");
    reply(R"({"main":{"online":true,"players_online":7,"players_max":20}})");
    EXPECT_EQ(
        count(),
        R"({"main":{"online":true,"players_online":7,"players_max":20},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":null})");
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].target, "/Players/Count.JSON");
    EXPECT_EQ(received()[0].accept, "application/json");

    // Covers the https prefix without needing a TLS server: the connection to port 1 fails, and
    // the message still carries the address in its own letter case.
    instance(std::nullopt, " hTtPs://127.0.0.1:1/count");
    const std::string failure = count();
    // Taken as a web address: the client's failure, not a ping's.
    EXPECT_NE(failure.find("hTtPs://127.0.0.1:1/count"), std::string::npos) << failure;
    EXPECT_EQ(received().size(), 1u);
}

// Builds the fake server's status packet around `players`, which is spliced in as raw JSON and so
// must be a complete value such as {"online":3,"max":8}.
std::string status_json(std::string_view players) {
    return testing::status_packet(
        R"({"version":{"name":"1.21.1","protocol":767},"description":"A pack","players":)" +
        std::string(players) + "}");
}

TEST_F(PackNews, AGameServerAddressIsPingedForItsCounts) {
    testing::FakeGameServer game(status_json(R"({"online":12,"max":100,"sample":[]})"));
    ASSERT_TRUE(game.start());
    // The spaces around the address must be gone before the ping, as the host and port are parsed
    // from what is left.
    instance(std::nullopt, " 127.0.0.1:" + std::to_string(game.port()) + " ");
    EXPECT_EQ(
        count(),
        R"({"main":{"online":true,"players_online":12,"players_max":100},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":null})");
    EXPECT_FALSE(game.received().empty());
    // The pack site stays untouched, so the count came from the ping and not from a web request.
    EXPECT_TRUE(received().empty());
}

TEST_F(PackNews, PingCountsOutsideTheU32RangeAreClamped) {
    // Both numbers lie outside 32 unsigned bits. A bare cast would wrap them, -5 to 4294967291 and
    // 5000000000 to 705032704; clamping gives 0 and 4294967295.
    testing::FakeGameServer game(status_json(R"({"online":-5,"max":5000000000})"));
    ASSERT_TRUE(game.start());
    instance(std::nullopt, "127.0.0.1:" + std::to_string(game.port()));
    EXPECT_EQ(
        count(),
        R"({"main":{"online":true,"players_online":0,"players_max":4294967295},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":null})");
}

TEST_F(PackNews, AHostWithoutAPortIsLookedUpThroughTheDataFoldersResolver) {
    testing::FakeGameServer game(status_json(R"({"online":3,"max":8})"));
    ASSERT_TRUE(game.start());
    // The handler below captures these two by reference. They are declared before the resolver so
    // that they are destroyed after it.
    std::mutex asked_mutex;
    std::string asked;
    test_kit::LocalServer resolver;
    resolver.http.Get("/dns-query", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(asked_mutex);
        asked = req.get_param_value("name");
        // Type 33 is an SRV record, whose data reads priority, weight, port, target. The answer "0
        // 5 <port> 127.0.0.1." is what leads the ping to the fake game server, since
        // "play.example" itself names no port.
        res.set_content(
            R"({"Status":0,"Answer":[{"name":"_minecraft._tcp.play.example.","type":33,"data":"0 5 )" +
                std::to_string(game.port()) + R"( 127.0.0.1."}]})",
            "application/dns-json");
    });
    ASSERT_TRUE(resolver.start());
    // Has to be written before count() runs, because that call loads the endpoints from this
    // folder.
    test_kit::write_file(dir_.path() / "endpoints.json",
                         R"({"doh": ")" + resolver.base() + R"("})");
    instance(std::nullopt, "play.example");
    EXPECT_EQ(
        count(),
        R"({"main":{"online":true,"players_online":3,"players_max":8},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":null})");
    std::lock_guard lock(asked_mutex);
    // The name asked for is the host with the SRV service and protocol labels in front, which
    // shows that the lookup went through this resolver.
    EXPECT_EQ(asked, "_minecraft._tcp.play.example");
}

TEST_F(PackNews, AnUnreachableGameServerFailsWithThePingsText) {
    const std::string address = "127.0.0.1:1";
    instance(std::nullopt, address);
    // Pinging first with the same address and resolver supplies the expected text, so the test
    // does not depend on how the system words a refused connection.
    const ServerStatus ping = ping_game_server(address, platform::load_endpoints(dir_.path()).doh);
    ASSERT_FALSE(ping.online);
    // Guards the dereference below; without an error text there would be nothing to compare with.
    ASSERT_TRUE(ping.error);
    EXPECT_EQ(count(), "remote request failed: " + *ping.error);
}

}  // namespace
}  // namespace vexora
