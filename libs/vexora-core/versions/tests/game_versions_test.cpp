/*
 * Serves a made-up manifest from a local server and checks what `list_game_versions` makes of it,
 * for both settings of the snapshot switch and for several ways of failing. The fixture's handler
 * reads `status_` and `body_` at request time, so a test changes them between calls without
 * restarting the server.
 */
#include "vexora-core/versions/game_versions.hpp"

#include <gtest/gtest.h>

#include "json/codec.hpp"
#include "test_kit/local_server.hpp"

namespace vexora {
namespace {

constexpr const char* kManifest = "/mc/game/version_manifest_v2.json";

class GameVersions : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~GameVersions() { server_.stop(); }
    void SetUp() override {
        server_.http.Get(kManifest, [this](const httplib::Request& req, httplib::Response& res) {
            agent_ = req.get_header_value("User-Agent");
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        ASSERT_TRUE(server_.start());
        endpoints_ = platform::default_endpoints();
        // The manifest address is built from this base, which sends the call to the local server.
        endpoints_.mojang_meta = server_.base();
    }
    std::string list(bool snapshots) {
        auto r = list_game_versions(endpoints_, snapshots);
        return r ? json::to_text(*r, json::Layout::Compact) : r.error().message();
    }

    test_kit::LocalServer server_;
    platform::Endpoints endpoints_;
    int status_ = 200;
    std::string body_;
    std::string agent_;
};

TEST_F(GameVersions, ReleasesOrEverythingInTheManifestsOrder) {
    // "Release" with a capital is listed only with snapshots on, since the type is compared
    // exactly. Other fields such as `latest` and `url` are ignored.
    body_ = R"({"latest":{"release":"1.21.4","snapshot":"25w14a"},"versions":[
        {"id":"25w14a","type":"snapshot","url":"u","sha1":"x"},
        {"id":"1.21.4","type":"release","complianceLevel":1},
        {"id":"1.0","type":"Release"},
        {"id":"1.20.1","type":"release"},
        {"id":"b1.7.3","type":"old_beta"},
        {"id":"rd-132211","type":"old_alpha"}]})";
    EXPECT_EQ(list(false),
              R"([{"id":"1.21.4","kind":"release"},{"id":"1.20.1","kind":"release"}])");
    EXPECT_EQ(
        list(true),
        R"([{"id":"25w14a","kind":"snapshot"},{"id":"1.21.4","kind":"release"},{"id":"1.0","kind":"Release"},)"
        R"({"id":"1.20.1","kind":"release"},{"id":"b1.7.3","kind":"old_beta"},)"
        R"({"id":"rd-132211","kind":"old_alpha"}])");
    EXPECT_EQ(agent_, "VexoraLauncher");
    body_ = R"({"versions":[]})";
    EXPECT_EQ(list(false), "[]");
}

TEST_F(GameVersions, Failures) {
    std::string url = server_.url(kManifest);
    // One bad entry fails the whole manifest, and a missing `versions` is an error while the empty
    // array above is a valid empty list.
    const std::pair<const char*, std::string> bodies[] = {
        {R"({"versions":[{"id":"1.0"}]})", "missing field `type`"},
        {R"({"versions":[{"type":"release"}]})", "missing field `id`"},
        {R"({"latest":{}})", "missing field `versions`"},
        {R"([1,2])", "invalid type"},
    };
    for (const auto& [body, reason] : bodies) {
        body_ = body;
        std::string got = list(true);
        EXPECT_TRUE(got.starts_with("remote request failed: decode " + url + ": " + reason)) << got;
    }
    // `body_` still holds text that does not decode; the status is checked first and decides the
    // message.
    status_ = 404;
    EXPECT_EQ(list(false), "remote request failed: " + url + " -> 404 Not Found");
    status_ = 599;
    EXPECT_EQ(list(false), "remote request failed: " + url + " -> 599 <unknown status code>");
    // With the server gone the message comes from the HTTP client, so only its start is compared.
    server_.stop();
    std::string got = list(false);
    EXPECT_TRUE(got.starts_with("remote request failed: GET " + url + ": ")) << got;
}

}  // namespace
}  // namespace vexora
