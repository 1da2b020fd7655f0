#include "packwiz/resources/fetch.hpp"

#include <gtest/gtest.h>

#include <string>

#include "packwiz/resources/pack_location.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scripted_server.hpp"

namespace packwiz {
namespace {

using test_kit::Answer;

modplatform::PackwizClient client() { return modplatform::build_http_client(); }

std::string file_url(const std::filesystem::path& path) { return "file://" + path.string(); }

TEST(FetchText, ReadsFileLocationsFromDisk) {
    test_kit::TempDir dir;
    test_kit::write_file(dir.path() / "My Pack" / "pack.toml", "name = \"x\"\n");
    test_kit::write_file(dir.path() / "latin1.txt", "caf\xE9");

    // The folder on disk has a space and the location has %20, so the read succeeds only if the
    // location is decoded first.
    const std::string location = "file://" + (dir.path() / "My%20Pack" / "pack.toml").string();
    auto text = fetch_text(client(), location);
    ASSERT_TRUE(text) << text.error().message();
    EXPECT_EQ(*text, "name = \"x\"\n");

    // Bytes come as stored; text must be UTF-8.
    auto bytes = fetch_bytes(client(), file_url(dir.path() / "latin1.txt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "caf\xE9");
    auto latin1 = fetch_text(client(), file_url(dir.path() / "latin1.txt"));
    ASSERT_FALSE(latin1);
    EXPECT_EQ(latin1.error().kind(), modplatform::PackwizError::Kind::Io);
    EXPECT_EQ(latin1.error().path(), (dir.path() / "latin1.txt").string());

    auto missing = fetch_text(client(), file_url(dir.path() / "gone.toml"));
    ASSERT_FALSE(missing);
    // The whole message is compared, including the system's wording for ENOENT (2), so a change in
    // its format shows up here.
    EXPECT_EQ(missing.error().message(), "i/o error on " + (dir.path() / "gone.toml").string() +
                                             ": No such file or directory (os error 2)");

    // The scheme is compared in lower case only: this one goes to the HTTP client.
    auto capitals = fetch_text(client(), "FILE://" + (dir.path() / "latin1.txt").string());
    ASSERT_FALSE(capitals);
    EXPECT_EQ(capitals.error().kind(), modplatform::PackwizError::Kind::Network);
}

TEST(FetchText, WebStatusesAndBodies) {
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    Answer latin1;
    latin1.body = "caf\xE9";
    server.answer("/p/latin1.txt", latin1);

    const std::string missing = server.base() + "/p/missing.toml";
    auto failed = fetch_text(client(), missing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind(), modplatform::PackwizError::Kind::Network);
    EXPECT_EQ(failed.error().message(), "network error: GET " + missing + " -> 404 Not Found");
    // Both fetches must word the same failure alike, whichever of them a caller uses.
    EXPECT_EQ(fetch_bytes(client(), missing).error().message(), failed.error().message());

    auto text = fetch_text(client(), server.base() + "/p/latin1.txt");
    ASSERT_TRUE(text);
    // The single byte E9 becomes the three bytes of U+FFFD. The same content read from disk is an
    // error in the test above.
    EXPECT_EQ(*text, "caf\xEF\xBF\xBD");
    auto bytes = fetch_bytes(client(), server.base() + "/p/latin1.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "caf\xE9");
}

TEST(FetchPackToml, KeepsTheBytesItParsed) {
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    // The CRLF line ends would be lost if the bytes were written anew from the parsed values. A
    // signature is checked against pack.toml exactly as received, so they have to survive.
    const std::string toml =
        "name = \"Demo\"\r\nversion = \"1.2\"\r\n[index]\r\nfile = \"index.toml\"\r\n";
    server.answer("/p/pack.toml", Answer::json(toml));
    server.answer("/q/pack.toml", Answer::json("version = \"1\"\n[index]\nfile = \"i.toml\"\n"));

    auto fetched = fetch_pack_toml(client(), server.base() + "/p/pack.toml");
    ASSERT_TRUE(fetched) << fetched.error().message();
    EXPECT_EQ(fetched->pack.name, "Demo");
    EXPECT_EQ(fetched->pack.version, "1.2");
    EXPECT_EQ(fetched->pack.index.file, "index.toml");
    EXPECT_EQ(fetched->bytes, toml);
    // One request must yield both the parsed pack and its bytes. A second download could return
    // different content from what was parsed.
    EXPECT_EQ(server.count("/p/pack.toml"), 1);

    auto unnamed = fetch_pack_toml(client(), server.base() + "/q/pack.toml");
    ASSERT_FALSE(unnamed);
    EXPECT_EQ(unnamed.error().kind(), modplatform::PackwizError::Kind::Parse);
    // A parse error names the document as plain "pack.toml", not by its address.
    EXPECT_EQ(unnamed.error().path(), "pack.toml");
    EXPECT_NE(unnamed.error().text().find("missing field `name`"), std::string::npos)
        << unnamed.error().text();

    // Nothing is scripted for this path, so the failure has to come from the request and not from
    // parsing an error page as TOML.
    auto absent = fetch_pack_toml(client(), server.base() + "/r/pack.toml");
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().kind(), modplatform::PackwizError::Kind::Network);
}

TEST(FetchPackToml, TakesItsTextAsFetchTextDoes) {
    // 0x82 is a continuation byte with no lead byte before it, so it is malformed on its own. The
    // rest is a complete pack, which leaves the encoding as the one thing that can fail.
    const std::string toml = "name = \"\x82\"\n[index]\nfile = \"index.toml\"\n";
    test_kit::TempDir dir;
    test_kit::write_file(dir.path() / "pack.toml", toml);
    auto local = fetch_pack_toml(client(), file_url(dir.path() / "pack.toml"));
    ASSERT_FALSE(local);
    // Io and not Parse: the encoding is judged before the TOML is read.
    EXPECT_EQ(local.error().kind(), modplatform::PackwizError::Kind::Io);
    EXPECT_EQ(local.error().path(), (dir.path() / "pack.toml").string());

    // A web body is read with the byte replaced; the bytes kept are those sent.
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    server.answer("/p/pack.toml", Answer::json(toml));
    auto web = fetch_pack_toml(client(), server.base() + "/p/pack.toml");
    ASSERT_TRUE(web) << web.error().message();
    EXPECT_EQ(web->pack.name, "\xEF\xBF\xBD");
    EXPECT_EQ(web->bytes, toml);
}

TEST(FindPackIconUrl, ByStatusAndContentType) {
    test_kit::LocalServer server;
    // Answers with that Content-Type; without one, with an empty body, for which the server
    // library sends no Content-Type of its own.
    const auto serve = [&](const std::string& folder, int status, const char* type) {
        // The handler runs during later requests, after this lambda has returned, so it captures
        // by value. The pointer in `type` stays good because the callers pass string literals or
        // null.
        server.http.Get("/" + folder + "/icon.png",
                        [=](const httplib::Request&, httplib::Response& res) {
                            res.status = status;
                            if (type == nullptr) return;
                            res.body = "\x89PNG";
                            res.set_header("Content-Type", type);
                        });
    };
    serve("png", 200, "image/png");
    serve("html", 200, "text/html; charset=utf-8");
    serve("empty", 200, "");
    serve("bare", 200, nullptr);
    // A Content-Type with bytes outside ASCII still counts as found, as a missing one does, while
    // text/html and an empty value do not.
    serve("odd", 200, "image\xC3\xA9");
    serve("gone", 404, "image/png");
    ASSERT_TRUE(server.start());

    struct Case {
        std::string folder;
        bool found;
    };
    // "gone" claims image/png but has status 404, so the type alone is not enough. "unknown" has
    // no handler at all.
    for (const Case& c :
         {Case{"png", true}, Case{"html", false}, Case{"empty", false}, Case{"bare", true},
          Case{"odd", true}, Case{"gone", false}, Case{"unknown", false}}) {
        const std::string pack = server.url("/" + c.folder + "/pack.toml");
        const auto icon = find_pack_icon_url(client(), pack);
        EXPECT_EQ(icon.has_value(), c.found) << c.folder;
        if (icon) {
            EXPECT_EQ(*icon, server.url("/" + c.folder + "/icon.png"));
        }
    }

    test_kit::TempDir dir;
    test_kit::write_file(dir.path() / "icon.png", "\x89PNG");
    // The icon does lie beside pack.toml here, yet a file location gives no icon address.
    EXPECT_EQ(find_pack_icon_url(client(), file_url(dir.path() / "pack.toml")), std::nullopt);
}

}  // namespace
}  // namespace packwiz
