/*
 * Checks how a repository name is derived and made unique, and the JSON shape of the publish
 * records. The name search runs against a fake host whose answers each test scripts through a
 * callback, while the fake records the names it was asked about. That record lets the tests check
 * both the name returned and how many checks were spent on it. The record tests compare whole
 * compact texts, so a renamed, moved or dropped key fails them.
 */
#include "vexora-core/share_publish/publish_flow.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "json/codec.hpp"

namespace vexora {
namespace {

TEST(RepoNameStem, FollowsTheNamingRules) {
    struct Case {
        std::string base;
        std::string stem;
    };
    // Letters are lowered, a run of other characters becomes one hyphen, and hyphens at the ends
    // are dropped, while underscores stay. "Fabric_1.21 (Test)" shows it all: "." gives a hyphen,
    // " (" gives a single one, and the closing ")" leaves nothing, so the stem is
    // "fabric_1-21-test". A base with nothing usable falls back to "modpack".
    const std::vector<Case> cases = {
        {"My Cool Pack!!", "my-cool-pack"},
        {"___", "___"},
        {"Pãck", "p-ck"},  // both bytes of the non-ASCII letter give one hyphen
        {"?!. ,;", "modpack"},
        {"", "modpack"},
        {"--a---b--", "a-b"},
        {"Fabric_1.21 (Test)", "fabric_1-21-test"},
    };
    for (const auto& c : cases) EXPECT_EQ(repo_name_stem(c.base), c.stem) << c.base;
}

// A host whose repositories are decided by `taken`, counting the existence checks.
class NameForge : public GitForge {
public:
    // Must be set before the first check: calling an empty std::function throws.
    std::function<CoreResult<bool>(std::string_view)> taken;
    // Mutable because repo_exists is const and still has to record its calls.
    mutable std::vector<std::string> checked;

