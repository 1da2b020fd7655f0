// The detail lookup against one fake on 127.0.0.1 serving the cache service (/cache), the
// createmod site (/cm) and the abfielder site (/ab), with the page cache in a temporary
// XDG_CACHE_HOME.
#include "vexora-core/schematic_web/detail_lookup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"
#include "test_kit/scripted_server.hpp"

namespace vexora {
namespace {

// One server plays all three services, told apart by path prefix, so a test can count requests
// across them and prove which were left alone. Each test scripts its own answers and may change
// endpoints_ between lookups.
class DetailLookup : public ::testing::Test {
protected:
    void SetUp() override {
        home_.unset("SCHEMATICS_CACHE_BASE");
        home_.unset("CREATEMOD_CACHE_BASE");
        // The base address is only asked for once the server has started. A fatal failure in SetUp
        // also keeps the test body from running against addresses that were never set.
        ASSERT_TRUE(server_.start());
        endpoints_.schematic_cache = server_.base() + "/cache";
        endpoints_.createmod_site = server_.base() + "/cm";
        endpoints_.abfielder_site = server_.base() + "/ab";
    }
    // endpoints_ is read at each call, so an address changed in the middle of a test applies from
    // the next lookup on.
    CoreResult<SchematicDetail> lookup(const std::string& provider, const std::string& name) {
        return fetch_schematic_detail(endpoints_, provider, name);
    }
    // A lookup that unexpectedly succeeds returns "answered", which matches none of the expected
    // messages, so the caller's comparison fails with a readable text. A real failure must also be
    // of the Remote kind.
    std::string failure(const std::string& provider, const std::string& name) {
        auto r = lookup(provider, name);
        if (r) return "answered";
        EXPECT_TRUE(r.error().is(CoreError::Kind::Remote));
        return r.error().message();
    }
    // Each comparison adds 0 or 1, giving the number of requests made to the provider part of the
    // cache service.
    int provider_requests() const {
        int n = 0;
        for (const auto& seen : server_.requests()) n += seen.path.starts_with("/cache/providers/");
        return n;
    }
    // The address is inserted as given, so callers must pass it already percent-encoded.
    std::string asset(const std::string& provider, const std::string& encoded_url) const {
        return server_.base() + "/cache/providers/" + provider + "/asset?url=" + encoded_url;
    }

    // Declared ahead of the server, so the temporary home is set up first and torn down last.
    test_kit::TempHome home_{"vexora-detail-lookup"};
    test_kit::ScriptedServer server_;
    platform::Endpoints endpoints_;
};

// The JSON object supplies nearly everything, while the page supplies only the mod details and the
// version history. The values are chosen so that each fallback and each trimming rule has to act
// at least once.
TEST_F(DetailLookup, CreatemodFromObjectAndPage) {
    server_.answer("/cache/api/schematics/tower", test_kit::Answer::with(200, R"({
        "id":"r7","name":"tower","title":"","author":{"username":"","name":"Ann"},
        "created":"2024-01-02","htmlContent":"   ","content":"  body text  ","excerpt":" ex ",
        "featuredImage":"cover.png","gallery":["","g1.png","http://x.example.org/g2.png"],
        "categories":["Farms",{"name":""},{"Name":"Tall"},3],"tags":null,
        "mods":["create:andesite_casing","steam_n_rails"],"htmlDependencies":"<p>d</p>",
        "materials":"64x Stone","minecraftVersion":"1.20.1","createmodVersion":"0.5.1",
        "blockCount":9,"dimX":1,"dimY":2,"dimZ":3,"views":10,"downloads":11,"rating":" 3 ",
        "ratingCount":4,"commentCount":5})"));
    // The first link has its class before its href and must be ignored. The second carries an
    // additional class and line breaks inside it, and still counts.
    server_.answer("/cm/schematics/tower",
                   test_kit::Answer::with(
                       200,
                       R"(<html><body>
<a class="cm-modchip" href="/mods/ignored"><img src="/i.png">Wrong order</a>
<a href="/mods/create-stuff" class="cm-modchip cm-modchip--big">
  <img src="/img/m.png" alt="m" loading="lazy">
     Create &amp; Stuff
</a>)"
                       "<a href=\"/mods/b\" class=\"cm-modchip\">\u00a0<img src=\"b.png\">B</a>"
                       R"(
<div class="cm-vtable__row"> <span class="v">1.1</span>
  <span class="d">2024-02-03</span> <span class="c"> Fixed &quot;gears&quot; </span> </div>
<div class="cm-vtable__row"><span class="v">1.0</span><span class="d"></span><span class="c"></span></div>
</body></html>)",
                       "text/html; charset=utf-8"));

