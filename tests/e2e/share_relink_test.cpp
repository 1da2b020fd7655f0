// Relinking an instance to a share repository and resyncing it from its shared pack, through
// `vexora-harness dispatch` against the fake git host: the address forms of both hosts, the
// share configuration read from the default branch, the published baseline rebuilt from the
// repository's pack.toml, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/fake_git_host.hpp"
#include "modpack_kit.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;

// One token serves both sides: the fake host is built with it in SetUp, and forge_connect sends it
// for both providers.
constexpr const char* kToken = "tok-relink-5ecret-0815";

// A share configuration as a publish writes it, with parameters to take over.
constexpr const char* kShareConfig = R"json({
  "id": "export-1700000000",
  "name": "Pack (shared)",
  "format": "packwiz",
  "pack_name": "Shared Pack",
  "author": "Ann",
  "version": "1.2.0",
  "selection": {"mods": [], "files": []},
  "created_at": 1700000000,
  "unsup": false,
  "sign": false,
  "sign_format": "",
  "params": {"author": "Ann", "description": "From the share", "min_memory_mb": 2048,
             "jvm_args": ["", " ", "-Xmx4G"], "news_url": " ", "playercount_url": null}
})json";

// The version line is what a relink reads back as published_version, so the tests that use this
// text expect "1.2.0".
constexpr const char* kPackToml = "name = \"Shared Pack\"\nversion = \"1.2.0\"\n";

