/*
 * Exercises image naming, fetching and storing against a local web server and a temporary data
 * folder. The server fixture counts requests to one route, which lets the tests tell a reused copy
 * from a new fetch, and its body can be changed between calls. The local tests need no server and
 * cover the limits on which files may be read and how a stored name is looked up.
 */
#include "vexora-core/image_cache/image_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

TEST(ImageCache, FileNameIsSha1OfSourceAndMappedExtension) {
    struct Case {
        std::string_view source;
        std::string_view ext;
    };
    // The less obvious rows: "icon" has no dot, ".png" has only a leading one, "b.svg/.." ends in
    // a name that is refused, and "gz" is not among the kept extensions. In the last row the query
    // is cut off first, so "a.jpg" plays no part.
    const Case cases[] = {
        {"https://h/a/Photo.JPEG?x=1#frag", "jpg"},
        {"https://h/a/icon", "img"},
        {"https://h/a/icons/", "img"},
        {"https://h/a/.png", "img"},
        {"C:\\packs\\pack.WEBP", "webp"},
        {"/a/b.svg/..", "img"},
        {"/a/b.GIF/./", "gif"},
        {"x.tar.gz", "img"},
        {"", "img"},
        {"https://h/p.png?q=a.jpg", "png"},
    };
    for (const auto& c : cases) {
        auto name = image_cache_file_name("/c", c.source);
        EXPECT_EQ(name, fs::path("/c") / (test_kit::sha1_hex(c.source) + "." + std::string(c.ext)))
            << c.source;
    }
    // The query belongs to the hashed text, so two addresses that differ only there get separate
    // files.
    EXPECT_NE(image_cache_file_name("/c", "https://h/i.png?a"),
              image_cache_file_name("/c", "https://h/i.png?b"));
}

