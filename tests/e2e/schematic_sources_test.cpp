// The schematic browser and downloads through `vexora-harness dispatch` against
// schematic_fake_sites, started as a program of its own: the cache service's answers for each
// provider, the createmod API mirror and page, the scraped sites when the service is
// rate-limited (with their page cache on disk), and a createmod download converted on its way
// into an instance.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_services.hpp"
#include "harness_dispatch.hpp"
#include "harness_path.hpp"
#include "platform/atomic_file.hpp"
#include "platform/process.hpp"
#include "test_kit/files.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace e2e {
namespace {

using Json = Dispatch::Json;

// The form encoding of query values: unreserved bytes kept, a space as "+", the rest %XX.
std::string form_encoded(const std::string& text) {
    std::string out;
    // Unsigned, because isalnum is undefined for negative values, and because a byte above 127
    // would otherwise be printed with its sign extended.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            // Room for the percent sign, two digits and the closing zero. A colon becomes "%3A"
            // and a slash "%2F"; a tilde is encoded as well, since it is not among the kept
            // characters.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The formats expected on an abfielder card or detail whose source names none.
const Json kAbfielderFormats = Json::array({"litematic", "schem", "mcstructure"});
// The same for minecraft-schematics. Both lists are compared as arrays, so their order counts.
const Json kMinecraftSchematicsFormats = Json::array({"schem", "schematic"});

// Runs one fake server and one harness process for each test. A test calls start_fake() first; the
// harness is started by the first command, when endpoints.json already points at the fake. What
// the harness sent is then read back from the fake's request log.
class SchematicSources : public ::testing::Test {
protected:
    // An ASSERT inside a helper only leaves that helper. The wrapper turns a failure there into a
    // return from here, so nothing runs on without a harness.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(find_harness(harness_));
        // start_fake() writes endpoints.json into this directory, so it has to exist by then.
        fs::create_directories(sandbox_.data_dir());
    }

    // Shuts down from the client side inwards: the harness first, so it sends nothing to a server
    // that is going away, then the fake, then the last pipe end.
    void TearDown() override {
        if (dispatch_) dispatch_->finish();
        // Closing the fake's standard input is the signal for it to end; no other message is sent.
        if (to_fake_ >= 0) ::close(to_fake_);
        if (fake_) {
            // Gives the fake ten seconds to leave on its own, looking every 10 ms, and kills it
            // only if it is still there. A hanging fake thus costs a delay but does not block the
            // test run.
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!fake_->try_wait() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(10ms);
            if (!fake_->try_wait()) fake_->kill();
        }
        if (from_fake_ >= 0) ::close(from_fake_);
    }

    // Starts the fake with `args`, reads its port and points endpoints.json at its prefixes.
    void start_fake(std::vector<std::string> args = {}) {
        // `in` carries the fake's standard input and `out` its standard output. Index 0 is the end
        // that reads, so the fake gets in[0] and out[1] and the test keeps the other two.
        int in[2];
        int out[2];
        // Close-on-exec matters for the harness, which is spawned later. If it inherited the
        // writing end of this pipe, closing to_fake_ in TearDown would not end the fake's input.
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        platform::SpawnOptions options;
        options.stdin_ = platform::Stdio::from_descriptor(in[0]);
        options.stdout_ = platform::Stdio::from_descriptor(out[1]);
        // The program itself goes in front of its options.
        args.insert(args.begin(), VEXORA_E2E_SCHEMATIC_FAKE);
        auto child = platform::spawn(args, options);
        ::close(in[0]);
        ::close(out[1]);
        // Stored before the spawn is checked, so TearDown closes both ends even when the child
        // could not be started.
        to_fake_ = in[1];
        from_fake_ = out[0];
        ASSERT_TRUE(child) << child.error();
        fake_.emplace(std::move(*child));
        std::string line;
        // A read may return part of a line, so pieces are collected until the newline arrives.
        while (line.find('\n') == std::string::npos) {
            pollfd ready{from_fake_, POLLIN, 0};
            // Waits up to 20 seconds for each piece. A timeout gives 0 and fails here; a fake that
            // has ended makes the pipe readable instead, and the read below returns 0 bytes. The
            // two messages tell those cases apart.
            ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "the fake printed no port";
            char chunk[64];
            const ssize_t got = ::read(from_fake_, chunk, sizeof chunk);
            ASSERT_GT(got, 0) << "the fake ended before printing its port";
            line.append(chunk, static_cast<std::size_t>(got));
        }
        // stoi stops at the newline, so the line needs no trimming.
        port_ = std::stoi(line);
        base_ = "http://127.0.0.1:" + std::to_string(port_);
        // Sends each remote address the harness knows to its own prefix on the one port. The file
        // has to be written before the first command, because that is what starts the harness.
        const Json endpoints = {{"schematic_cache", cache()},
                                {"createmod_site", createmod()},
                                {"abfielder_site", abfielder()},
                                {"minecraft_schematics_site", mcs()},
                                {"minecraft_schematics_pictures", base_ + "/pics"}};
        ASSERT_TRUE(
            platform::atomic_replace(sandbox_.data_dir() / "endpoints.json", endpoints.dump()));
    }

    std::string cache() const { return base_ + "/cache"; }
    std::string createmod() const { return base_ + "/createmod"; }
    std::string abfielder() const { return base_ + "/abfielder"; }
    std::string mcs() const { return base_ + "/mcs"; }
    // The address under which the front end loads a scraped provider's picture.
    std::string asset(const std::string& provider, const std::string& url) const {
        return cache() + "/providers/" + provider + "/asset?url=" + form_encoded(url);
    }

    Dispatch& dispatch() {
        // Started on first use, not in SetUp, so that start_fake() has written endpoints.json by
        // then. Later calls return the same process, which keeps its state between commands.
        if (!dispatch_) {
            dispatch_.emplace(harness_, sandbox_);
            EXPECT_EQ(dispatch_->error(), "");
        }
        return *dispatch_;
    }
    Json ok(const std::string& cmd, Json args) { return dispatch().ok(cmd, std::move(args)); }
    // The error text of a command that must fail.
    std::string err(const std::string& cmd, Json args) {
        // A command that succeeds by mistake is recorded as a failure and gives an empty text, so
        // the test runs on and shows its other results too.
        Json reply = dispatch().call(cmd, std::move(args));
        EXPECT_TRUE(reply.contains("err")) << cmd << ": " << reply.dump();
        return reply.contains("err") ? reply["err"].get<std::string>() : "";
    }

    // Talks to the fake directly, past the harness. The fake does not log its control paths, so
    // these calls leave the counts alone.
    void control(const std::string& path_and_query) {
        httplib::Client client("127.0.0.1", port_);
        auto res = client.Post(path_and_query.c_str());
        ASSERT_TRUE(res && res->status == 200) << path_and_query;
    }
    void rate_limit(const std::string& provider, int status = 429) {
        control("/control/rate-limit?provider=" + provider + "&status=" + std::to_string(status));
    }
    Json log() const {
        httplib::Client client("127.0.0.1", port_);
        auto res = client.Get("/control/requests");
        // A log that cannot be read is reported as a test failure here, since an ASSERT is not
        // possible in a function that returns a value.
        if (!res || res->status != 200) {
            ADD_FAILURE() << "no request log";
            return Json::object();
        }
        return Json::parse(res->body);
    }
    // Counts requests to exactly this path, whatever their query. A count of
    // "/cache/api/schematics" leaves out "/cache/api/schematics/stats"; use count_prefix() to
    // include what lies below.
    int count(const std::string& path) const { return log()["counts"].value(path, 0); }
    // The requests whose path begins with `prefix`, in order.
    std::vector<Json> requests(const std::string& prefix) const {
        std::vector<Json> out;
        // The whole log is fetched anew on each call, so a result is a snapshot and does not grow
        // with later commands.
        const Json all = log();
        for (const auto& hit : all["requests"])
            if (hit["path"].get<std::string>().starts_with(prefix)) out.push_back(hit);
        return out;
    }
    int count_prefix(const std::string& prefix) const {
        return static_cast<int>(requests(prefix).size());
    }

    // Where the harness keeps scraped pages, inside the sandbox's own cache directory, so each
    // test begins with none.
    fs::path page_cache() const {
        return sandbox_.root / "cache" / "vexora" / "schematic-provider-pages";
    }
    std::vector<fs::path> cached_pages() const {
        std::vector<fs::path> files;
        // With an error code, a directory that does not exist yet gives an empty list instead of
        // an exception. The order of the files is not defined.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(page_cache(), ec))
            files.push_back(entry.path());
        return files;
    }

    // Declared before the sandbox, which is built from its path and has to go away first.
    test_kit::TempDir temp_{"vexora-schematic-sources"};
    Sandbox sandbox_{temp_.path() / "sandbox"};
    std::string base_;

private:
    fs::path harness_;
    std::optional<platform::Child> fake_;
    // Both descriptors are -1 until start_fake() has its pipes, which is how TearDown knows
    // whether there is anything to close.
    int to_fake_ = -1;
    int from_fake_ = -1;
    int port_ = 0;
    std::optional<Dispatch> dispatch_;
};

// --- createmod: the API mirror and the site's page; never the provider addresses.

TEST_F(SchematicSources, CreatemodSearchReadsTheMirrorList) {
    ASSERT_NO_FATAL_FAILURE(start_fake());
    // Empty parameters test the defaults: page 1 and sort 1, as the first logged target below
    // confirms.
    const Json page =
        ok("schematics_search", {{"provider", "createmod"}, {"params", Json::object()}});
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(page["items"].size(), 14u) << page.dump();
    EXPECT_EQ(page["page"], 1);
    EXPECT_EQ(page["has_next"], true);
    EXPECT_EQ(page["total"], 14);
    // The texts are compared, so the order of the keys counts as well as the values. Several
    // fields differ from the source: the picture is built from the record id and file name, " 4.5
    // " has become a number, the category 7 and the tag with an empty name are gone, and the
    // description is the excerpt.
    EXPECT_EQ(page["items"][0].dump(),
              Json({{"provider", "createmod"},
                    {"name", "brass-tower"},
                    {"title", "Brass Tower"},
                    {"description", "A tall tower"},
                    {"featured_image", cache() + "/api/files/schematics/rec1/tower.png"},
                    {"rating", 4.5},
                    {"views", 120},
                    {"downloads", 45},
                    {"author", "tinker"},
                    {"categories", {"Towers", "Brass"}},
                    {"tags", {"tall"}},
                    {"web_url", createmod() + "/schematics/brass-tower"},
                    {"formats", {"nbt"}},
                    {"supports_views", true}})
                  .dump());
    // An empty title takes the name; no picture, rating or author where the object has none.
    const Json& windmill = page["items"][1];
    EXPECT_EQ(windmill["title"], "windmill");
    EXPECT_TRUE(windmill["featured_image"].is_null());
    EXPECT_TRUE(windmill["rating"].is_null());
    EXPECT_TRUE(windmill["author"].is_null());
    EXPECT_EQ(page["items"][2]["author"], "builder3");  // an empty username passes to "name"

    // Sets one of each kind of parameter to see what is passed on. "trending" becomes sort 8, both
    // spaces of the query survive as two plus signs, and the create version is sent as "cv". The
    // category "All" goes out as written, while the Minecraft version "all" is dropped, and so is
    // the theme.
    const Json third = ok("schematics_search", {{"provider", "createmod"},
                                                {"params",
                                                 {{"query", "two  words"},
                                                  {"sort", "trending"},
                                                  {"category", "All"},
                                                  {"mc_version", "all"},
                                                  {"create_version", "6.0.0"},
                                                  {"theme", "medieval"},
                                                  {"page", 3}}}});
    EXPECT_EQ(third["page"], 3);
    const auto lists = requests("/cache/api/schematics");
    // One list request for each of the two searches. The prefix would also match filters and
    // stats, which this test does not ask for.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]["target"], "/cache/api/schematics?page=1&sort=1");
    EXPECT_EQ(lists[1]["target"],
              "/cache/api/schematics?page=3&sort=8&query=two++words&category=All&cv=6.0.0");
    for (const auto& hit : lists) {
        // The mirror is asked for JSON and gets no User-Agent, unlike the cache service's provider
        // addresses, where one is expected.
        EXPECT_EQ(hit["headers"].value("Accept", ""), "application/json");
        EXPECT_FALSE(hit["headers"].contains("User-Agent")) << hit.dump();
    }
    EXPECT_EQ(count_prefix("/cache/providers/"), 0);
}

TEST_F(SchematicSources, CreatemodHomeFallsBackToTheFirstTwelveOfTheList) {
    ASSERT_NO_FATAL_FAILURE(start_fake());
    // Reduces the cards to their names, which is enough to check the choice and the order.
    auto names = [](const Json& cards) {
        std::vector<std::string> out;
        for (const auto& card : cards) out.push_back(card["name"]);
        return out;
    };
    const Json home = ok("schematics_home", {{"provider", "createmod"}});
    // Each list has its own content in the fake, so a swapped pair would fail. "highest" comes
    // from the mirror's "highestRated".
    EXPECT_EQ(names(home["trending"]), (std::vector<std::string>{"brass-tower", "windmill"}));
    EXPECT_EQ(names(home["latest"]), (std::vector<std::string>{"windmill"}));
    EXPECT_EQ(names(home["highest"]), (std::vector<std::string>{"brass-tower"}));
    // A home that answers makes the list unnecessary.
    EXPECT_EQ(count("/cache/api/schematics"), 0);

    // The prefix covers the home address alone, so the list stays reachable for the fallback.
    control("/control/fail?prefix=/cache/api/home&status=500&body=down");
    const Json fallback = ok("schematics_home", {{"provider", "createmod"}});
    // The list holds fourteen entries and twelve are expected, in list order: the two named ones
    // and item-3 to item-12. item-13 and item-14 are cut.
    std::vector<std::string> first_twelve = {"brass-tower", "windmill"};
    for (int n = 3; n <= 12; ++n) first_twelve.push_back("item-" + std::to_string(n));
    EXPECT_EQ(names(fallback["trending"]), first_twelve);
    // The fallback fills a single list; the other two stay empty and do not repeat it.
    EXPECT_TRUE(fallback["latest"].empty());
    EXPECT_TRUE(fallback["highest"].empty());
    const auto lists = requests("/cache/api/schematics");
    ASSERT_EQ(lists.size(), 1u);
    // Sort 8 is the number that a search sorted by "trending" sends too, so the fallback is a
    // trending list.
    EXPECT_EQ(lists[0]["target"], "/cache/api/schematics?page=1&sort=8");
    EXPECT_EQ(count_prefix("/cache/providers/"), 0);
}

TEST_F(SchematicSources, CreatemodFiltersAndStatsComeFromTheMirror) {
    ASSERT_NO_FATAL_FAILURE(start_fake());
    // Shows how the awkward entries are settled. The category with an empty key is dropped, and
    // the one without a name keeps an empty label. The version group "6" is offered itself with
    // the label "All" ahead of its versions, while the group with an empty value adds only 0.5.1.
    // The nbt format is not in the mirror's answer at all.
    EXPECT_EQ(
        ok("schematics_filters", {{"provider", "createmod"}}).dump(),
        R"({"categories":[{"value":"farms","label":"Farms"},{"value":"towers","label":""}],)"
        R"("mc_versions":[{"value":"1.20.1","label":"1.20.1"},{"value":"1.19.2","label":"1.19.2"}],)"
        R"("create_versions":[{"value":"6","label":"All"},{"value":"6.0.0","label":"6.0.0"},)"
        R"({"value":"6.0.1","label":"6.0.1"},{"value":"0.5.1","label":"0.5.1"}],)"
        R"("formats":[{"value":"nbt","label":".nbt"}],"themes":[],"sizes":[]})");
    // The fake computes views as 100 for each character of the name, so 1100 and 800 prove that
    // each answer went to its own schematic. It sends no comment count, which has to come out as
    // 0.
    EXPECT_EQ(
        ok("schematic_stats", {{"names", {"brass-tower", "windmill"}}}).dump(),
        R"([{"name":"brass-tower","views":1100,"downloads":3,"rating":4.25,"ratingCount":8,"commentCount":0},)"
        R"({"name":"windmill","views":800,"downloads":3,"rating":4.25,"ratingCount":8,"commentCount":0}])");
    // The names go in one request, joined by a comma that is encoded. The target is logged as it
    // was sent, so the encoding is visible here.
    EXPECT_EQ(requests("/cache/api/schematics/stats").at(0)["target"],
              "/cache/api/schematics/stats?names=brass-tower%2Cwindmill");
    // A failing mirror gives six empty lists, not an error.
    control("/control/fail?prefix=/cache/api/schematics/filters&status=404");
    EXPECT_EQ(
        ok("schematics_filters", {{"provider", "createmod"}}).dump(),
        R"({"categories":[],"mc_versions":[],"create_versions":[],"formats":[],"themes":[],"sizes":[]})");
    EXPECT_EQ(count_prefix("/cache/providers/"), 0);
}

TEST_F(SchematicSources, CreatemodDetailTakesModChipsAndVersionsFromThePage) {
    ASSERT_NO_FATAL_FAILURE(start_fake());
    // Combines two sources: the record from the API mirror, and the mods and versions from the
    // site's page.
    const Json detail =
        ok("schematic_detail", {{"provider", "createmod"}, {"name", "brass-tower"}});
    ASSERT_TRUE(detail.is_object());
    EXPECT_EQ(detail["provider"], "createmod");
    EXPECT_EQ(detail["id"], "rec1");
    EXPECT_EQ(detail["title"], "Brass Tower");
    EXPECT_EQ(detail["author"], "tinker");
    EXPECT_EQ(detail["uploaded_at"], "2024-02-01T10:00:00Z");
    // Taken from "htmlContent" without its outer spaces, not from "content", which says "plain".
    EXPECT_EQ(detail["description_html"], "<p>A tall tower of brass.</p>");
    EXPECT_EQ(detail["featured_image"], cache() + "/api/files/schematics/rec1/tower.png");
    // The empty gallery entry is gone, the bare file name has become an address under the record's
    // files, and the entry that was an address already is left as it is.
    EXPECT_EQ(detail["gallery"], Json({cache() + "/api/files/schematics/rec1/side.png",
                                       "http://127.0.0.1:9/elsewhere.png"}));
    // The names came under "name" and "Name"; the bare 7 gives no category.
    EXPECT_EQ(detail["categories"], Json({"Towers", "Brass"}));
    EXPECT_EQ(detail["required_mods"], Json({"create", "create:andesite_casing"}));
    // The chip written with class before href does not match: one mod, from the page.
    EXPECT_EQ(detail["required_mod_details"].dump(),
              Json::array({{{"id", "create"},
                            {"name", "Create & Friends"},
                            {"image_url", "/img/mods/create.png"},
                            {"web_url", createmod() + "/mods/create"}}})
                  .dump());
    // The rows keep the order of the page. The first is spread over several lines and the second
    // stands on one, and both have to be found. The entities in the text are decoded.
    ASSERT_EQ(detail["version_history"].size(), 2u) << detail.dump();
    EXPECT_EQ(detail["version_history"][0]["version"], "1.1");
    EXPECT_EQ(detail["version_history"][0]["date"], "2024-03-02");
    EXPECT_EQ(detail["version_history"][0]["changes"], "Fixed the \"leaky\" roof");
    EXPECT_EQ(detail["version_history"][1]["changes"], "First upload");
    // The source is the text "64x Stone,\n12 oak planks": a count with or without an "x", then the
    // name, one entry for each part.
    ASSERT_EQ(detail["materials"].size(), 2u) << detail.dump();
    EXPECT_EQ(detail["materials"][0]["name"], "Stone");
    EXPECT_EQ(detail["materials"][0]["count"], 64);
    EXPECT_EQ(detail["materials"][1]["name"], "oak planks");
    EXPECT_EQ(detail["dimensions"].dump(), R"({"x":3,"y":9,"z":4})");
    EXPECT_EQ(detail["rating"], 4.5);
    EXPECT_EQ(detail["web_url"], createmod() + "/schematics/brass-tower");
    EXPECT_EQ(detail["formats"], Json({"nbt"}));
    EXPECT_EQ(detail["supports_views"], true);

    // No page for this one (404): the mods come from the identifiers, with no error.
    const Json windmill = ok("schematic_detail", {{"provider", "createmod"}, {"name", "windmill"}});
    ASSERT_TRUE(windmill.is_object());
    EXPECT_EQ(windmill["title"], "windmill");
    EXPECT_TRUE(windmill["id"].is_null());
    // With no page to read, each identifier yields one mod: the part before a colon is dropped
    // from the name, underscores become spaces and the words get capitals.
    // "create:andesite_casing" gives "Andesite Casing". Such a mod has no picture.
    ASSERT_EQ(windmill["required_mod_details"].size(), 2u) << windmill.dump();
    EXPECT_EQ(windmill["required_mod_details"][0]["name"], "Andesite Casing");
    EXPECT_EQ(windmill["required_mod_details"][1].dump(),
              Json({{"id", "steam_n_rails"},
                    {"name", "Steam N Rails"},
                    {"image_url", nullptr},
                    {"web_url", createmod() + "/mods/steam_n_rails"}})
                  .dump());
    EXPECT_TRUE(windmill["version_history"].empty());
    // Named after the block id "minecraft:oak_planks", by the same rule as the mods.
    EXPECT_EQ(windmill["materials"][0]["name"], "Oak Planks");
    // A rating of 0 is shown as no rating.
    EXPECT_TRUE(windmill["rating"].is_null());
    // The page was asked for and answered 404, so the missing page is a handled case and not a
    // skipped one.
    EXPECT_EQ(count("/createmod/schematics/windmill"), 1);

    for (const auto& hit : requests("/createmod/"))
        EXPECT_NE(hit["headers"].value("Accept", ""), "application/json") << hit.dump();
    EXPECT_EQ(count_prefix("/cache/providers/"), 0);
}

TEST_F(SchematicSources, CreatemodMirrorRateLimitIsAnError) {
    // The refusal is there from the first request on. For createmod it covers the API mirror as
    // well as the provider addresses.
    ASSERT_NO_FATAL_FAILURE(start_fake({"--rate-limit=createmod"}));
    // The message ends in a colon and a space because the body that would follow is empty with a
    // 429.
    EXPECT_EQ(err("schematic_detail", {{"provider", "createmod"}, {"name", "brass-tower"}}),
              "remote request failed: " + cache() +
                  "/api/schematics/brass-tower -> 429 Too Many Requests: ");
    // createmod has no second source to turn to: neither the provider addresses nor the site's
    // page are tried once the mirror refuses.
    EXPECT_EQ(count_prefix("/cache/providers/"), 0);
    EXPECT_EQ(count_prefix("/createmod/"), 0);
}

// --- The scraped providers through the cache service.

class ThroughTheService : public SchematicSources,
                          public ::testing::WithParamInterface<const char*> {};

// Runs once for each scraped provider while the service answers normally. The fake sends wrong or
// missing values, and the test checks what the harness puts in their place.
TEST_P(ThroughTheService, AnswersAreNormalisedForTheProvider) {
    ASSERT_NO_FATAL_FAILURE(start_fake());
    const std::string provider = GetParam();
    const Json native = provider == "abfielder" ? kAbfielderFormats : kMinecraftSchematicsFormats;
    // Has to agree with the choice the fake makes in its provider answers.
    const std::string first = provider == "abfielder" ? "4711" : "12345";
    const std::string pictures = base_ + "/service-pictures/" + provider;

    const Json home = ok("schematics_home", {{"provider", provider}});
    ASSERT_EQ(home["trending"].size(), 1u) << home.dump();
    // The first card arrived with the provider "someone-else" and an empty format list. The asked
    // provider and its own formats are expected instead, and the picture address is wrapped so
    // that it loads through the service.
    const Json& card = home["trending"][0];
    EXPECT_EQ(card["provider"], provider);
    EXPECT_EQ(card["name"], first);
    EXPECT_EQ(card["featured_image"], asset(provider, pictures + "/pictures/" + first + ".jpg"));
    EXPECT_EQ(card["formats"], native);
    EXPECT_EQ(card["supports_views"], false);
    ASSERT_EQ(home["latest"].size(), 2u);
    // The second card arrived with a name alone, so this is the full list of defaults.
    // supports_views is true when the service says nothing; the other card sent false and keeps
    // it.
    EXPECT_EQ(home["latest"][1].dump(), Json({{"provider", provider},
                                              {"name", "bare"},
                                              {"title", ""},
                                              {"description", ""},
                                              {"featured_image", nullptr},
                                              {"rating", nullptr},
                                              {"views", 0},
                                              {"downloads", 0},
                                              {"author", nullptr},
                                              {"categories", Json::array()},
                                              {"tags", Json::array()},
                                              {"web_url", nullptr},
                                              {"formats", native},
                                              {"supports_views", true}})
                                            .dump());
    // The fake's answer has no such list; a missing list is an empty one, not an error.
    EXPECT_TRUE(home["highest"].empty());

    const Json page =
        ok("schematics_search", {{"provider", provider}, {"params", {{"query", "castle"}}}});
    // The search gave no page, 0 was sent, and the fake echoes what it got.
    EXPECT_EQ(page["page"], 0);  // the service's own page number
    EXPECT_EQ(page["has_next"], true);
    EXPECT_EQ(page["total"], 40);
    EXPECT_EQ(page["items"][0]["provider"], provider);
    // Here every parameter is sent, empty ones included, which differs from the createmod mirror,
    // where an unset one is left out of the address.
    EXPECT_EQ(requests("/cache/providers/" + provider + "/schematics").at(0)["target"],
              "/cache/providers/" + provider +
                  "/schematics?query=castle&sort=&category=&mc_version=&create_version=&theme=&"
                  "size=&page=0");

    // Lists missing from the answer come out empty, and a format without a label keeps an empty
    // one.
    EXPECT_EQ(
        ok("schematics_filters", {{"provider", provider}}).dump(),
        R"({"categories":[{"value":"castles","label":"Castles"}],"mc_versions":[],"create_versions":[],)"
        R"("formats":[{"value":"schem","label":".schem"},{"value":"x","label":""}],"themes":[],"sizes":[]})");

    const Json detail = ok("schematic_detail", {{"provider", provider}, {"name", first}});
    ASSERT_TRUE(detail.is_object());
    EXPECT_EQ(detail["provider"], provider);
    EXPECT_EQ(detail["title"], "Service Detail " + first);
    EXPECT_EQ(detail["featured_image"], asset(provider, pictures + "/" + first + ".jpg"));
    EXPECT_EQ(detail["gallery"], Json({asset(provider, pictures + "/" + first + "-2.jpg")}));
    EXPECT_EQ(detail["formats"], native);
    // The fake uses three different numbers so that swapped axes would show.
    EXPECT_EQ(detail["dimensions"].dump(), R"({"x":1,"y":2,"z":3})");

    for (const auto& hit : requests("/cache/providers/"))
        EXPECT_EQ(hit["headers"].value("User-Agent", ""), "VexoraLauncher/0.9.2") << hit.dump();
    // One request for each of the four commands: home, search, filters and detail.
    EXPECT_EQ(count_prefix("/cache/providers/" + provider + "/"), 4);
    // While the service answers, neither site nor the createmod mirror may be asked.
    EXPECT_EQ(count_prefix("/abfielder/") + count_prefix("/mcs/") + count_prefix("/cache/api/"), 0);
}

// The names are given by hand because googletest accepts only letters, digits and underscores
// there, and "minecraft-schematics" has a hyphen.
INSTANTIATE_TEST_SUITE_P(Scraped, ThroughTheService,
                         ::testing::Values("abfielder", "minecraft-schematics"),
                         [](const auto& info) {
                             // Made a string first; comparing the two C strings directly would
                             // compare their addresses.
                             return std::string(info.param) == "abfielder" ? "Abfielder"
                                                                           : "MinecraftSchematics";
                         });

// --- abfielder after a rate limit: its own pages, through the page cache.

TEST_F(SchematicSources, RateLimitRuleDecidesTheFallback) {
    ASSERT_NO_FATAL_FAILURE(start_fake());
    // 503 whose body says "Rate Limit Exceeded" counts as a rate limit, like 429.
    rate_limit("abfielder", 503);
    // The answer is the two cards of the site's browse page, although the service refused the
    // request.
    const Json home = ok("schematics_home", {{"provider", "abfielder"}});
    EXPECT_EQ(home["latest"].size(), 2u) << home.dump();
    EXPECT_EQ(count("/abfielder/Products/BrowseProducts.php"), 1);

    // Another status is an error; the site is not asked.
    control("/control/reset");
    // The reset has lifted the 503 and emptied the log. The same prefix now answers 500, a status
    // without any sign of a rate limit.
    control("/control/fail?prefix=/cache/providers/abfielder/&status=500&body=oops");
    // The body "oops" closes the message, so the text a service sends with its error is passed on.
    EXPECT_EQ(err("schematics_filters", {{"provider", "abfielder"}}),
              "remote request failed: " + cache() +
                  "/providers/abfielder/filters -> 500 Internal Server Error: oops");
    // A rate limit for a provider without a site is an error as well.
    rate_limit("elsewhere");
    EXPECT_EQ(err("schematics_home", {{"provider", "elsewhere"}}),
              "remote request failed: unknown schematic provider elsewhere");
    // Counted since the reset, so the one visit to the browse page from the first part is not in
    // it.
    EXPECT_EQ(count_prefix("/abfielder/"), 0);
}

TEST_F(SchematicSources, AbfielderIsScrapedWhenTheServiceIsRateLimited) {
    ASSERT_NO_FATAL_FAILURE(start_fake({"--rate-limit=abfielder"}));
    const std::string big_castle_image = abfielder() + "/PartnerUploadedImages/4711/cover.jpg";
    // The card expected from two links to one product. The first link supplies the picture and the
    // title, whose line break and extra spaces shrink to single spaces. Its address keeps the
    // "from" parameter with the entity decoded. Fields that a browse page does not show have their
    // empty values.
    const Json big_castle = {
        {"provider", "abfielder"},
        {"name", "4711"},
        {"title", "Big Castle"},
        {"description", ""},
        {"featured_image", asset("abfielder", big_castle_image)},
        {"rating", nullptr},
        {"views", 0},
        {"downloads", 0},
        {"author", nullptr},
        {"categories", Json::array()},
        {"tags", Json::array()},
        {"web_url", abfielder() + "/Products/ProductDetails.php?id=4711&from=browse"},
        {"formats", kAbfielderFormats},
        {"supports_views", false}};

    const Json home = ok("schematics_home", {{"provider", "abfielder"}});
    // Five links on the page make two cards: 4711 is linked twice, "bad.id" is not a valid id, and
    // the last link has an empty one.
    ASSERT_EQ(home["latest"].size(), 2u) << home.dump();
    EXPECT_EQ(home["latest"][0].dump(), big_castle.dump());
    EXPECT_EQ(home["latest"][1]["name"], "4712");
    EXPECT_EQ(home["latest"][1]["title"], "Stone Farm");  // from aria-label
    EXPECT_EQ(home["latest"][1]["featured_image"],
              asset("abfielder", abfielder() + "/PartnerUploadedImages/4712/farm.jpg"));
    // Both lists are filled from one page, as the single request below shows.
    EXPECT_EQ(home["trending"], home["latest"]);
    EXPECT_TRUE(home["highest"].empty());
    const auto pages = requests("/abfielder/");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["target"], "/abfielder/Products/BrowseProducts.php?page=1&sort=newest");
    // Scraping announces itself with a longer User-Agent than the calls to the service, and asks
    // for HTML.
    EXPECT_EQ(pages[0]["headers"].value("User-Agent", ""),
              "VexoraLauncher/0.9.2 (direct schematic fallback)");
    EXPECT_EQ(pages[0]["headers"].value("Accept", ""), "text/html,application/xhtml+xml");