    auto detail = lookup("createmod", "tower");
    ASSERT_TRUE(detail) << detail.error().message();
    // Bare file names are placed under the object's id, "r7", and not under the name that was
    // asked for.
    const std::string files = server_.base() + "/cache/api/files/schematics/r7/";
    SchematicDetail expected;
    expected.provider = "createmod";
    expected.id = "r7";
    expected.name = "tower";
    // The title was sent empty, so the name takes its place.
    expected.title = "tower";
    expected.author = "Ann";
    expected.uploaded_at = "2024-01-02";
    // htmlContent holds only spaces and counts as empty, so content is used, with its outer spaces
    // removed. The excerpt below keeps its spaces.
    expected.description_html = "body text";
    expected.excerpt = " ex ";
    expected.featured_image = files + "cover.png";
    // The empty gallery entry is dropped, "g1.png" gets the service address and the full address
    // stays as sent.
    expected.gallery = {files + "g1.png", "http://x.example.org/g2.png"};
    expected.categories = {"Farms", "Tall"};
    expected.required_mods = {"create:andesite_casing", "steam_n_rails"};
    // The identifiers in required_mods stay as sent, but the details come from the chips on the
    // page and replace what would be derived from those identifiers. The link is completed with
    // the site address, while the picture address is left as the page writes it.
    expected.required_mod_details = {
        SchematicRequiredMod{"create-stuff", "Create & Stuff", "/img/m.png",
                             server_.base() + "/cm/mods/create-stuff"},
        // Any white space between the tags, a no-break space too.
        SchematicRequiredMod{"b", "B", "b.png", server_.base() + "/cm/mods/b"}};
    expected.dependencies_html = "<p>d</p>";
    // The text "64x Stone" is split into the count 64 and the name "Stone".
    expected.materials = {SchematicMaterial{"Stone", 64, std::nullopt}};
    // Entities are decoded and outer spaces removed in the change text. The second row stays
    // although its date and text are empty.
    expected.version_history = {SchematicVersionHistory{"1.1", "2024-02-03", "Fixed \"gears\""},
                                SchematicVersionHistory{"1.0", "", ""}};
    expected.minecraft_version = "1.20.1";
    expected.createmod_version = "0.5.1";
    expected.block_count = 9;
    expected.dimensions = {1, 2, 3};
    expected.views = 10;
    expected.downloads = 11;
    expected.rating = 3.0;
    expected.rating_count = 4;
    expected.comment_count = 5;
    expected.web_url = server_.base() + "/cm/schematics/tower";
    expected.formats = {"nbt"};
    expected.supports_views = true;
    // Comparing the serialised forms checks the fields that schematic_json writes in one go and
    // makes a difference readable in the failure output.
    EXPECT_EQ(schematic_json(*detail), schematic_json(expected));