    ForgeProvider kind() const override { return ForgeProvider::GitHub; }
    CoreResult<std::string> current_user(std::string_view) const override { return "octo"; }
    CoreResult<bool> repo_exists(std::string_view token, std::string_view owner,
                                 std::string_view repo) const override {
        EXPECT_EQ(token, "tok");
        EXPECT_EQ(owner, "octo");
        // Recorded before the answer is asked for, so a check that ends in an error is counted
        // too.
        checked.emplace_back(repo);
        return taken(repo);
    }
    CoreResult<CreatedRepo> create_repo(std::string_view, std::string_view,
                                        std::string_view) const override {
        // The overrides from here on give fixed errors or values; no test in this file relies on
        // their results.
        return std::unexpected(CoreError::other("unused"));
    }
    CoreResult<ForgeRepoInfo> repo_info(std::string_view, std::string_view,
                                        std::string_view) const override {
        return std::unexpected(CoreError::other("unused"));
    }
    CoreResult<std::string> get_repo(std::string_view, std::string_view,
                                     std::string_view) const override {
        return std::unexpected(CoreError::other("unused"));
    }
    std::string raw_file_url(std::string_view, std::string_view, std::string_view,
                             std::string_view) const override {
        return {};
    }
    std::string web_url(std::string_view, std::string_view) const override { return {}; }
    std::string clone_url(std::string_view, std::string_view) const override { return {}; }
    std::string git_username() const override { return "x-access-token"; }
    std::optional<RepoAddress> parse_repo_url(std::string_view) const override {
        return std::nullopt;
    }
    bool matches_host(std::string_view) const override { return false; }
};

// The 7 is one hyphen plus six digits: for "pack" a name such as "pack-0a1b2c" has 4 + 7 = 11
// characters. Upper-case hex digits are refused. The size is tested first, so the substr below
// stays in range.
bool is_random_candidate(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + 7 || !name.starts_with(stem + "-")) return false;
    for (char c : name.substr(stem.size() + 1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A free stem is returned as it is after a single check, without a random suffix.
TEST(FreeRepoName, TakesTheStemWhenFree) {
    NameForge forge;
    forge.taken = [](std::string_view) { return false; };
    EXPECT_EQ(free_repo_name(forge, "tok", "octo", "My Cool Pack!!").value(), "my-cool-pack");
    EXPECT_EQ(forge.checked, std::vector<std::string>{"my-cool-pack"});
}

// Calls 1 and 2 answer "taken" and call 3 "free", so the name returned must be the third one
// checked. Each random candidate is put on the bare stem, not on the candidate before it, or the
// length test would fail.
TEST(FreeRepoName, ATakenStemGetsSixRandomHexDigits) {
    NameForge forge;
    int calls = 0;
    // The stem and the first random candidate are taken.
    forge.taken = [&](std::string_view) { return ++calls <= 2; };
    auto name = free_repo_name(forge, "tok", "octo", "My Cool Pack!!");
    ASSERT_TRUE(name) << name.error().message();
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(forge.checked.size(), 3u);
    EXPECT_EQ(forge.checked[0], "my-cool-pack");
    EXPECT_TRUE(is_random_candidate(forge.checked[1], "my-cool-pack")) << forge.checked[1];
    EXPECT_TRUE(is_random_candidate(*name, "my-cool-pack")) << *name;
    EXPECT_EQ(*name, forge.checked[2]);
}

// The bound on the search: the plain stem plus 20 random candidates make 21 checks, after which it
// gives up instead of looping against a host that always says "taken".
TEST(FreeRepoName, TwentyTakenCandidatesFailAfterTwentyOneChecks) {
    NameForge forge;
    forge.taken = [](std::string_view) { return true; };
    auto name = free_repo_name(forge, "tok", "octo", "pack");
    ASSERT_FALSE(name);
    EXPECT_EQ(name.error().message(), "modpack error: could not find an available repository name");
    EXPECT_EQ(forge.checked.size(), 21u);
    // Starts at 1 because entry 0 is the plain stem, which has no suffix.
    for (std::size_t i = 1; i < forge.checked.size(); ++i)
        EXPECT_TRUE(is_random_candidate(forge.checked[i], "pack")) << forge.checked[i];
}

// An error is neither "taken" nor "free". The first answer sends the search on to a random
// candidate, the second fails, and no third check follows; the host's own message must come
// through.
TEST(FreeRepoName, AHostErrorStopsTheSearch) {
    NameForge forge;
    int calls = 0;
    forge.taken = [&](std::string_view) -> CoreResult<bool> {
        if (++calls == 1) return true;
        return std::unexpected(CoreError::remote("GitHub 500 Internal Server Error checking repo"));
    };
    auto name = free_repo_name(forge, "tok", "octo", "pack");
    ASSERT_FALSE(name);
    EXPECT_EQ(name.error().message(),
              "remote request failed: GitHub 500 Internal Server Error checking repo");
    EXPECT_EQ(forge.checked.size(), 2u);
}

// The untouched members are written as well: an absent share appears as null and an empty file
// name as "", so a reader can count on the keys being there.
TEST(PublishRecords, WriteTheirKeysInOrder) {
    PublishOutcome confirm;
    confirm.needs_confirm = true;
    confirm.embedded = {"Custom Mod"};
    EXPECT_EQ(json::to_text(confirm, json::Layout::Compact),
              R"({"needs_confirm":true,"embedded":["Custom Mod"],"share":null})");

    PublishProgress progress;
    progress.stage = "ref";
    progress.done_bytes = progress.total_bytes = 42;
    EXPECT_EQ(json::to_text(progress, json::Layout::Compact),
              R"({"stage":"ref","file":"","done_bytes":42,"total_bytes":42})");

    PublishOutcome published;
    // The expected text is spliced together from serialize_PackShare, so the nested share must
    // have the same form as one written alone, without this test listing its keys.
    published.share.emplace();
    published.share->repo_owner = "octo";
    published.share->pack_url = "p";
    EXPECT_EQ(json::to_text(published, json::Layout::Compact),
              R"({"needs_confirm":false,"embedded":[],"share":)" +
                  serialize_PackShare(*published.share) + "}");
}

}  // namespace
}  // namespace vexora