// Serves one changeable body by two routes, with and without a stated length, plus two routes that
// answer without an image. Handlers capture this and read body when a request comes in, so a test
// sets body before it fetches.
struct ImageServer : ::testing::Test {
    // Stopped before the members its handlers use go away.
    ~ImageServer() { server.stop(); }
    void SetUp() override {
        server.http.Get("/img.png", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            r.set_content(body, "image/png");
        });
        // The same bytes with no stated length, as a stream of chunks. The stream keeps its own
        // copy: it may still be sending when the client has given up and the test moved on.
        server.http.Get("/chunked.png", [this](const httplib::Request&, httplib::Response& r) {
            auto bytes = std::make_shared<const std::string>(body);
            r.set_chunked_content_provider(
                "image/png", [bytes](std::size_t offset, httplib::DataSink& sink) {
                    // An offset at the end means everything was sent; done closes the chunked
                    // reply.
                    if (offset >= bytes->size()) {
                        sink.done();
                        return true;
                    }
                    // Sends at most 64 KiB a call, so a body of 10,485,760 bytes goes out in 160
                    // pieces and a limit can take effect midway.
                    const std::size_t n = std::min<std::size_t>(64 * 1024, bytes->size() - offset);
                    return sink.write(bytes->data() + offset, n);
                });
        });
        server.http.Get("/none",
                        [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
        server.http.Get("/gone",
                        [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        ASSERT_TRUE(server.start());
    }
    test_kit::LocalServer server;
    test_kit::TempDir temp;
    // Built from temp, and cache from data, so these members must stay declared in this order.
    fs::path data = temp.path() / "data";
    fs::path cache = data / "image-cache";
    // Atomic because the server's threads raise it while the test thread reads it.
    std::atomic<int> hits = 0;
    std::string body = "PNGBYTES";
};

TEST_F(ImageServer, MissFetchesThenFreshCopyIsReusedWithoutFetch) {
    auto url = server.url("/img.png");
    EXPECT_EQ(cached_image_path(cache, url), std::nullopt);
    auto stored = cache_image(cache, url, data);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, image_cache_file_name(cache, url));
    EXPECT_EQ(test_kit::contents(*stored), "PNGBYTES");
    EXPECT_EQ(cached_image_path(cache, url), stored);
    // Had the second call fetched again, the changed body and a second hit would show it.
    body = "CHANGED";
    EXPECT_EQ(cache_image(cache, url, data), stored);
    EXPECT_EQ(hits, 1);
    // No temporary file is left beside the copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1);
}

TEST_F(ImageServer, AgeDecidesRefetch) {
    auto url = server.url("/img.png");
    auto stored = cache_image(cache, url, data);
    ASSERT_TRUE(stored);
    auto now = fs::file_time_type::clock::now();
    // Sets the age to 86,398.5 seconds, which leaves 1.5 seconds for the call below to run before
    // the copy turns a day old.
    fs::last_write_time(*stored,
                        now - std::chrono::seconds(86'399) + std::chrono::milliseconds(500));
    body = "NEW";
    cache_image(cache, url, data);
    EXPECT_EQ(hits, 1);
    // At exactly 86,400 seconds the copy is no longer fresh, since the comparison is strict.
    fs::last_write_time(*stored, now - std::chrono::seconds(86'400));
    cache_image(cache, url, data);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(test_kit::contents(*stored), "NEW");
    // A copy dated an hour ahead is fetched again too.
    fs::last_write_time(*stored, now + std::chrono::hours(1));
    cache_image(cache, url, data);
    EXPECT_EQ(hits, 3);
}

TEST_F(ImageServer, FailuresStoreNothingAndKeepStaleCopy) {
    body = "";
    EXPECT_EQ(cache_image(cache, server.url("/img.png"), data), std::nullopt);
    EXPECT_EQ(cache_image(cache, server.url("/none"), data), std::nullopt);
    EXPECT_EQ(cache_image(cache, server.url("/gone"), data), std::nullopt);
    EXPECT_EQ(cache_image(cache, "http://127.0.0.1:1/x.png", data), std::nullopt);
    // The cache folder is created only once there are bytes to store, so four failed fetches leave
    // no folder behind.
    EXPECT_FALSE(fs::exists(cache));

    body = "OLD";
    auto url = server.url("/img.png");
    auto stored = cache_image(cache, url, data);
    ASSERT_TRUE(stored);
    fs::last_write_time(*stored, fs::file_time_type::clock::now() - std::chrono::hours(48));
    server.stop();
    // With the server stopped the stale copy is not offered as a result, yet it stays on disk, and
    // cached_image_path still finds it because it ignores age.
    EXPECT_EQ(cache_image(cache, url, data), std::nullopt);
    EXPECT_EQ(test_kit::contents(*stored), "OLD");
    EXPECT_EQ(cached_image_path(cache, url), stored);
}

// Tries one byte over the limit, well over it, and exactly at it. The chunked route matters
// because no length is known in advance there, so the limit has to act on the bytes that arrive.
TEST_F(ImageServer, SizeLimitIsInclusive) {
    struct Case {
        std::size_t size;
        bool taken;
    };
    for (const char* path : {"/img.png", "/chunked.png"}) {
        for (const Case c : {Case{kImageSizeLimit + 1, false}, Case{11'000'000, false},
                             Case{kImageSizeLimit, true}}) {
            SCOPED_TRACE(::testing::Message() << path << " " << c.size);
            body.assign(c.size, 'x');
            auto bytes = fetch_image_bytes(server.url(path), data);
            ASSERT_EQ(bytes.has_value(), c.taken);
            if (bytes) {
                EXPECT_EQ(bytes->size(), kImageSizeLimit);
            }
            // The size in the query gives each case its own cache name, while the server still
            // matches the route by path.
            EXPECT_EQ(cache_image(cache, server.url(path) + "?" + std::to_string(c.size), data)
                          .has_value(),
                      c.taken);
        }
    }
}

TEST(ImageCacheLocal, ReadsOnlyFilesInsideTheDataFolder) {
    test_kit::TempDir temp;
    fs::path data = temp.path() / "data";
    fs::path cache = data / "image-cache";
    fs::path pack = data / "instances" / "a" / "pack.WEBP";
    // Exactly at the limit, so this also shows the bound is inclusive for local files; the
    // upper-case extension is stored in lower case.
    test_kit::write_file(pack, std::string(kImageSizeLimit, 'w'));
    auto stored = cache_image(cache, pack.string(), data);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->extension(), ".webp");

    test_kit::write_file(data / "big.png", std::string(kImageSizeLimit + 1, 'w'));
    EXPECT_EQ(fetch_image_bytes((data / "big.png").string(), data), std::nullopt);
    // A folder has no file size to read, so it yields nothing.
    EXPECT_EQ(fetch_image_bytes((data / "instances").string(), data), std::nullopt);

    // Outside the data folder, directly, through "..", or through a link inside it.
    fs::path secret = temp.path() / "secret.png";
    test_kit::write_file(secret, "SECRET");
    fs::create_symlink(secret, data / "link.png");
    // Its name begins with the text "data", which a plain prefix comparison would take for the
    // data folder.
    fs::create_directories(temp.path() / "data-other");
    test_kit::write_file(temp.path() / "data-other" / "x.png", "X");
    for (const fs::path& source : {secret, data / ".." / "secret.png", data / "link.png",
                                   temp.path() / "data-other" / "x.png"}) {
        EXPECT_EQ(cache_image(cache, source.string(), data), std::nullopt) << source;
        EXPECT_EQ(cached_image_path(cache, source.string()), std::nullopt) << source;
    }
    // The scheme check is case-sensitive, so this text is taken as a local path, and no such file
    // exists.
    EXPECT_EQ(fetch_image_bytes("HTTP://127.0.0.1/x.png", data), std::nullopt);
}

// A folder stands where the image would be: the lookup tests existence and not kind.
TEST(ImageCacheLocal, AnswersWhateverStandsAtTheName) {
    test_kit::TempDir temp;
    fs::create_directories(image_cache_file_name(temp.path(), "https://h/x.png"));
    EXPECT_EQ(cached_image_path(temp.path(), "https://h/x.png"),
              image_cache_file_name(temp.path(), "https://h/x.png"));
}

}  // namespace
}  // namespace vexora
