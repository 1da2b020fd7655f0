/*
 * Runs the Fabric list and the loader dispatch against local HTTP servers and compares the results
 * as compact JSON text. The fixture's handler answers with `status_` and `body_` and records the
 * request target and count, so a test sets the answer, makes the call and then checks both the
 * list and what was asked. The last test adds a second server for the other loader sources.
 */
#include "vexora-core/versions/fabric_versions.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "json/codec.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"
#include "vexora-core/versions/loader_versions.hpp"

namespace vexora {
namespace {

std::string show(const std::vector<LoaderVersionEntry>& list) {
    return json::to_text(list, json::Layout::Compact);
}

// Puts a failure in the same string form, so one comparison covers a list and an error.
std::string show(const CoreResult<std::vector<LoaderVersionEntry>>& list) {
    return list ? show(*list) : "error: " + list.error().message();
}

class FabricVersions : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~FabricVersions() { server_.stop(); }
    void SetUp() override {
        server_.http.Get(R"(/v[23]/versions/loader/(.*))",
                         [this](const httplib::Request& req, httplib::Response& res) {
                             ++requests_;
                             // The target as sent, still percent-encoded, which the path checks
                             // below rely on.
                             target_ = req.target;
                             res.status = status_;
                             res.set_content(body_, "application/json");
                         });
        ASSERT_TRUE(server_.start());
        base_ = server_.url("/v2/versions/loader");
    }

    test_kit::LocalServer server_;
    std::string base_;
    int status_ = 200;
    std::string body_;
    std::string target_;
    // Atomic because the handler counts on a server thread while the test body reads.
    std::atomic<int> requests_{0};
};

TEST_F(FabricVersions, KeepsEntriesWithAnIntermediaryInOrder) {
    // What decides is whether `intermediary` has a value: an object, a string and 0 are kept, null
    // and a missing field are dropped. The 0.16.3 entry has no `stable` and gets the default
    // false.
    body_ = R"([
        {"loader":{"version":"0.16.5","stable":false,"build":1},"intermediary":{"version":"1.20.1"}},
        {"loader":{"version":"0.16.4","stable":true},"intermediary":"anything"},
        {"loader":{"version":"0.16.3"},"intermediary":0},
        {"loader":{"version":"0.16.2","stable":true},"intermediary":null},
        {"loader":{"version":"0.16.1","stable":true}}])";
    EXPECT_EQ(show(fetch_fabric_like_loader_list(base_, "1.20.1")),
              R"([{"version":"0.16.5","stable":false},{"version":"0.16.4","stable":true},)"
              R"({"version":"0.16.3","stable":false}])");
    EXPECT_EQ(target_, "/v2/versions/loader/1.20.1");
    // Three spaces become three "%20", the outer ones included, while "/" and "+" go out as they
    // are.
    fetch_fabric_like_loader_list(base_, " 1.20 pre/1+x ");
    EXPECT_EQ(target_, "/v2/versions/loader/%201.20%20pre/1+x%20");
}

TEST_F(FabricVersions, AnAnswerWithoutBuildsIsEmptyAndAnUnreachableServiceFails) {
    // Blank covers the empty text, ASCII spaces and a multi-byte blank; the zero count below shows
    // that no request reached the server.
    for (const char* blank : {"", "   ", "\xE2\x80\x83"})
        EXPECT_EQ(show(fetch_fabric_like_loader_list(base_, blank)), "[]");
    EXPECT_EQ(requests_.load(), 0);

    // The 404 body is a valid list, so the status alone empties it. The 200 bodies fail to decode:
    // an object instead of an array, an entry without its required version, text after the array,
    // and no JSON at all.
    const std::pair<int, const char*> answers[] = {
        {404, R"([{"loader":{"version":"1"},"intermediary":{}}])"},
        {200, R"({"loader":{"version":"1"},"intermediary":{}})"},
        {200, R"([{"loader":{"stable":true},"intermediary":{}}])"},
        {200, R"([{"loader":{"version":"1"},"intermediary":{}}] x)"},
        {200, "<html>"},
    };
    for (auto [status, body] : answers) {
        status_ = status;
        body_ = body;
        EXPECT_EQ(show(fetch_fabric_like_loader_list(base_, "1.20.1")), "[]")
            << status << " " << body;
    }
    // From 500 up the call fails before the body is looked at; `body_` still holds the last one
    // from the loop.
    status_ = 503;
    EXPECT_EQ(show(fetch_fabric_like_loader_list(base_, "1.20.1")),
              "error: remote request failed: GET " + base_ + "/1.20.1 -> 503 Service Unavailable");
    server_.stop();
    auto offline = fetch_fabric_like_loader_list(base_, "1.20.1");
    ASSERT_FALSE(offline);
    EXPECT_TRUE(
        offline.error().message().starts_with("remote request failed: GET " + base_ + "/1.20.1: "))
        << offline.error().message();
}

