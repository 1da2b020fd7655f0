#include "mossbell/forge/maven_metadata.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"

namespace mossbell {
namespace {

std::string show(std::optional<VersionParts> p) {
    if (!p) return "none";
    return std::to_string(p->major) + "," + std::to_string(p->minor) + "," +
           std::to_string(p->patch);
}

TEST(VersionParts, Components) {
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"21.1.77", false, "21,1,77"},
        {"20.2.3-beta", true, "20,2,3"},
        {"26.1", false, "26,1,0"},
        {"+1.2", false, "1,2,0"},
        {"1.2.3.4", false, "1,2,3"},
        {"1.2.3.x", false, "1,2,3"},
        {"21", false, "none"},
        {"1.", false, "none"},
        {"1..2", false, "none"},
        {"+.1", false, "none"},
        {"1.-2", false, "none"},
        {"1.65535", false, "1,65535,0"},
        {"1.65536", false, "none"},
        {"1.20.1-47.1.82", false, "none"},
        {"1.20.1-47.1.82", true, "1,20,1"},
        {"20-beta", true, "none"},
        {"", false, "none"},
    };
    for (auto [text, cut, want] : cases)
        EXPECT_EQ(show(parse_version_parts(text, cut)), want) << text;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "" : "|") + t;
    return out;
}

TEST(VersionTexts, DocumentOrderAndItsEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"<metadata><versioning><versions><version>1.0</version><version>1.1</version></versions></"
         "versioning>"
         "<version>2.0</version></metadata>",
         "1.0|1.1|2.0"},
        {"\xEF\xBB\xBF<m><version>1.0</version></m>", "1.0"},
        {"<?xml version=\"1.0\"?>\n<!-- c --><m a=\"1\"><version> 1.0 </version></m>", " 1.0 "},
        // A text is taken as written, entities and all.
        {"<m><version>a&amp;b</version></m>", "a&amp;b"},
        {"<m><version></version><version>2</version></m>", "2"},
        {"<m><x:version>1</x:version><version>2</version></m>", "2"},
        {"<m><other/><version>1</version></m>", "1"},
        // A self-closing version, or anything opening or closing inside one, ends the document.
        {"<m><version>1</version><version/><version>2</version></m>", "1"},
        {"<m><version><b>1</b></version><version>2</version></m>", ""},
        {"<m><version>1<!-- c -->2</version><version>3</version></m>", "1|3"},
        {"<m><version>1</version><version>2</version", "1|2"},
        {"not xml at all", ""},
        {"", ""},
    };
    for (auto [doc, want] : cases) EXPECT_EQ(joined(document_version_texts(doc)), want) << doc;

    ForgeMavenMetadata both;
    both.primary = "<m><version>a</version><version/><version>b</version></m>";
    both.secondary = "<m><version>c</version></m>";
    EXPECT_EQ(joined(version_texts(both)), "a|c");
}

// A fresh HOME with its XDG folders, so the download cache is the test's own.
class MavenFetch : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~MavenFetch() { server_.stop(); }
    void SetUp() override {
        ASSERT_TRUE(server_.start());
        endpoints_ = platform::default_endpoints();
        endpoints_.forge_maven = server_.url("/forge");
        endpoints_.neoforge_maven = server_.url("/neo/releases");
    }
    void serve(const std::string& path, std::string body) {
        server_.http.Get(path, [this, body](const httplib::Request& req, httplib::Response& res) {
            ++requests_;
            if (req.get_header_value("If-None-Match") == "\"v1\"") {
                ++conditional_;
                res.status = 304;
                return;
            }
            res.set_header("ETag", "\"v1\"");
            res.set_content(body, "application/xml");
        });
    }

    test_kit::TempHome home_;
    test_kit::LocalServer server_;
    platform::Endpoints endpoints_;
    std::atomic<int> requests_{0};
    std::atomic<int> conditional_{0};
};

TEST_F(MavenFetch, ForgeIsOneCachedDocument) {
    serve("/forge/net/minecraftforge/forge/maven-metadata.xml",
          "<m><version>1.20.1-47.1.0</version></m>");
    for (int round = 0; round < 2; ++round) {
        auto got = fetch_forge_maven_metadata(ForgeLoaderKind::Forge, endpoints_);
        ASSERT_TRUE(got) << got.error().debug();
        EXPECT_FALSE(got->neoforge);
        EXPECT_FALSE(got->secondary);
        EXPECT_EQ(joined(version_texts(*got)), "1.20.1-47.1.0");
    }
    // The second round asked conditionally and read the stored copy.
    EXPECT_EQ(requests_.load(), 2);
    EXPECT_EQ(conditional_.load(), 1);
}

TEST_F(MavenFetch, NeoForgeIsTwoDocumentsInOrder) {
    serve("/neo/releases/net/neoforged/neoforge/maven-metadata.xml",
          "<m><version>21.0.1</version></m>");
    serve("/neo/releases/net/neoforged/forge/maven-metadata.xml",
          "<m><version>1.20.1-47.1.82</version></m>");
    auto got = fetch_forge_maven_metadata(ForgeLoaderKind::NeoForge, endpoints_);
    ASSERT_TRUE(got) << got.error().debug();
    EXPECT_TRUE(got->neoforge);
    EXPECT_EQ(joined(version_texts(*got)), "21.0.1|1.20.1-47.1.82");
}

TEST_F(MavenFetch, AnyFailedDocumentFailsTheCall) {
    serve("/neo/releases/net/neoforged/neoforge/maven-metadata.xml", "<m/>");
    auto neo = fetch_forge_maven_metadata(ForgeLoaderKind::NeoForge, endpoints_);
    ASSERT_FALSE(neo);
    std::string text = neo.error().debug();
    EXPECT_TRUE(text.starts_with("Mojang(Base(Download { batch: BatchResult { errors: 1,")) << text;
    EXPECT_NE(text.find("InvalidStatus(404)"), std::string::npos) << text;

    server_.stop();
    auto forge = fetch_forge_maven_metadata(ForgeLoaderKind::Forge, endpoints_);
    ASSERT_FALSE(forge);
    text = forge.error().debug();
    EXPECT_TRUE(text.starts_with("Mojang(Base(Download { batch: BatchResult { errors: 1,")) << text;
    EXPECT_NE(text.find("/forge/net/minecraftforge/forge/maven-metadata.xml"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace mossbell
