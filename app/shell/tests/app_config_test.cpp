#include "app/shell/app_config.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/content_security.hpp"
#include "app/shell/page_scripts.hpp"
#include "frontend/embed/script_hash.hpp"

namespace {

using app::shell::policy_with_script_hashes;

TEST(ContentSecurity, ScriptHashIsSha256InBase64) {
    EXPECT_EQ(frontend::script_hash("alert('Hello, world.');"),
              "sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng=");
}

TEST(ContentSecurity, HashesGoIntoScriptSrcOnly) {
    const std::vector<std::string> two = {"sha256-A", "sha256-B"};
    struct Case {
        const char* policy;
        std::vector<std::string> hashes;
        const char* expected;
    };
    const Case cases[] = {
        {"default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'self'", two,
         "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'self' 'sha256-A' "
         "'sha256-B'"},
        {"script-src 'self' ; img-src https:", two,
         "script-src 'self' 'sha256-A' 'sha256-B'; img-src https:"},
        // Only the first of a repeated directive counts; names are case-insensitive.
        {"Script-Src 'self'; script-src 'none'", two,
         "Script-Src 'self' 'sha256-A' 'sha256-B'; script-src 'none'"},
        {"default-src 'self'; script-src-elem 'self'", two,
         "default-src 'self'; script-src-elem 'self'"},
        {"default-src 'self'; script-src 'self'", {}, "default-src 'self'; script-src 'self'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(policy_with_script_hashes(c.policy, c.hashes), c.expected) << c.policy;
}

TEST(AppConfig, EveryPageAdmitsTheShellsOwnScriptByItsHash) {
    const auto config = app::shell::generated_app_config();
    ASSERT_TRUE(config.has_value()) << config.error();
    ASSERT_THAT(config->page_scripts, testing::ElementsAre(app::shell::page_services_script()));
    const std::string hash = frontend::script_hash(config->page_scripts[0]);
    ASSERT_EQ(hash.size(), 7u + 44u);
    EXPECT_THAT(config->assets.content_security_hashes("/index.html"), testing::ElementsAre(hash));
    const std::string expected =
        "default-src 'self'; img-src 'self' data: https: asset: http://asset.localhost; "
        "style-src 'self' 'unsafe-inline'; script-src 'self' '" +
        hash + "'";
    EXPECT_EQ(app::shell::page_content_security_policy(*config, "/index.html"), expected);
    EXPECT_EQ(app::shell::page_content_security_policy(*config, "/elsewhere.html"), expected);
}

}  // namespace