// Accepts exactly 64 lowercase hex digits. A null or any other non-string gives false before the
// conversion, which would throw on it, so a check with this helper also proves that the member was
// filled in.
bool is_sha256_hex(const Json& value) {
    if (!value.is_string()) return false;
    const std::string text = value;
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Runs two servers over the same repositories: the fake git host, and raw_, which hands out single
// files by reading them from that host. Every test starts with a GitHub and a GitLab account
// connected, so a test that needs a missing account has to disconnect it first.
class ShareRelink : public ModpackFixture {
protected:
    // Stopped before the members its handlers use go away.
    ~ShareRelink() { raw_.stop(); }
    void SetUp() override {
        ModpackFixture::SetUp();
        fs::create_directories(scratch() / "git");
        // host_ is an optional because it is built from a scratch directory that exists only from
        // here on.
        host_.emplace(scratch() / "git", kToken);
        ASSERT_TRUE(host_->start());
        // GitHub's raw files from a server of their own, at its root: the raw domain of an
        // address literal is its whole "127.0.0.1:PORT", which on the git host's port would
        // claim every address there, GitLab's included.
        raw_.http.Get(R"(/([^/]+)/([^/]+)/([^/]+)/(.+))", [this](const httplib::Request& req,
                                                                 httplib::Response& res) {
            // The address splits into owner, repository, branch and path:
            // /octo/pack/trunk/pack.toml reads the blob "trunk:pack.toml" of octo/pack. The third
            // group stops at the first slash, so this server can only address branches without
            // one. An exception from the lookup becomes a plain 404, the answer for a file that
            // isn't there.
            try {
                res.set_content(
                    host_->git_bytes(
                        host_->repo_path("github", req.matches[1], req.matches[2]),
                        {"cat-file", "blob",
                         std::string(req.matches[3]) + ":" + std::string(req.matches[4])}),
                    "text/plain");
            } catch (const std::exception&) {
                res.status = 404;
                res.set_content("404: Not Found", "text/plain");
            }
        });
        ASSERT_TRUE(raw_.start());
        // Takes over the host's own endpoints and replaces just the raw one. This comes after both
        // servers have started and ahead of the forge_connect calls below.
        auto names = host_->endpoints();
        names["github_raw"] = raw_.base();
        write_endpoints(names);
        for (const char* provider : {"github", "gitlab"})
            dispatch().ok("forge_connect",
                          {{"provider", provider}, {"token", kToken}, {"remember", false}});
    }
    void TearDown() override {
        ModpackFixture::TearDown();
        // raw_ has to stop before host_ is reset, since its handler dereferences host_ on every
        // request.
        raw_.stop();
        host_.reset();
    }

    // A repository as a publish leaves it: the share configuration and, when given, a pack.toml.
    void shared_repo(const std::string& host, const std::string& owner, const std::string& repo,
                     const std::optional<std::string>& pack_toml = kPackToml,
                     const std::string& config = kShareConfig, const std::string& branch = "main") {
        host_->create_repo(host, owner, repo, branch);
        host_->commit_file(host, owner, repo, branch, "vexora.share.json", config);
        // An explicit std::nullopt leaves a repository that has a share configuration but no
        // pack.toml. Leaving the argument out commits kPackToml instead.
        if (pack_toml) host_->commit_file(host, owner, repo, branch, "pack.toml", *pack_toml);
    }

    // A custom instance: not locked.
    std::string unlocked_instance(const std::string& name) { return make_instance(name); }

    // Gives back the whole answer, with either "ok" or "err" in it, so that callers can examine
    // both outcomes.
    Json relink(const std::string& id, const std::string& url) {
        return dispatch().call("relink_share", {{"instanceId", id}, {"repoUrl", url}});
    }
    // An unexpected success comes back as "<answered ...>", which equals none of the expected
    // messages, so the failing comparison prints what the command really answered.
    std::string error_of(const std::string& id, const std::string& url) {
        const Json answer = relink(id, url);
        if (!answer.contains("err")) return "<answered " + answer.dump() + ">";
        return answer["err"];
    }

    std::string raw_base() const { return raw_.base(); }

    // Declared ahead of raw_, so that raw_, whose handler uses it, is destroyed first.
    std::optional<FakeGitHost> host_;
    test_kit::LocalServer raw_;
};

TEST_F(ShareRelink, GitHubAddressFormsLinkTheRepositoryOnItsDefaultBranch) {
    // The default branch is "trunk", so a relink that assumed "main" would fail the branch and
    // pack_url checks below.
    shared_repo("github", "octo", "pack", kPackToml, kShareConfig, "trunk");
    const std::string id = unlocked_instance("Mine");
    // Three cases of disabled content: a file whose plain name is free, a file whose plain name is
    // taken, and a whole directory.
    test_kit::write_file(game_dir(id) / "mods" / "a.jar.disabled", "a");
    test_kit::write_file(game_dir(id) / "mods" / "b.jar.disabled", "old b");
    test_kit::write_file(game_dir(id) / "mods" / "b.jar", "b");
    test_kit::write_file(game_dir(id) / "resourcepacks" / "Faithful.disabled" / "pack.mcmeta",
                         "{}");

    const std::string web = host_->github_base() + "/octo/pack";
    const Json first = relink(id, web);
    ASSERT_TRUE(first.contains("ok")) << first.dump();
    const Json share = first["ok"];
    EXPECT_EQ(share["provider"], "github");
    EXPECT_EQ(share["repo_owner"], "octo");
    EXPECT_EQ(share["repo_name"], "pack");
    EXPECT_EQ(share["repo_url"], web);
    EXPECT_EQ(share["branch"], "trunk");
    // The pack address is the raw base followed by owner, repository, branch and file name, and so
    // points at raw_ and not at the git host.
    EXPECT_EQ(share["pack_url"], raw_base() + "/octo/pack/trunk/pack.toml");
    EXPECT_EQ(share["incomplete"], false);
    EXPECT_EQ(share["published_version"], "1.2.0");
    EXPECT_TRUE(is_sha256_hex(share["published_index_hash"])) << share.dump();
    EXPECT_TRUE(is_sha256_hex(share["published_signature"])) << share.dump();
    EXPECT_TRUE(share["last_published"].is_string()) << share.dump();
    EXPECT_EQ(share["params"]["description"], "From the share");
    // Right after a relink the current and the published parameters agree, so the share shows no
    // unpublished change.
    EXPECT_EQ(share["params"], share["published_params"]);

    // The configuration is stored under a new id, which the share names.
    const Json configs =
        Json::parse(test_kit::contents(instance_dir(id) / "export_configs.json"), nullptr, false);
    // Parsing with exceptions off turns a missing or malformed file into a discarded value, which
    // fails is_array() here instead of throwing.
    ASSERT_TRUE(configs.is_array() && configs.size() == 1) << configs.dump();
    EXPECT_EQ(configs[0]["id"], share["config_id"]);
    // The repository's own id must not be reused; the instance gets a fresh one, and config_id has
    // to follow it.
    EXPECT_NE(configs[0]["id"], "export-1700000000");
    EXPECT_EQ(configs[0]["pack_name"], "Shared Pack");

    // The record holds the share and the parameters it lacked; blank ones stay unset.
    const Json record = read_instance_json(id);
    EXPECT_EQ(record["share"], share);
    EXPECT_EQ(record["notes"], "From the share");
    EXPECT_EQ(record["min_memory_mb"], 2048);
    // Of the three arguments in kShareConfig, "" and " " are dropped as blank and only "-Xmx4G"
    // remains.
    EXPECT_EQ(record["extra_jvm_args"], Json::array({"-Xmx4G"}));
    EXPECT_TRUE(record["news_url"].is_null()) << record.dump();
    // The shared news_url is a single space, which counts as blank, so news stays off as well.
    EXPECT_EQ(record["show_news"], false);

    // Disabled content is on again, but never over a file of the same name.
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods" / "a.jar"), "a");
    EXPECT_FALSE(fs::exists(game_dir(id) / "mods" / "a.jar.disabled"));
    // Enabling b.jar.disabled would have overwritten b.jar, so both files must keep their own
    // contents.
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods" / "b.jar"), "b");
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods" / "b.jar.disabled"), "old b");
    EXPECT_TRUE(fs::exists(game_dir(id) / "resourcepacks" / "Faithful" / "pack.mcmeta"));

    // The clone address, a file in the repository and a raw address name the same repository;
    // each relink replaces the share.
    for (const std::string& form : {web + ".git/", web + "/blob/trunk/pack.toml",
                                    raw_base() + "/octo/pack/trunk/vexora.share.json"}) {
        // The list covers a clone address with a trailing slash, a file page and a raw address on
        // the other server's port. They all have to reduce to octo/pack.
        const Json again = relink(id, form);
        ASSERT_TRUE(again.contains("ok")) << form << ": " << again.dump();
        EXPECT_EQ(again["ok"]["repo_owner"], "octo") << form;
        EXPECT_EQ(again["ok"]["repo_name"], "pack") << form;
        // An equal signature shows that the baseline was rebuilt from the same repository
        // contents, whichever form was given.
        EXPECT_EQ(again["ok"]["published_signature"], share["published_signature"]) << form;
        EXPECT_EQ(read_instance_json(id)["share"], again["ok"]) << form;
    }
}

TEST_F(ShareRelink, GitLabNestedGroupKeepsTheWholeGroupPath) {
    // With a nested group the last path segment is the repository and everything before it the
    // owner: grp/sub/pack gives "grp/sub" and "pack". Taking the first two segments would give
    // "grp" and "sub".
    shared_repo("gitlab", "grp/sub", "pack");
    const std::string id = unlocked_instance("Mine");
    const std::string web = host_->gitlab_base() + "/grp/sub/pack";
    for (const std::string& form : {web, web + ".git", web + "/-/blob/main/pack.toml"}) {
        const Json answer = relink(id, form);
        ASSERT_TRUE(answer.contains("ok")) << form << ": " << answer.dump();
        const Json& share = answer["ok"];
        EXPECT_EQ(share["provider"], "gitlab") << form;
        EXPECT_EQ(share["repo_owner"], "grp/sub") << form;
        EXPECT_EQ(share["repo_name"], "pack") << form;
        // The stored address is the plain web one for each form, without ".git" or the part from
        // "/-/" on.
        EXPECT_EQ(share["repo_url"], web) << form;
        // GitLab's raw files lie below the repository's own address, under /-/raw/<branch>/, so no
        // separate raw server takes part.
        EXPECT_EQ(share["pack_url"], web + "/-/raw/main/pack.toml") << form;
        EXPECT_EQ(share["published_version"], "1.2.0") << form;
    }
}

TEST_F(ShareRelink, FailuresLeaveTheRecordWithoutAShare) {
    // The callback edits the instance's JSON, here to set the lock that the first case runs into.
    const std::string locked = make_instance("Locked", [](Json& i) { i["modpack_locked"] = true; });
    const std::string id = unlocked_instance("Mine");
    shared_repo("github", "octo", "pack");
    // This repository has a valid pack.toml but no share configuration, which shows that a pack
    // alone is not enough to relink.
    host_->create_repo("github", "octo", "plain");
    host_->commit_file("github", "octo", "plain", "main", "pack.toml", kPackToml);
    // The configuration is well-formed JSON without "name". It is 32 characters long, and the
    // expected message reports the gap at the closing brace, hence column 32.
    shared_repo("github", "octo", "broken", kPackToml, R"({"id": "e", "format": "packwiz"})");
    const std::string github = host_->github_base();
    // Changes only the letter case of the path prefix, seven characters for seven, so the case
    // below proves that the prefix is matched exactly. The base address must contain "/gitlab", or
    // replace() throws.
    std::string shouting = host_->gitlab_base() + "/grp/pack";
    shouting.replace(shouting.find("/gitlab"), 7, "/GITLAB");

    struct Case {
        std::string instance;
        std::string url;
        std::string error;
    };
    // The messages are compared in full. The locked instance and the unknown one are given a
    // repository that would relink, so only the instance can be the cause. A missing repository
    // and one without a configuration give the same message.
    const std::vector<Case> cases = {
        {locked, github + "/octo/pack",
         "modpack error: this modpack is locked — unlock it to share"},
        {id, "https://example.org/octo/pack",
         "modpack error: unsupported git host (expected GitHub or GitLab)"},
        {id, shouting, "modpack error: unsupported git host (expected GitHub or GitLab)"},
        {id, github + "/octo", "modpack error: not a valid GitHub repository URL"},
        {id, host_->gitlab_base() + "/pack", "modpack error: not a valid GitLab repository URL"},
        {id, github + "/octo/plain",
         "modpack error: this repository wasn't shared from VEXORANE (no share config found)"},
        {id, github + "/octo/missing",
         "modpack error: this repository wasn't shared from VEXORANE (no share config found)"},
        {id, github + "/octo/broken",
         "failed to (de)serialize share config: missing field `name` at line 1 column 32"},
        {"nobody", github + "/octo/pack", "instance 'nobody' was not found"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.instance, c.url), c.error) << c.url;
    // Leaves out repoUrl altogether. If the call succeeded, value() would give an empty string and
    // the comparison would fail.
    EXPECT_EQ(dispatch().call("relink_share", {{"instanceId", id}}).value("err", ""),
              "invalid args `repoUrl` for command `relink_share`: command relink_share missing "
              "required key repoUrl");

    dispatch().ok("forge_disconnect", {{"provider", "gitlab"}});
    // No grp/pack was created on the host, yet the error speaks of the account: the connection is
    // checked before the repository is looked up.
    EXPECT_EQ(error_of(id, host_->gitlab_base() + "/grp/pack"),
              "authentication failed: connect a GitLab account first");

    // Runs after all the failed attempts on this instance, so one stray write by any of them would
    // show. value() treats an absent share like a null one.
    EXPECT_TRUE(read_instance_json(id).value("share", Json()).is_null())
        << read_instance_json(id).dump();
    // Not even the repository with the broken configuration may leave a stored configuration
    // behind.
    EXPECT_FALSE(fs::exists(instance_dir(id) / "export_configs.json"));
}

TEST_F(ShareRelink, BaselineFollowsThePackTomlVersionLine) {
    struct Case {
        std::string repo;
        std::optional<std::string> pack_toml;
        std::optional<std::string> version;
    };
    // Covers spaces around the line, CRLF endings, an empty version that is passed over for the
    // next one, a key that merely begins with "version", and no file at all. The configuration
    // says 1.2.0 throughout, so the 2.0.0 and the missing versions show that pack.toml decides.
    // "quoted" must stay first, as the later cases are compared with it.
    const std::vector<Case> cases = {
        {"quoted", "name = \"P\"\n  version = \"1.2.0\"  \n", "1.2.0"},
        {"crlf", "name = \"P\"\r\nversion = \"1.2.0\"\r\n[index]\r\n", "1.2.0"},
        {"empty-first", "version = \"\"\nversion=\"2.0.0\"\n", "2.0.0"},
        {"no-line", "name = \"P\"\nversions = \"3\"\n", std::nullopt},
        {"no-file", std::nullopt, std::nullopt},
    };
    // One instance is relinked again and again, so the last two cases also prove that no baseline
    // is carried over from the repository before.
    const std::string id = unlocked_instance("Mine");
    std::optional<Json> quoted;
    for (const auto& c : cases) {
        shared_repo("github", "octo", c.repo, c.pack_toml);
        const Json answer = relink(id, host_->github_base() + "/octo/" + c.repo);
        ASSERT_TRUE(answer.contains("ok")) << c.repo << ": " << answer.dump();
        const Json& share = answer["ok"];
        // Without a version there is no baseline: all four members must be null together, while
        // the relink itself still succeeds.
        if (!c.version) {
            for (const char* member : {"published_version", "published_index_hash",
                                       "published_signature", "last_published"})
                EXPECT_TRUE(share[member].is_null())
                    << c.repo << " " << member << ": " << share.dump();
            continue;
        }
        EXPECT_EQ(share["published_version"], *c.version) << c.repo;
        EXPECT_TRUE(share["last_published"].is_string()) << c.repo;
        if (!quoted) {
            quoted = share;
            continue;
        }
        // The same version rebuilds the same files; another one writes another pack.toml over
        // the same index.
        const bool same = share["published_version"] == (*quoted)["published_version"];
        // "crlf" has other bytes in its pack.toml but the same version, so its signature equals
        // that of "quoted". "empty-first" has 2.0.0, so its signature must differ while the index
        // hash stays equal.
        EXPECT_EQ(share["published_signature"] == (*quoted)["published_signature"], same) << c.repo;
        EXPECT_EQ(share["published_index_hash"], (*quoted)["published_index_hash"]) << c.repo;
    }
}

TEST_F(ShareRelink, SyncFromSharedRebuildsThePublishedBaseline) {
    const std::string unshared = unlocked_instance("Plain");
    // The mark is taken before the call, so that no event sent during it is missed.
    std::size_t from = dispatch().mark();
    // The command answers null even for an instance that isn't shared; the failure arrives only in
    // the done event.
    EXPECT_EQ(dispatch().ok("sync_from_shared", {{"instanceId", unshared}}), nullptr);
    auto events = events_until(from, "modpack://done", unshared);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().payload["error"], "modpack error: this instance is not shared")
        << events.back().raw;

    // Right after a publish the rebuilt fingerprint is the published one.
    const std::string id = unlocked_instance("Mine");
    test_kit::write_file(game_dir(id) / "options.txt", "gamma:1.0\n");
    const Json published = dispatch().call(
        "publish_pack",
        {{"instanceId", id}, {"configId", ""}, {"confirmEmbedded", false}, {"provider", "github"}});
    ASSERT_TRUE(published.contains("ok")) << published.dump();
    const Json share = published["ok"]["share"];
    // Makes sure there is a real signature to compare with later, as two nulls would also be
    // equal.
    ASSERT_TRUE(is_sha256_hex(share["published_signature"])) << published.dump();

    // A stale baseline in the record, so that only a rebuild brings the published one back.
    Json record = read_instance_json(id);
    record["share"]["published_signature"] = std::string(64, '0');
    record["share"]["published_index_hash"] = nullptr;
    record["share"]["published_version"] = "0.0.1";
    dispatch().ok("update_instance", {{"instance", record}});
    // Confirms that the stale values were really stored. Otherwise the checks after the sync could
    // pass without any rebuild.
    ASSERT_EQ(read_instance_json(id)["share"]["published_version"], "0.0.1");

    // A fresh mark keeps events from before the sync out of the result.
    from = dispatch().mark();
    EXPECT_EQ(dispatch().ok("sync_from_shared", {{"instanceId", id}}), nullptr);
    events = events_until(from, "modpack://done", id);
    ASSERT_FALSE(events.empty());
    // The done event is sent for failures too, so its arrival proves nothing until the error is
    // seen to be null.
    EXPECT_EQ(events.back().payload["error"], nullptr) << events.back().raw;
    EXPECT_FALSE(only(events, "modpack://progress").empty());
    const Json after = read_instance_json(id)["share"];
    EXPECT_EQ(after["published_version"], share["published_version"]) << after.dump();
    EXPECT_EQ(after["published_signature"], share["published_signature"]) << after.dump();
    EXPECT_EQ(after["published_index_hash"], share["published_index_hash"]) << after.dump();

    // A relink of the same repository rebuilds it alike.
    const Json relinked = relink(id, share["repo_url"].get<std::string>());
    ASSERT_TRUE(relinked.contains("ok")) << relinked.dump();
    EXPECT_EQ(relinked["ok"]["published_signature"], share["published_signature"]);
}

}  // namespace
}  // namespace e2e