    const auto object = server_.requests_to("/cache/api/schematics/tower");
    ASSERT_EQ(object.size(), 1u);
    EXPECT_EQ(object[0].header("Accept"), "application/json");
    const auto page = server_.requests_to("/cm/schematics/tower");
    ASSERT_EQ(page.size(), 1u);
    // Only the request for the object asks for JSON; the page must not be requested that way.
    EXPECT_NE(page[0].header("Accept"), "application/json");
    EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(DetailLookup, CreatemodPageContributesNothingWhenUnreadable) {
    // The object's name differs from the one asked for, so the checks below can tell which of the
    // two each address is built from.
    const std::string object = R"({"name":"site-name","mods":["create:andesite_casing"]})";
    server_.answer("/cache/api/schematics/asked", test_kit::Answer::with(200, object));
    // 404: the mods stay those of the identifiers, with no version history and no error.
    auto detail = lookup("createmod", "asked");
    ASSERT_TRUE(detail) << detail.error().message();
    // With no chips to read, the details are derived from the identifier: the part after the colon
    // becomes "Andesite Casing", with the underscore turned into a space and the words
    // capitalised. The link keeps the whole identifier, and there is no picture.
    EXPECT_EQ(detail->required_mod_details,
              (std::vector<SchematicRequiredMod>{
                  {"create:andesite_casing", "Andesite Casing", std::nullopt,
                   server_.base() + "/cm/mods/create:andesite_casing"}}));
    EXPECT_TRUE(detail->version_history.empty());
    // The page asked for is that of the name given, the link that of the object's name.
    EXPECT_EQ(server_.count("/cm/schematics/asked"), 1);
    EXPECT_EQ(detail->web_url, server_.base() + "/cm/schematics/site-name");

    // A chip whose class comes before its href is not one.
    server_.answer(
        "/cm/schematics/asked",
        test_kit::Answer::with(
            200, R"(<a class="cm-modchip" href="/mods/x"><img src="/i.png">X</a>)", "text/html"));
    detail = lookup("createmod", "asked");
    ASSERT_TRUE(detail);
    // The name is still the one derived from the identifier, so "X" was not taken from the page.
    EXPECT_EQ(detail->required_mod_details[0].name, "Andesite Casing");

    // Without a site address there is no page to ask and no link.
    endpoints_.createmod_site.clear();
    // The server already holds requests from the lookups above, so the check is on the increase:
    // exactly one, for the object.
    const int before = static_cast<int>(server_.requests().size());
    detail = lookup("createmod", "asked");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->web_url, std::nullopt);
    EXPECT_EQ(detail->required_mod_details[0].web_url, std::nullopt);
    EXPECT_EQ(static_cast<int>(server_.requests().size()), before + 1);

    // A closed port counts like a failed page.
    test_kit::LocalServer closed;
    // Starting a server and stopping it again yields an address whose port was just given up, so
    // connecting to it is expected to fail. The address is read while the server is still running.
    ASSERT_TRUE(closed.start());
    endpoints_.createmod_site = closed.base();
    closed.stop();
    EXPECT_TRUE(lookup("createmod", "asked"));
}

TEST_F(DetailLookup, CreatemodFailuresHaveNoFallback) {
    const std::string address = server_.base() + "/cache/api/schematics/busy";
    server_.answer("/cache/api/schematics/busy",
                   test_kit::Answer::with(429, "Rate Limit Exceeded", "text/plain"));
    // The message is made of the address, the status with its reason phrase and the body. For
    // createmod a 429 ends the lookup, unlike the other providers, where it leads to the site.
    EXPECT_EQ(failure("createmod", "busy"), "remote request failed: " + address +
                                                " -> 429 Too Many Requests: Rate Limit Exceeded");
    EXPECT_EQ(server_.requests().size(), 1u);  // neither /providers/ nor the page

    // The bodies fail for different reasons: text after the object, an array whose first position
    // is a number where the id must be text, and a name of the wrong type. All must be reported as
    // decoding errors that name the address.
    for (const char* body : {R"({"name":"n"} x)", "[1]", R"({"name":5})"}) {
        SCOPED_TRACE(body);
        server_.answer("/cache/api/schematics/odd", test_kit::Answer::with(200, body));
        const std::string text = failure("createmod", "odd");
        EXPECT_TRUE(text.starts_with("remote request failed: decode " + server_.base() +
                                     "/cache/api/schematics/odd: "))
            << text;
    }
    EXPECT_EQ(provider_requests(), 0);

    // Names are one path segment of the mirror's address: "?" reaches the server in its path
    // (which the fake sees decoded).
    server_.answer("/cache/api/schematics/a/b?c",
                   test_kit::Answer::with(200, R"({"name":"a/b?c"})"));
    EXPECT_TRUE(lookup("createmod", "a/b?c"));
    // Percent-encoding leaves dots as they are, so ".." could not be turned into an ordinary
    // segment and is refused by name.
    EXPECT_EQ(failure("createmod", ".."), "remote request failed: invalid path segment '..'");
}