    // The page is on disk now: a second call within five minutes does not fetch it again.
    const auto files = cached_pages();
    // One file for each page fetched, named by 64 characters and holding the time of the fetch
    // beside the page's text.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".json");
    EXPECT_EQ(files[0].stem().string().size(), 64u);
    // Parsed without exceptions, so a broken file fails the check on the next line and does not
    // end the test with a throw.
    const Json stored = Json::parse(test_kit::contents(files[0]), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_TRUE(stored["fetched_at"].is_number_unsigned());
    EXPECT_NE(stored["body"].get<std::string>().find("Big"), std::string::npos);
    EXPECT_EQ(ok("schematics_home", {{"provider", "abfielder"}}), home);
    // The first count stays at 1 while the second is 2: the service is asked again on every
    // command, and only the site's page comes from the disk.
    EXPECT_EQ(count("/abfielder/Products/BrowseProducts.php"), 1);
    EXPECT_EQ(count("/cache/providers/abfielder/home"), 2);

    // Four inputs that have to be changed on the way: the spaces around the query go, page 0
    // becomes 1, the category is sent as "tag", and "trending" is called "popular" on this site.
    // The address differs from the home's, so the page is fetched and stored separately.
    const Json page =
        ok("schematics_search",
           {{"provider", "abfielder"},
            {"params",
             {{"query", "  castle "}, {"category", "28"}, {"sort", "trending"}, {"page", 0}}}});
    EXPECT_EQ(page["page"], 1);
    EXPECT_EQ(page["has_next"], false);  // fewer than 12
    // The site gives no total, so this is the number of cards found.
    EXPECT_EQ(page["total"], 2);
    EXPECT_EQ(page["items"][0].dump(), big_castle.dump());
    EXPECT_EQ(
        requests("/abfielder/").back()["target"],
        "/abfielder/Products/"
        "BrowseProducts.php?page=1&game=minecraft&productType=1&search=castle&tag=28&sort=popular");

    // The first select whose name or id holds "tag" gives the tags, without "All", "Any" and -1.
    EXPECT_EQ(
        ok("schematics_filters", {{"provider", "abfielder"}}).dump(),
        R"({"categories":[{"value":"80","label":"Iron Farm"},{"value":"18","label":"Castle"}],)"
        R"("mc_versions":[],"create_versions":[],"formats":[{"value":"litematic","label":".litematic"},)"
        R"({"value":"schem","label":".schem"},{"value":"mcstructure","label":".mcstructure"}],"themes":[],"sizes":[]})");
    // The tags are read from a browse page without a page number or sort, which is one more
    // address and one more file in the cache.
    EXPECT_EQ(requests("/abfielder/").back()["target"],
              "/abfielder/Products/BrowseProducts.php?game=minecraft&productType=1");

    const Json detail = ok("schematic_detail", {{"provider", "abfielder"}, {"name", "4711"}});
    ASSERT_TRUE(detail.is_object());
    EXPECT_EQ(detail["provider"], "abfielder");
    EXPECT_EQ(detail["id"], "4711");
    EXPECT_EQ(detail["name"], "4711");
    EXPECT_EQ(detail["title"], "Big Castle");  // the product of the second JSON-LD script
    // Taken from the name of the product's brand.
    EXPECT_EQ(detail["author"], "Castlewright");
    EXPECT_EQ(detail["uploaded_at"], "2023-11-05");
    // Title, text, date and counter come from the product's JSON-LD. For this provider the excerpt
    // is the same HTML as the description, with its tags kept.
    EXPECT_EQ(detail["description_html"], "<p>A castle with four towers.</p>");
    EXPECT_EQ(detail["excerpt"], "<p>A castle with four towers.</p>");
    EXPECT_EQ(detail["featured_image"], asset("abfielder", big_castle_image));
    // Only the uploaded picture outside "/320/", made absolute against the page.
    EXPECT_EQ(detail["gallery"],
              Json({asset("abfielder", abfielder() + "/PartnerUploadedImages/4711/side.jpg")}));
    // The user interaction counter of the product stands in for the downloads.
    EXPECT_EQ(detail["downloads"], 321);
    // Found as file extensions in the page's text, without regard to case and each once: ".SCHEM"
    // and ".schem" give one entry. This replaces the provider's full list that cards carry.
    EXPECT_EQ(detail["formats"], Json({"litematic", "schem"}));
    EXPECT_EQ(detail["web_url"], abfielder() + "/Products/ProductDetails.php?id=4711");
    EXPECT_EQ(detail["supports_views"], false);

    EXPECT_EQ(err("schematic_detail", {{"provider", "abfielder"}, {"name", "bad.id"}}),
              "remote request failed: invalid schematic id");
    // The message names the address and the status but not the body of the site's page. A failed
    // page is not stored either, which is why the number of files below stays at four.
    EXPECT_EQ(err("schematic_detail", {{"provider", "abfielder"}, {"name", "9999"}}),
              "remote request failed: " + abfielder() +
                  "/Products/ProductDetails.php?id=9999 -> 404 Not Found");
    // The browse pages of the home, the search and the filters, and product 4711.
    EXPECT_EQ(cached_pages().size(), 4u);
}

// --- minecraft-schematics after a rate limit: listings, the search form and detail pages.

TEST_F(SchematicSources, MinecraftSchematicsIsScrapedWhenTheServiceIsRateLimited) {
    ASSERT_NO_FATAL_FAILURE(start_fake());
    // Set after the start this time, through the control path; the effect is the same as the
    // option on the command line.
    rate_limit("minecraft-schematics");
    const std::string provider = "minecraft-schematics";

    // The text link makes the card and the picture link after it lends its picture; the paid
    // schematic is dropped after a look at its page.
    const Json home = ok("schematics_home", {{"provider", provider}});
    // Of the links in the listing only 12345 remains. 666 is paid, "not-a-number" is no id, and
    // the link to the next page is no schematic.
    ASSERT_EQ(home["latest"].size(), 1u) << home.dump();
    const Json& card = home["latest"][0];
    EXPECT_EQ(card["name"], "12345");
    EXPECT_EQ(card["title"], "Castle on a Hill");
    EXPECT_EQ(card["web_url"], mcs() + "/schematic/12345/castle-on-a-hill/");
    EXPECT_EQ(card["featured_image"], asset(provider, mcs() + "/thumbs/12345.jpg"));
    EXPECT_EQ(card["formats"], kMinecraftSchematicsFormats);
    EXPECT_EQ(home["trending"], home["latest"]);
    EXPECT_TRUE(home["highest"].empty());
    // One listing and a look at each of the two schematics make three pages, and all three are
    // stored, the paid one included.
    EXPECT_EQ(count("/mcs/latest/"), 1);
    EXPECT_EQ(count("/mcs/schematic/12345/"), 1);
    EXPECT_EQ(count("/mcs/schematic/666/"), 1);
    EXPECT_EQ(cached_pages().size(), 3u);
    // Everything comes from the page cache the second time.
    EXPECT_EQ(ok("schematics_home", {{"provider", provider}}), home);
    EXPECT_EQ(count_prefix("/mcs/"), 3);

    // One search that is answered by a listing page: its parameters, the address expected for it,
    // and the page number and next-page flag expected in the answer.
    struct Listing {
        Json params;
        const char* target;
        int page;
        bool has_next;
    };
    // A single filter has a listing address of its own. The page number is added only from 2 on,
    // and "all" counts as no choice, so the second case goes to the category. The listing links to
    // page 2 and no further, which fits a next page after 1 and none after 2.
    const std::vector<Listing> listings = {
        {{{"theme", "medieval"}, {"page", 2}}, "/mcs/theme/medieval/2/", 2, false},
        {{{"category", "castles"}, {"theme", "all"}}, "/mcs/category/castles/", 1, true},
        {{{"size", "huge"}, {"page", 1}}, "/mcs/size/huge/", 1, true},
    };
    for (const auto& listing : listings) {
        const Json page =
            ok("schematics_search", {{"provider", provider}, {"params", listing.params}});
        // The last request is the listing itself only because the detail pages needed for the paid
        // check come from the cache. If they were fetched again, one of them would be last.
        EXPECT_EQ(requests("/mcs/").back()["target"], listing.target) << listing.params.dump();
        EXPECT_EQ(page["page"], listing.page) << listing.target;
        EXPECT_EQ(page["has_next"], listing.has_next) << listing.target;
        // One schematic is left once the paid one has been dropped.
        EXPECT_EQ(page["total"], 1) << listing.target;
    }

    // One search that needs the site's form, with the exact body expected in the POST.
    struct Form {
        Json params;
        const char* body;
    };
    // A search text, or two filters at once, has no listing address and goes through the form. The
    // fields are sent in alphabetical order, unset ones stay empty, and "all" counts as unset.
    // Without a sort the newest come first; "trending" orders by downloads.
    const std::vector<Form> forms = {
        {{{"query", "castle"}},
         "action=search&category=&format=&keyword=castle&orderby=registration_date&orderway=desc&"
         "size=&theme="},
        {{{"theme", "medieval"}, {"size", "huge"}, {"category", "all"}, {"sort", "trending"}},
         "action=search&category=&format=&keyword=&orderby=download_counter&orderway=desc&size="
         "huge&theme=medieval"},
    };
    for (const auto& form : forms) {
        const Json page =
            ok("schematics_search", {{"provider", provider}, {"params", form.params}});
        // Again the last request to the site, since the result's detail page is already stored.
        const Json posted = requests("/mcs/").back();
        EXPECT_EQ(posted["method"], "POST");
        EXPECT_EQ(posted["path"], "/mcs/ajax.php");
        EXPECT_EQ(posted["body"], form.body);
        EXPECT_EQ(posted["headers"].value("Content-Type", ""), "application/x-www-form-urlencoded");
        EXPECT_EQ(posted["headers"].value("Accept", ""), "application/json");
        ASSERT_EQ(page["items"].size(), 1u) << page.dump();
        // The link in the form's answer has no text of its own; the title is the alt text of its
        // picture.
        EXPECT_EQ(page["items"][0]["title"], "Castle on a Hill");
        EXPECT_EQ(page["page"], 1);
        EXPECT_EQ(page["has_next"], false);
    }
    // Two in the whole test so far, one for 12345 and one for 666, after six searches and home
    // calls that each needed to know whether a schematic is paid.
    EXPECT_EQ(count_prefix("/mcs/schematic/"), 2);  // the detail pages stay cached

    // The built-in tables, with no request beyond the service's.
    const int before = count_prefix("/mcs/");
    const Json filters = ok("schematics_filters", {{"provider", provider}});
    // The number of entries in the program's own table. Adding or removing a category there means
    // changing this line.
    EXPECT_EQ(filters["categories"].size(), 18u);
    EXPECT_EQ(filters["categories"][0].dump(), R"({"value":"arenas","label":"Arenas"})");
    EXPECT_EQ(filters["themes"].size(), 6u);
    EXPECT_EQ(filters["sizes"].dump(),
              R"([{"value":"small","label":"Small"},{"value":"medium","label":"Medium"},)"
              R"({"value":"large","label":"Large"},{"value":"huge","label":"Huge"}])");
    EXPECT_EQ(filters["formats"].dump(),
              R"([{"value":"schem","label":".schem"},{"value":"schematic","label":".schematic"}])");
    // The site has no part in the filters; compared with the count from before the command.
    EXPECT_EQ(count_prefix("/mcs/"), before);

    // The detail page read for the paid-content check a moment ago is read from the cache.
    const Json detail = ok("schematic_detail", {{"provider", provider}, {"name", "12345"}});
    ASSERT_TRUE(detail.is_object());
    EXPECT_EQ(detail["title"], "Castle on a Hill");
    EXPECT_EQ(detail["author"], "stonemason");
    // The cell reads ": 2022-07-14", so the colon and the space in front are dropped.
    EXPECT_EQ(detail["uploaded_at"], "2022-07-14");
    // The page says ".Schematic"; the dot is removed and the case lowered. As with abfielder, the
    // detail lists what the page names and not the provider's full list.
    EXPECT_EQ(detail["formats"], Json({"schematic"}));
    EXPECT_EQ(detail["categories"], Json({"Castles"}));
    EXPECT_EQ(detail["tags"], Json({"Medieval"}));  // the first Theme row
    // The cell reads "1,234 times": the thousands separator must not end the number.
    EXPECT_EQ(detail["downloads"], 1234);
    // The empty paragraph after the heading is passed over. The description keeps its markup and
    // entities, while the excerpt below is plain text with the tags removed and the entity
    // decoded.
    EXPECT_EQ(detail["description_html"], "A castle <b>high</b> on a hill &amp; a moat.");
    EXPECT_EQ(detail["excerpt"], "A castle high on a hill & a moat.");
    const std::string picture = base_ + "/pics/pictures/12345-";
    // Only links to the picture host count. The third link of the page leads elsewhere and is left
    // out, and the first picture also becomes the featured one.
    EXPECT_EQ(detail["gallery"],
              Json({asset(provider, picture + "1.jpg"), asset(provider, picture + "2.jpg")}));
    EXPECT_EQ(detail["featured_image"], asset(provider, picture + "1.jpg"));
    // The short address made from the id, where the card has the longer one it was linked with.
    EXPECT_EQ(detail["web_url"], mcs() + "/schematic/12345/");
    EXPECT_EQ(detail["supports_views"], false);
    // Still one request in all: the address is the same one the paid check used.
    EXPECT_EQ(count("/mcs/schematic/12345/"), 1);

    // Asked for directly, a paid schematic is an error, where a listing silently leaves it out.
    EXPECT_EQ(err("schematic_detail", {{"provider", provider}, {"name", "666"}}),
              "remote request failed: non-free Minecraft schematic is not available in VEXORANE");
    // Holds for the listings, the detail pages and the form's POST alike.
    for (const auto& hit : requests("/mcs/"))
        EXPECT_EQ(hit["headers"].value("User-Agent", ""),
                  "VexoraLauncher/0.9.2 (direct schematic fallback)");
}

// --- A download into an instance.

TEST_F(SchematicSources, CreatemodNbtIsDownloadedAndStoredAsSchem) {
    ASSERT_NO_FATAL_FAILURE(start_fake());
    const Json instance = ok("create_custom_instance", {{"name", "Create"},
                                                        {"minecraftVersion", "1.20.1"},
                                                        {"loader", "vanilla"},
                                                        {"loaderVersion", ""}});
    ASSERT_TRUE(instance.is_object()) << instance.dump();
    const std::string id = instance["id"];
    // The game directory of the new instance, where the download is expected under "schematics".
    const fs::path game = sandbox_.data_dir() / "instances" / id / "minecraft";
    fs::create_directories(game / "mods");
    test_kit::write_file(game / "mods" / "create-1.0.jar", "jar");

    // Remembers how much output there is so far, so that only events of this download are
    // collected below.
    const std::size_t from = dispatch().mark();
    // Asks for schem although the provider offers nbt only, so the file has to be converted before
    // it is stored.
    const Json stored = ok("download_schematic", {{"instanceId", id},
                                                  {"provider", "createmod"},
                                                  {"name", "brass-tower"},
                                                  {"format", "schem"},
                                                  {"operationId", "dl-tower"}});
    // The name tells that the file was converted and from which format.
    const fs::path file = game / "schematics" / "brass-tower-converted-from-nbt.schem";
    EXPECT_EQ(stored, file.string());
    ASSERT_TRUE(fs::is_regular_file(file));
    // The two bytes that every gzip file starts with. They show the container, not that the blocks
    // inside are right.
    EXPECT_EQ(test_kit::contents(file).substr(0, 2), "\x1f\x8b");  // a gzip-compressed schem

    std::vector<Json> progress;
    // The output holds other lines as well; those that are not progress events are passed over.
    for (std::size_t i = from; i < dispatch().mark(); ++i) {
        const Json line = dispatch().parsed(i);
        if (line.is_object() && line.value("event", "") == "schematic://progress")
            progress.push_back(line["payload"]);
    }
    // Four events of the conversion and at least one of the download. Fatal, because the
    // subtraction below is unsigned and would wrap around with fewer than four.
    ASSERT_GE(progress.size(), 5u) << dispatch().transcript();
    const std::size_t downloads = progress.size() - 4;
    // The phases must not mix: everything before the last four events is download, the rest
    // conversion, and each event carries the id given with the command.
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i]["operation_id"], "dl-tower");
        EXPECT_EQ(progress[i]["phase"], i < downloads ? "downloading" : "converting")
            << progress[i].dump();
    }
    const Json& last_download = progress[downloads - 1];
    // The size is known and reached at the end. An empty file from the fake would fail here.
    EXPECT_GT(last_download["total"].get<std::uint64_t>(), 0u);
    EXPECT_EQ(last_download["current"], last_download["total"]);
    for (std::size_t i = 0; i < 4; ++i) {
        // The conversion reports fixed steps out of 100, in this order.
        EXPECT_EQ(progress[downloads + i]["current"], Json::array({0, 50, 90, 100})[i]);
        EXPECT_EQ(progress[downloads + i]["total"], 100);
    }

    // The request is for nbt, the format that exists, and goes to the provider address of the
    // service. It is the one createmod command in these tests that does not stay with the API
    // mirror.
    const auto fetched = requests("/cache/providers/createmod/schematics/brass-tower/download");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0]["target"],
              "/cache/providers/createmod/schematics/brass-tower/download?format=nbt");
    EXPECT_EQ(fetched[0]["headers"].value("User-Agent", ""), "VexoraLauncher/0.9.2");
    EXPECT_EQ(count("/cache/api/schematics/brass-tower"), 1);  // the detail names the formats

    // The list has to know where the file came from, beyond what its name tells: provider,
    // schematic, present format and the format before the conversion.
    const Json listed = ok("list_schematics", {{"instanceId", id}});
    ASSERT_TRUE(listed.is_array()) << listed.dump();
    std::optional<Json> entry;
    // Looked up by file name, so the check does not depend on the order of the list.
    for (const auto& e : listed)
        if (e["filename"] == "brass-tower-converted-from-nbt.schem") entry = e;
    ASSERT_TRUE(entry) << listed.dump();
    EXPECT_EQ((*entry)["source"], "createmod");
    EXPECT_EQ((*entry)["project_id"], "brass-tower");
    EXPECT_EQ((*entry)["format"], "schem");
    EXPECT_EQ((*entry)["original_format"], "nbt");

    // A refused download stores nothing.
    EXPECT_EQ(err("download_schematic", {{"instanceId", id},
                                         {"provider", "createmod"},
                                         {"name", "windmill"},
                                         {"format", "schem"}}),
              "remote request failed: download createmod/windmill -> 404 Not Found");
    // The one file from the first download is still the only entry.
    EXPECT_EQ(ok("list_schematics", {{"instanceId", id}}).size(), 1u);
}

}  // namespace
}  // namespace e2e
