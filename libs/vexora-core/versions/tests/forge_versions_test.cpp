/*
 * Checks the Forge and NeoForge lists at three levels: the game version derived from a single
 * text, the filtering and order over metadata built in memory, and a full fetch from a local Maven
 * server. The first two need no network. Expected lists are compact JSON, so version, stable flag
 * and order are checked together.
 */
#include "vexora-core/versions/forge_versions.hpp"

#include <gtest/gtest.h>

#include "json/codec.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"

namespace vexora {
namespace {

TEST(ForgeVersions, GameVersionOfALoaderVersion) {
    // The flag picks the rules: 47.1.82 has no game version for Forge but is a fixed case for
    // NeoForge. Up to major 25 the text is "1." plus the major and a nonzero minor, so 21.0.167
    // gives "1.21"; from 26 on a zero minor gives none, as for 26.0.3.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"1.20.1-47.1.82", false, "1.20.1"},
        {"1.7.10_pre4-10.12.2.1149-prerelease", false, "1.7.10-pre4"},
        {"1.12.2-14.23.5.2860", false, "1.12.2"},
        {"47.1.82", false, ""},
        {"47.1.82", true, "1.20.1"},
        {"1.20.1-47.1.99", true, "1.20.1"},
        {"0.25w14craftmine.3", true, "25w14craftmine"},
        {"20.4.237", true, "1.20.4"},
        {"21.0.167", true, "1.21"},
        {"20.2.3-beta", true, "1.20.2"},
        {"20.2", true, "1.20.2"},
        {"20", true, ""},
        {"20.x.1", true, ""},
        {"26.0.3", true, ""},
        {"26.1", true, "26.1"},
        {"26.1.0.5-beta", true, "26.1"},
        {"26.1.2.7", true, "26.1.2"},
        {"+26.1.2", true, "+26.1."},
    };
    // Shared by all rows, so 20.2 meets the text stored for 20.2.3-beta under the same (20, 2)
    // pair and must still give "1.20.2".
    mossbell::GameVersionCache cache;
    for (auto [v, neo, want] : cases) {
        EXPECT_EQ(derive_game_version(v, neo), want) << v;
        EXPECT_EQ(derive_game_version(v, neo, &cache), want) << v << " (cached)";
    }
}

std::string entries(const mossbell::ForgeMavenMetadata& m, std::string_view game) {
    return json::to_text(forge_loader_entries(m, game), json::Layout::Compact);
}

TEST(ForgeVersions, EntriesNewestFirst) {
    mossbell::ForgeMavenMetadata neo;
    neo.neoforge = true;
    neo.primary =
        "<m><version>20.2.3-beta</version><version>21.0.0-beta</version><version>21.0.1</version>"
        "<version>21.0.2-alpha.1</version><version>21.0.3</version></m>";
    // The document starts with a UTF-8 byte order mark, and its versions must still be found.
    neo.secondary =
        "\xEF\xBB\xBF<m><version>47.1.82</version><version>1.20.1-47.1.99</version></m>";
    // The alpha and beta builds are listed but not stable; 20.2.3-beta derives "1.20.2" and is
    // left out.
    EXPECT_EQ(entries(neo, "1.21"),
              R"([{"version":"21.0.3","stable":true},{"version":"21.0.2-alpha.1","stable":false},)"
              R"({"version":"21.0.1","stable":true},{"version":"21.0.0-beta","stable":false}])");
    EXPECT_EQ(
        entries(neo, "1.20.1"),
        R"([{"version":"1.20.1-47.1.99","stable":true},{"version":"47.1.82","stable":true}])");
    // The requested version is not trimmed, so the leading space matches nothing.
    EXPECT_EQ(entries(neo, " 1.21"), "[]");

    mossbell::ForgeMavenMetadata forge;
    forge.primary =
        "<m><version>1.12-14.21.0.2321</version><version>1.12.2-14.23.5.2859</version>"
        "<version>1.12.2-14.23.5.2860</version><version>1.7.10_pre4-10.12.2.1149-prerelease</"
        "version></m>";
    EXPECT_EQ(
        entries(forge, "1.12.2"),
        R"([{"version":"14.23.5.2860","stable":true},{"version":"14.23.5.2859","stable":true}])");
    // The whole part before the dash is compared, so "1.12" does not take in the 1.12.2 builds.
    EXPECT_EQ(entries(forge, "1.12"), R"([{"version":"14.21.0.2321","stable":true}])");
    // The cut is at the first dash, which leaves "-prerelease" in the version; Forge entries are
    // marked stable regardless.
    EXPECT_EQ(entries(forge, "1.7.10-pre4"),
              R"([{"version":"10.12.2.1149-prerelease","stable":true}])");
}

TEST(ForgeVersions, FetchedFromTheMaven) {
    test_kit::TempHome home;
    test_kit::LocalServer maven;
    maven.http.Get("/net/minecraftforge/forge/maven-metadata.xml", [](const httplib::Request&,
                                                                      httplib::Response& res) {
        // Listed oldest first here, so 47.1.3 before 47.1.0 in the expected list comes from the
        // reversal.
        res.set_content("<m><version>1.20.1-47.1.0</version><version>1.20.1-47.1.3</version></m>",
                        "text/xml");
    });
    ASSERT_TRUE(maven.start());
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.forge_maven = maven.base();
    auto got = list_forge_loader_versions(endpoints, mossbell::ForgeLoaderKind::Forge, "1.20.1");
    ASSERT_TRUE(got) << got.error().message();
    EXPECT_EQ(json::to_text(*got, json::Layout::Compact),
              R"([{"version":"47.1.3","stable":true},{"version":"47.1.0","stable":true}])");

    maven.stop();
    // The stored copy is not reused when the Maven cannot be reached.
    auto failed = list_forge_loader_versions(endpoints, mossbell::ForgeLoaderKind::Forge, "1.20.1");
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message().starts_with(
        "remote request failed: forge repo: Mojang(Base(Download {"))
        << failed.error().message();
}

}  // namespace
}  // namespace vexora