TEST_F(DetailLookup, CacheServiceAnswerIsFinished) {
    // The fake compares decoded paths, hence the plain space in "a b".
    const std::string path = "/cache/providers/abfielder/schematics/a b";
    server_.answer(path,
                   test_kit::Answer::with(
                       200, R"({"name":"ab1","featured_image":"https://img.example.org/t.png",)"
                            R"("gallery":["https://img.example.org/1.png",""]})"));
    auto detail = lookup("abfielder", "a b");
    ASSERT_TRUE(detail) << detail.error().message();
    EXPECT_EQ(detail->provider, "abfielder");
    // The answer lists no formats, so the native ones of the provider are filled in.
    EXPECT_EQ(detail->formats, (std::vector<std::string>{"litematic", "schem", "mcstructure"}));
    // Picture addresses are rewritten to go through the asset address of the cache service, with
    // the original percent-encoded in the url parameter.
    EXPECT_EQ(detail->featured_image, asset("abfielder", "https%3A%2F%2Fimg.example.org%2Ft.png"));
    // An empty gallery entry is neither wrapped nor dropped here, in contrast to the createmod
    // road, which removes it.
    EXPECT_EQ(detail->gallery,
              (std::vector<std::string>{asset("abfielder", "https%3A%2F%2Fimg.example.org%2F1.png"),
                                        ""}));
    const auto seen = server_.requests_to(path);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].header("Accept"), "application/json");

    // Another provider named in the answer gives way; formats given are kept alone.
    server_.answer("/cache/providers/minecraft-schematics/schematics/9",
                   test_kit::Answer::with(
                       200, R"({"provider":"createmod","name":"9","formats":["schematic"]})"));
    detail = lookup("minecraft-schematics", "9");
    ASSERT_TRUE(detail) << detail.error().message();
    // The answer claims "createmod", but the provider that was asked for wins.
    EXPECT_EQ(detail->provider, "minecraft-schematics");
    EXPECT_EQ(detail->formats, std::vector<std::string>{"schematic"});

    // One body has text after the object and the other lacks the name, so a name is required on
    // this road.
    for (const char* body : {R"({"name":"x"} trailing)", R"({"title":"no name"})"}) {
        SCOPED_TRACE(body);
        server_.answer("/cache/providers/abfielder/schematics/bad",
                       test_kit::Answer::with(200, body));
        const std::string text = failure("abfielder", "bad");
        EXPECT_TRUE(text.starts_with("remote request failed: decode " + server_.base() +
                                     "/cache/providers/abfielder/schematics/bad: "))
            << text;
    }
    // None of the answers above, unreadable ones included, made the lookup turn to the site.
    EXPECT_EQ(server_.count("/ab/Products/ProductDetails.php"), 0);
}

