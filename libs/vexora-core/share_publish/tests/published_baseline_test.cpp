#include "vexora-core/share_publish/published_baseline.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

TEST(PackTomlVersion, FirstUsableVersionLine) {
    struct Case {
        std::string text;
        std::optional<std::string> version;
    };
    const std::vector<Case> cases = {
        {"name = \"P\"\nversion = \"1.2.0\"\n", "1.2.0"},
        {"  version   =   1.3  ", "1.3"},
        {"version = \" 1.4 \"\n", "1.4"},
        {"version=\"\"1.5\"\"", "1.5"},
        {"name = \"P\"\r\nversion = \"1.2.0\"\r\n", "1.2.0"},
        // An empty value is passed over for a later line.
        {"version = \"\"\nversion = \"\"\"\"\nversion = \"2.0.0\"\n", "2.0.0"},
        {"version =\nversion = 2.1\n", "2.1"},
        // Only a line that is "version", white space, then "=".
        {"versions = \"3\"\nmy_version = \"4\"\n# version = \"5\"\n", std::nullopt},
        {"[versions]\nminecraft = \"1.21.1\"\n", std::nullopt},
        {"version \"6\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pack_toml_version(c.text), c.version) << c.text;
}

class PublishedBaselineTest : public testing::TempHome {
protected:
    // Stopped before the members its handlers use go away.
    ~PublishedBaselineTest() { server_.stop(); }
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
        server_.http.Get(
            "/no-version/pack.toml", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("name = \"P\"\n[versions]\nminecraft = \"1.21.1\"\n", "text/plain");
            });
        ASSERT_TRUE(server_.start());
    }
    PublishedBaseline rebuild(const std::string& path) {
        Instance instance;
        instance.id = "one";
        return rebuild_published_baseline(core_, platform::load_endpoints(data_), instance,
                                          ExportConfig{}, server_.url(path), SharePackParams{});
    }

    test_kit::LocalServer server_;
    CoreContext
        core_;  // its client goes first, so the server does not wait out a kept-alive connection
};

TEST_F(PublishedBaselineTest, NoVersionOrNoFileGivesNoMemberAtAll) {
    EXPECT_EQ(rebuild("/no-version/pack.toml"), PublishedBaseline{});
    EXPECT_EQ(rebuild("/missing/pack.toml"), PublishedBaseline{});  // a 404
}

}  // namespace
}  // namespace vexora
