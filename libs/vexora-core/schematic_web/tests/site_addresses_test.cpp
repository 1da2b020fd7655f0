// Addresses of the web sources: site settings, path segments, provider addresses, picture
// addresses through the cache service, joined links and the query encoding.
#include "vexora-core/schematic_web/site_addresses.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_kit/scoped_env.hpp"

namespace vexora {
namespace {

// An Endpoints record alone decides the cache service's base.
class SiteAddresses : public ::testing::Test {
protected:
    // Both variables are unset before each test body runs, so a value set on the machine cannot
    // reach the checks. Only the cache base is filled in here; the site addresses keep their
    // defaults, and the first test relies on those being empty.
    SiteAddresses() {
        env_.unset("SCHEMATICS_CACHE_BASE");
        env_.unset("CREATEMOD_CACHE_BASE");
        endpoints_.schematic_cache = "https://cache.example.org/svc";
    }
    test_kit::ScopedEnv env_;
    platform::Endpoints endpoints_;
};

// Folds success and failure into one string, so that a table row can hold either an address or an
// error message in the same `expected` field.
std::string text_of(const CoreResult<std::string>& result) {
    return result ? *result : result.error().message();
}

TEST_F(SiteAddresses, EmptySiteAddressesFailBeforeAnyRequestAndGiveNoLinks) {
    // The fixture sets only the cache base, so each of the four sites has to fail, and the message
    // has to end with the name of that site's own setting.
    for (const auto site :
         {SchematicSite::Createmod, SchematicSite::Abfielder, SchematicSite::MinecraftSchematics,
          SchematicSite::MinecraftSchematicsPictures}) {
        EXPECT_EQ(text_of(require_site_base(endpoints_, site)),
                  "remote request failed: no address is configured for " +
                      std::string(site_endpoint_name(site)));
    }
    // The link builders report a missing site address as an absent link, while require_site_base
    // reports it as an error with text.
    EXPECT_EQ(createmod_schematic_link(endpoints_, "tower"), std::nullopt);
    EXPECT_EQ(createmod_mod_link(endpoints_, "create"), std::nullopt);

    endpoints_.abfielder_site = "http://127.0.0.1:9/ab";
    EXPECT_EQ(text_of(require_site_base(endpoints_, SchematicSite::Abfielder)),
              "http://127.0.0.1:9/ab");
    // The base has a path of its own, which has to survive: the link is added after "/prefix". The
    // space in "big tower" becomes %20, as this is a path and not a query, where a space becomes
    // "+".
    endpoints_.createmod_site = "https://site.example.org/prefix";
    EXPECT_EQ(createmod_schematic_link(endpoints_, "big tower"),
              "https://site.example.org/prefix/schematics/big%20tower");
    EXPECT_EQ(createmod_mod_link(endpoints_, "create"),
              "https://site.example.org/prefix/mods/create");
    // The colon of a namespaced id stays as it is inside the segment.
    EXPECT_EQ(createmod_mod_link(endpoints_, "create:andesite_casing"),
              "https://site.example.org/prefix/mods/create:andesite_casing");
}

TEST_F(SiteAddresses, OutsideTextIsOneSegmentOfTheProviderAddress) {
    struct Case {
        std::string provider;
        std::string expected;
    };
    // The separators "/", "?", "#" and "\", and "%" itself, are escaped, so a provider name cannot
    // add a segment or start a query. "é" is two bytes in UTF-8 and so gives two escapes, %C3%A9.
    // "." and ".." consist of characters that need no escape but have a special meaning as whole
    // segments, so they are refused instead.
    const std::vector<Case> cases = {
        {"abfielder", "https://cache.example.org/svc/providers/abfielder/home"},
        {"a/b?c#d\\e%f", "https://cache.example.org/svc/providers/a%2Fb%3Fc%23d%5Ce%25f/home"},
        {"é x", "https://cache.example.org/svc/providers/%C3%A9%20x/home"},
        {".", "remote request failed: invalid path segment '.'"},
        {"..", "remote request failed: invalid path segment '..'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        EXPECT_EQ(text_of(provider_address(endpoints_, c.provider, "home")), c.expected);
    }
    // Dots inside a longer segment are kept; the refusal above concerns segments that are exactly
    // "." or "..".
    EXPECT_EQ(text_of(path_segment("tower-1_2.v3")), "tower-1_2.v3");
    // The path is passed with its leading slash and follows the base directly, without the
    // "providers" part.
    EXPECT_EQ(text_of(createmod_api_address(endpoints_, "/api/home")),
              "https://cache.example.org/svc/api/home");

    // The provider name is valid here, so the failure comes from the empty base alone and names
    // the schematic_cache setting.
    endpoints_.schematic_cache.clear();
    EXPECT_EQ(text_of(provider_address(endpoints_, "abfielder", "home")),
              "remote request failed: no address is configured for schematic_cache");
}

TEST_F(SiteAddresses, CacheAssetUrl) {
    struct Case {
        std::string provider;
        std::string url;
        std::string expected;
    };
    // A createmod picture, an empty address and an address already under the cache's base come
    // back unchanged, the last so that it is not wrapped twice. Other addresses, relative ones
    // too, become the value of "url" in form encoding: the space in "a b.png" turns into "+" and
    // "/" into %2F. The provider ".." cannot form a segment, and since the result is a plain
    // string with no room for an error, the picture's own address is returned.
    const std::vector<Case> cases = {
        {"createmod", "https://img.example.org/a b.png", "https://img.example.org/a b.png"},
        {"abfielder", "", ""},
        {"abfielder", "https://cache.example.org/svc/api/files/x.png",
         "https://cache.example.org/svc/api/files/x.png"},
        {"abfielder", "https://img.example.org/pics/a b.png",
         "https://cache.example.org/svc/providers/abfielder/asset"
         "?url=https%3A%2F%2Fimg.example.org%2Fpics%2Fa+b.png"},
        {"minecraft-schematics", "/p?x=1&y",
         "https://cache.example.org/svc/providers/minecraft-schematics/asset?url=%2Fp%3Fx%3D1%26y"},
        {"..", "https://img.example.org/a.png", "https://img.example.org/a.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider + " " + c.url);
        EXPECT_EQ(cache_asset_url(endpoints_, c.provider, c.url), c.expected);
    }
    // Without a cache base the picture keeps its own address, whereas provider_address fails in
    // the same situation.
    endpoints_.schematic_cache.clear();
    EXPECT_EQ(cache_asset_url(endpoints_, "abfielder", "https://img.example.org/a.png"),
              "https://img.example.org/a.png");
}

TEST(JoinSiteUrl, Table) {
    struct Case {
        std::string base, href, expected;
    };
    const std::vector<Case> cases = {
        {"https://ab.example.org/", "/Products/x.php", "https://ab.example.org/Products/x.php"},
        {"https://ab.example.org///", "///a", "https://ab.example.org/a"},
        {"https://ab.example.org", "a/b", "https://ab.example.org/a/b"},
        {"https://ab.example.org/pre", "/a", "https://ab.example.org/pre/a"},
        {"https://ab.example.org", "https://cdn.example.org/a", "https://cdn.example.org/a"},
        {"https://ab.example.org", "http://cdn.example.org/a", "http://cdn.example.org/a"},
        {"https://ab.example.org", "HTTPS://cdn.example.org/a",
         "https://ab.example.org/HTTPS://cdn.example.org/a"},
        {"https://ab.example.org", "", "https://ab.example.org/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base + " + " + c.href);
        EXPECT_EQ(join_site_url(c.base, c.href), c.expected);
    }
}

TEST(AppendQueryPairs, FormEncoding) {
    struct Case {
        platform::QueryPairs pairs;
        std::string expected;
    };
    // No pairs means no "?" either, and an empty value keeps its "=". Each space becomes its own
    // "+", so two spaces give "++", while a literal "+" is written as %2B to stay distinguishable.
    // "*", "-", "." and "_" pass unchanged, but "~" is escaped.
    const std::vector<Case> cases = {
        {{}, "https://x.org/s"},
        {{{"query", ""}, {"page", "0"}}, "https://x.org/s?query=&page=0"},
        {{{"q", "two  spaces"}}, "https://x.org/s?q=two++spaces"},
        {{{"k*-._", "a*-._~"}}, "https://x.org/s?k*-._=a*-._%7E"},
        {{{"a&b=c", "/:?#%+"}}, "https://x.org/s?a%26b%3Dc=%2F%3A%3F%23%25%2B"},
        {{{"name", "é"}}, "https://x.org/s?name=%C3%A9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(append_query_pairs("https://x.org/s", c.pairs), c.expected);
    }
    // The encoder alone yields just the pairs, without a leading "?".
    EXPECT_EQ(platform::form_urlencoded(platform::QueryPairs{{"a b", "c"}, {"d", ""}}), "a+b=c&d=");
}

}  // namespace
}  // namespace vexora
