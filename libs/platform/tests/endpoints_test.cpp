/*
 * Checks which service addresses are accepted, in what form they are kept, and how a settings file
 * changes the defaults. The address rules are tested first, on tables of texts, then applied to
 * the built-in defaults. The file tests compare the whole loaded set with an expected one, so a
 * change to a name that should have kept its default fails as well.
 */
#include "platform/endpoints.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_kit/files.hpp"

namespace platform {
namespace {

TEST(Endpoints, CheckedBaseAddress) {
    struct Case {
        std::string text;
        // The text as it is kept, or nullopt where the address must be refused.
        std::optional<std::string> stored;
    };
    const std::vector<Case> cases = {
        {"https://meta.example.org", "https://meta.example.org"},
        {"https://meta.example.org:8443/mirror/v2", "https://meta.example.org:8443/mirror/v2"},
        {"https://meta.example.org/mirror/", "https://meta.example.org/mirror"},
        {"https://meta.example.org/", "https://meta.example.org"},
        {"HTTPS://Meta.Example.org", "HTTPS://Meta.Example.org"},
        {"https://[2001:db8::1]:443", "https://[2001:db8::1]:443"},
        // Plain http for loopback hosts only.
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.1.2.3/p/", "http://127.1.2.3/p"},
        {"http://localhost:3000", "http://localhost:3000"},
        {"http://LocalHost", "http://LocalHost"},
        {"http://[::1]:9000/", "http://[::1]:9000"},
        {"http://meta.example.org", std::nullopt},
        {"http://128.0.0.1", std::nullopt},
        {"http://[::2]", std::nullopt},
        {"http://localhost.example.org", std::nullopt},
        {"ftp://127.0.0.1", std::nullopt},
        {"file:///tmp/meta", std::nullopt},
        {"https://meta.example.org/?v=1", std::nullopt},
        {"https://meta.example.org/x#top", std::nullopt},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://:443", std::nullopt},
        {"https://meta.example.org:", std::nullopt},
        {"https://meta.example.org:0", std::nullopt},
        {"https://meta.example.org:65536", std::nullopt},
        {"https://meta.example.org:80a", std::nullopt},
        {"https://user@meta.example.org", std::nullopt},
        {"https://meta example.org", std::nullopt},
        {"https://meta.example.org/a\nb", std::nullopt},
        {"https://[::1", std::nullopt},
        {"meta.example.org", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(checked_base_address(c.text), c.stored);
    }
}

// The HTTP client judges every hop's host by this, in the form libcurl gives it.
TEST(Endpoints, LoopbackHostsAreJudgedByName) {
    // IPv6 loopback counts with and without brackets, and letter case does not matter.
    for (const std::string_view host :
         {"127.0.0.1", "127.255.0.9", "localhost", "LOCALHOST", "[::1]", "::1"}) {
        EXPECT_TRUE(is_loopback_host(host)) << host;
    }
    for (const std::string_view host : {"128.0.0.1", "0.0.0.0", "mirror.test", "localhost.",
                                        "127.0.0.1.example.org", "[::2]", "[::1", ""}) {
        EXPECT_FALSE(is_loopback_host(host)) << host;
    }
}

TEST(Endpoints, DefaultsAreValidBaseAddresses) {
    const Endpoints defaults = default_endpoints();
    for (const auto& address :
         {defaults.mojang_meta, defaults.mojang_resources, defaults.mojang_libraries,
          defaults.mojang_session, defaults.modrinth_api, defaults.microsoft_login,
          defaults.xbox_user_auth, defaults.xbox_xsts, defaults.game_services,
          defaults.logpaste_api, defaults.maker_site, defaults.github_api, defaults.doh,
          defaults.curseforge_api, defaults.curseforge_cdn, defaults.curseforge_web,
          defaults.github_web, defaults.github_raw, defaults.modrinth_site}) {
        // Each default must come back unchanged, so it may not even end in a slash that the check
        // would remove.
        EXPECT_EQ(checked_base_address(address), address);
    }
    EXPECT_EQ(defaults.mojang_session, "https://sessionserver.mojang.com");
    EXPECT_EQ(defaults.modrinth_api, "https://api.modrinth.com");
    EXPECT_EQ(defaults.modrinth_site, "https://modrinth.com");
    EXPECT_EQ(defaults.microsoft_login, "https://login.microsoftonline.com");
    EXPECT_EQ(defaults.xbox_user_auth, "https://user.auth.xboxlive.com");
    EXPECT_EQ(defaults.xbox_xsts, "https://xsts.auth.xboxlive.com");
    EXPECT_EQ(defaults.game_services, "https://api.minecraftservices.com");
    EXPECT_EQ(defaults.curseforge_web, "https://www.curseforge.com");
    EXPECT_EQ(defaults.github_web, "https://github.com");
    EXPECT_EQ(defaults.github_raw, "https://raw.githubusercontent.com");
    // This one is a path and not an address, so it is left out of the loop and only has to start
    // with a slash.
    EXPECT_TRUE(defaults.mojang_runtime_index_path.starts_with('/'));
}

TEST(Endpoints, FileOverridesTheNamesItGivesWell) {
    test_kit::TempDir dir;
    // Good and bad entries are mixed to show that each is judged alone. Plain http to a host that
    // is not loopback, a number in place of a text, an ftp address and an unknown name are passed
    // over without spoiling the rest.
    test_kit::write_file(dir.path() / "endpoints.json", R"({
        "mojang_meta": "http://127.0.0.1:4321/meta/",
        "mojang_runtime_index_path": "/runtimes/all.json",
        "mojang_resources": "http://resources.example.org",
        "mojang_libraries": 42,
        "mojang_session": "http://127.0.0.1:4321/session/",
        "modrinth_api": "http://127.0.0.1:4321",
        "modrinth_site": "http://127.0.0.1:4321/site/",
        "microsoft_login": "http://127.0.0.1:4321/ms/",
        "xbox_user_auth": "http://127.0.0.1:4321/user",
        "xbox_xsts": "http://xsts.example.org",
        "game_services": "http://127.0.0.1:4321/game",
        "logpaste_api": "http://127.0.0.1:4321/paste/",
        "abfielder_site": "http://127.0.0.1:4321/abfielder/",
        "minecraft_schematics_pictures": "ftp://127.0.0.1:4321/pictures",
        "someone_elses": "https://example.org"
    })");

    // Starts from the defaults and changes only the well-formed entries, with trailing slashes
    // gone. `mojang_resources`, `mojang_libraries`, `xbox_xsts` and
    // `minecraft_schematics_pictures` are not set here, as their entries are refused and the
    // defaults must remain.
    Endpoints expected = default_endpoints();
    expected.mojang_meta = "http://127.0.0.1:4321/meta";
    expected.mojang_runtime_index_path = "/runtimes/all.json";
    expected.mojang_session = "http://127.0.0.1:4321/session";
    expected.modrinth_api = "http://127.0.0.1:4321";
    expected.modrinth_site = "http://127.0.0.1:4321/site";
    expected.microsoft_login = "http://127.0.0.1:4321/ms";
    expected.xbox_user_auth = "http://127.0.0.1:4321/user";
    expected.game_services = "http://127.0.0.1:4321/game";
    expected.logpaste_api = "http://127.0.0.1:4321/paste";
    expected.abfielder_site = "http://127.0.0.1:4321/abfielder";
    EXPECT_EQ(load_endpoints(dir.path()), expected);
}

TEST(Endpoints, MissingOrUnreadableFileKeepsTheDefaults) {
    test_kit::TempDir dir;
    // No file exists yet at this point, so this is the missing case; the loop then writes the
    // unusable ones over each other.
    EXPECT_EQ(load_endpoints(dir.path()), default_endpoints());
    // The first two are not complete JSON. The other three are valid JSON but no object, so they
    // hold no names to look up, and loading must cope with that too.
    for (const std::string text : {"", "{", "[\"https://example.org\"]", "\"text\"", "null"}) {
        SCOPED_TRACE(text);
        test_kit::write_file(dir.path() / "endpoints.json", text);
        EXPECT_EQ(load_endpoints(dir.path()), default_endpoints());
    }
}

}  // namespace
}  // namespace platform
