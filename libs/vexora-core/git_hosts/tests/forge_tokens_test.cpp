/*
 * Checks how a forge token is chosen, normalized and stored, with settings.json in a temporary
 * data directory and session tokens in a shared in-memory map. Tests write settings text directly,
 * call the token functions, and then look at the lookup result, the map or the raw file. A session
 * token is asked first, then the stored entry for the provider, and for GitHub the older single
 * token last.
 */
#include "vexora-core/git_hosts/forge_tokens.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/atomic_file.hpp"
#include "platform/protection.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

using Token = std::optional<std::string>;

class ForgeTokens : public testing::TempHome {
protected:
    // Each call makes a new context, but all of them share the one token map, so a session token
    // set through one context is seen through the next.
    CoreContext core() const {
        CoreContext c;
        c.data_dir = data_;
        c.forge_tokens = tokens_;
        return c;
    }
    // The directory is created first because the file is replaced inside it. A failed ASSERT here
    // leaves only this helper, not the calling test.
    void write_settings(const std::string& text) {
        std::filesystem::create_directories(data_);
        ASSERT_TRUE(platform::atomic_replace(data_ / "settings.json", text));
    }
    std::string settings_text() const { return test_kit::contents(data_ / "settings.json"); }
    // ASSERT cannot be used in a function that returns a value, so a failed lookup is recorded by
    // EXPECT and then reads as no token. The error is touched only on failure, since gtest
    // evaluates the streamed message only then.
    Token remembered(ForgeProvider provider) const {
        auto token = remembered_forge_token(data_, provider);
        EXPECT_TRUE(token.has_value()) << token.error().message();
        return token.value_or(std::nullopt);
    }

    std::shared_ptr<Locked<std::map<std::string, std::string>>> tokens_ =
        std::make_shared<Locked<std::map<std::string, std::string>>>();
};

TEST(ForgeTokenText, NormalizeTrimsAndBlankIsNone) {
    EXPECT_EQ(normalize_forge_token(std::nullopt), std::nullopt);
    EXPECT_EQ(normalize_forge_token(""), std::nullopt);
    EXPECT_EQ(normalize_forge_token(" \t\u00a0\n"), std::nullopt);  // Unicode spaces too
    EXPECT_EQ(normalize_forge_token("  ghp_x \r\n"), "ghp_x");
    // Only the ends are trimmed; a space inside the token is kept.
    EXPECT_EQ(normalize_forge_token("a b"), "a b");
}

// What earlier versions wrote in clear decides the remembered lookup as stored values do.
TEST_F(ForgeTokens, RememberedLookupOfStoredSettings) {
    // Each row holds the settings text and the token expected per provider. In the last row the
    // map has only a GitLab entry, so GitHub still falls back to "old-gh", while GitLab gets "gl"
    // with its spaces trimmed.
    struct Case {
        const char* settings;
        Token github;
        Token gitlab;
    } cases[] = {
        {"{}", std::nullopt, std::nullopt},
        {R"({"github_token": "  old-gh "})", "old-gh", std::nullopt},
        {R"({"forge_tokens": {"github": "new-gh"}, "github_token": "old-gh"})", "new-gh",
         std::nullopt},
        // A blank entry hides the older token: no fallback.
        {R"({"forge_tokens": {"github": "  "}, "github_token": "old-gh"})", std::nullopt,
         std::nullopt},
        {R"({"forge_tokens": {"gitlab": " gl "}, "github_token": "old-gh"})", "old-gh", "gl"},
    };
    for (const auto& c : cases) {
        write_settings(c.settings);
        EXPECT_EQ(remembered(ForgeProvider::GitHub), c.github) << c.settings;
        EXPECT_EQ(remembered(ForgeProvider::GitLab), c.gitlab) << c.settings;
    }
    std::filesystem::remove(data_ / "settings.json");
    EXPECT_EQ(remembered(ForgeProvider::GitHub), std::nullopt);  // no file: the defaults
}