TEST_F(DetailLookup, RateLimitTurnsToTheSite) {
    // The status is 503, so it is the wording of the body that marks this as a rate limit, and its
    // mixed case must not matter.
    server_.answer("/cache/providers/abfielder/schematics/4711",
                   test_kit::Answer::with(503, "Service busy: RATE Limit reached", "text/plain"));
    server_.answer(
        "/ab/Products/ProductDetails.php",
        test_kit::Answer::with(200, R"(<h1>Scraped</h1><img src="../UploadedImages/4711/a.png">)",
                               "text/html"));
    auto detail = lookup("abfielder", "4711");
    ASSERT_TRUE(detail) << detail.error().message();
    EXPECT_EQ(detail->title, "Scraped");
    EXPECT_EQ(detail->provider, "abfielder");
    // The page names no extension: the site's native formats.
    EXPECT_EQ(detail->formats, (std::vector<std::string>{"litematic", "schem", "mcstructure"}));
    const std::string port = server_.base().substr(server_.base().rfind(':') + 1);
    // The picture's "../" is resolved against /ab/Products/, giving /ab/UploadedImages/4711/a.png.
    // That full address is then encoded and wrapped like one from the cache service.
    EXPECT_EQ(detail->gallery, std::vector<std::string>{asset(
                                   "abfielder", "http%3A%2F%2F127.0.0.1%3A" + port +
                                                    "%2Fab%2FUploadedImages%2F4711%2Fa.png")});
    const auto page = server_.requests_to("/ab/Products/ProductDetails.php");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].param("id"), "4711");

    // The direct road's refusals are the lookup's.
    server_.answer("/cache/providers/other/schematics/4711", test_kit::Answer::with(429, ""));
    // A 429 with an empty body is enough to turn to the site. The site road does not know this
    // provider, and its refusal is reported in place of the 429.
    EXPECT_EQ(failure("other", "4711"), "remote request failed: unknown schematic provider other");
    server_.answer("/cache/providers/abfielder/schematics/a.b", test_kit::Answer::with(429, ""));
    EXPECT_EQ(failure("abfielder", "a.b"), "remote request failed: invalid schematic id");

    // Any other failing status is an error, without the site.
    server_.answer("/cache/providers/abfielder/schematics/5",
                   test_kit::Answer::with(500, "database down", "text/plain"));
    EXPECT_EQ(failure("abfielder", "5"), "remote request failed: " + server_.base() +
                                             "/cache/providers/abfielder/schematics/5 -> 500 "
                                             "Internal Server Error: database down");
    // The count covers the whole test: only the first lookup reached the page. The two refused
    // ones and the 500 did not ask for it.
    EXPECT_EQ(server_.count("/ab/Products/ProductDetails.php"), 1);
}

TEST_F(DetailLookup, UnreachableServiceFailsAtOnce) {
    test_kit::LocalServer closed;
    ASSERT_TRUE(closed.start());
    endpoints_.schematic_cache = closed.base();
    closed.stop();
    const std::string text = failure("abfielder", "4711");
    EXPECT_TRUE(text.starts_with("remote request failed: ")) << text;
    // The word "decode" would mean that an answer had arrived and could not be read; here the
    // connection itself has to be the failure.
    EXPECT_EQ(text.find("decode"), std::string::npos) << text;
    // The site address still points at the running server, so an empty request list proves that an
    // unreachable service does not lead to the site.
    EXPECT_TRUE(server_.requests().empty());

    // An empty address is reported by the name of the setting, and both the createmod road and the
    // provider road depend on it.
    endpoints_.schematic_cache.clear();
    EXPECT_EQ(failure("abfielder", "4711"),
              "remote request failed: no address is configured for schematic_cache");
    EXPECT_EQ(failure("createmod", "tower"),
              "remote request failed: no address is configured for schematic_cache");
}

// Finishing is called directly, with no server and no fixture, since these cases need only an
// endpoints value and a detail.
TEST(FinishSchematicDetail, CreatemodAddressesStay) {
    platform::Endpoints endpoints;
    endpoints.schematic_cache = "https://cache.example.org";
    SchematicDetail detail;
    // This differs from the provider passed below, to show that the argument overwrites what the
    // detail says.
    detail.provider = "abfielder";
    detail.featured_image = "https://img.example.org/a.png";
    detail.gallery = {"https://img.example.org/b.png"};
    // For createmod the pictures are not routed through the asset address, even though a cache
    // address is configured. The empty format list is filled with "nbt".
    const SchematicDetail finished = finish_schematic_detail(endpoints, "createmod", detail);
    EXPECT_EQ(finished.provider, "createmod");
    EXPECT_EQ(finished.featured_image, detail.featured_image);
    EXPECT_EQ(finished.gallery, detail.gallery);
    EXPECT_EQ(finished.formats, std::vector<std::string>{"nbt"});
    // An unknown provider has no native formats to fill in.
    EXPECT_TRUE(finish_schematic_detail(endpoints, "nobody", detail).formats.empty());
}

}  // namespace
}  // namespace vexora