// One fake for every loader source: Fabric answers, Quilt has nothing, Forge's Maven is not
// there and NeoForge lists one version.
TEST_F(FabricVersions, LoaderListsAndSupportedLoaders) {
    // Keeps what the Maven fetches store out of the user's own home.
    test_kit::TempHome home;
    body_ = R"([{"loader":{"version":"0.16.5","stable":true},"intermediary":{}}])";
    test_kit::LocalServer empty;
    empty.http.Get(R"(/v3/versions/loader/(.*))",
                   [](const httplib::Request&, httplib::Response& res) {
                       res.set_content("[]", "application/json");
                   });
    empty.http.Get("/neo/releases/net/neoforged/neoforge/maven-metadata.xml",
                   [](const httplib::Request&, httplib::Response& res) {
                       res.set_content("<m><version>21.0.3-beta</version></m>", "application/xml");
                   });
    empty.http.Get("/neo/releases/net/neoforged/forge/maven-metadata.xml",
                   [](const httplib::Request&, httplib::Response& res) {
                       res.set_content("<m/>", "application/xml");
                   });
    ASSERT_TRUE(empty.start());
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.fabric_meta = server_.base();
    endpoints.quilt_meta = empty.base();
    // This path has no handler, so the running server answers 404 and the Forge fetch fails.
    endpoints.forge_maven = empty.url("/no-forge");
    endpoints.neoforge_maven = empty.url("/neo/releases");

    EXPECT_EQ(show(*list_loader_versions(endpoints, LoaderKind::Fabric, "1.21")),
              R"([{"version":"0.16.5","stable":true}])");
    EXPECT_EQ(target_, "/v2/versions/loader/1.21");
    EXPECT_EQ(show(*list_loader_versions(endpoints, LoaderKind::Quilt, "1.21")), "[]");
    EXPECT_EQ(show(*list_loader_versions(endpoints, LoaderKind::NeoForge, "1.21")),
              R"([{"version":"21.0.3-beta","stable":false}])");
    int before = requests_.load();
    EXPECT_EQ(show(*list_loader_versions(endpoints, LoaderKind::Vanilla, "1.21")), "[]");
    EXPECT_EQ(requests_.load(), before);
    auto forge = list_loader_versions(endpoints, LoaderKind::Forge, "1.21");
    ASSERT_FALSE(forge);
    EXPECT_TRUE(forge.error().message().starts_with(
        "remote request failed: forge repo: Mojang(Base(Download {"))
        << forge.error().message();

    // Quilt is missing for its empty list and Forge for its failed fetch.
    auto names = supported_loaders(endpoints, "1.21");
    EXPECT_EQ(names, (std::vector<std::string>{"vanilla", "fabric", "neoforge"}));
    // A loader service that cannot be reached is left out, as one without a build.
    server_.stop();
    // Tests for an error, not for an empty list: the direct call reports what `supported_loaders`
    // leaves out silently.
    EXPECT_FALSE(list_loader_versions(endpoints, LoaderKind::Fabric, "1.21"));
    EXPECT_EQ(supported_loaders(endpoints, "1.21"),
              (std::vector<std::string>{"vanilla", "neoforge"}));
}

}  // namespace
}  // namespace vexora