TEST_F(ForgeTokens, SessionTokenComesFirstAndBlankRemovesIt) {
    write_settings(R"({"forge_tokens": {"github": "stored"}})");
    set_session_forge_token(core(), ForgeProvider::GitHub, "  run-token  ");
    // The map already holds the trimmed text, so trimming happens on storing, under the key
    // "github".
    EXPECT_EQ(tokens_->with([](const auto& m) { return m.at("github"); }), "run-token");
    EXPECT_EQ(forge_token_for(core(), ForgeProvider::GitHub).value(), "run-token");
    EXPECT_EQ(forge_token_for(core(), ForgeProvider::GitLab).value(), std::nullopt);

    // A blank session token erases the entry instead of storing a blank one, which lets the stored
    // token show through again.
    set_session_forge_token(core(), ForgeProvider::GitHub, " ");
    EXPECT_TRUE(tokens_->with([](const auto& m) { return m.empty(); }));
    EXPECT_EQ(forge_token_for(core(), ForgeProvider::GitHub).value(), "stored");
}

TEST_F(ForgeTokens, RememberStoresProtectedAndClearsTheOlderGithubToken) {
    write_settings(R"({"github_token": "old-gh", "forge_tokens": {"gitlab": "gl-clear"}})");

    // GitLab leaves the older GitHub token alone.
    ASSERT_TRUE(remember_forge_token(core(), ForgeProvider::GitLab, " gl-secret-1 "));
    EXPECT_EQ(remembered(ForgeProvider::GitLab), "gl-secret-1");
    EXPECT_EQ(remembered(ForgeProvider::GitHub), "old-gh");

    ASSERT_TRUE(remember_forge_token(core(), ForgeProvider::GitHub, "gh-secret-2"));
    // The raw file is searched, not the loaded settings, because the lookup undoes the protection.
    // Neither new token may appear in clear, and the older GitHub token must be gone.
    const std::string text = settings_text();
    EXPECT_EQ(text.find("gh-secret-2"), std::string::npos) << text;
    EXPECT_EQ(text.find("gl-secret-1"), std::string::npos) << text;
    EXPECT_EQ(text.find("old-gh"), std::string::npos) << text;
    EXPECT_NE(text.find("vexora-protected:v1:"), std::string::npos) << text;
    EXPECT_EQ(remembered(ForgeProvider::GitHub), "gh-secret-2");
    EXPECT_FALSE(load_settings(data_)->github_token.has_value());

    // Forgetting removes the entry; the older token does not come back.
    write_settings(R"({"github_token": "old-gh", "forge_tokens": {"github": "x"}})");
    // A blank token means forget. Both places are cleared: if only the map entry went, the lookup
    // would fall back to "old-gh".
    ASSERT_TRUE(remember_forge_token(core(), ForgeProvider::GitHub, "   "));
    auto settings = load_settings(data_);
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->forge_tokens.contains("github"));
    EXPECT_FALSE(settings->github_token.has_value());
    EXPECT_EQ(remembered(ForgeProvider::GitHub), std::nullopt);
}

TEST_F(ForgeTokens, UnreadableSettingsFailOnlyWhenTheyDecide) {
    write_settings("{not json");
    EXPECT_FALSE(remembered_forge_token(data_, ForgeProvider::GitHub).has_value());
    EXPECT_FALSE(forge_token_for(core(), ForgeProvider::GitHub).has_value());
    // Remembering has to load the settings before changing them, so it fails here and the broken
    // text stays for the user to repair.
    EXPECT_FALSE(remember_forge_token(core(), ForgeProvider::GitHub, "t").has_value());
    EXPECT_EQ(settings_text(), "{not json");  // nothing written over it

    // A session token answers before the settings are needed, so the broken file no longer
    // matters.
    set_session_forge_token(core(), ForgeProvider::GitHub, "run");
    EXPECT_EQ(forge_token_for(core(), ForgeProvider::GitHub).value(), "run");
}

}  // namespace
}  // namespace vexora
