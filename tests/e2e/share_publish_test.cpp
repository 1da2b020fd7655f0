// Publishing an instance through `vexora-harness dispatch` against the fake git host: the first
// publish and the updates on GitHub and GitLab, the confirmation of embedded mods, the failures
// and the cancelled publish with the states they leave, and where the token may go.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/fake_git_host.hpp"
#include "modpack_kit.hpp"
#include "test_kit/files.hpp"
#include "vexora/build_config.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;
using test_kit::Answer;

// The fake host is built to accept this value and connect() hands it to the harness.
// expect_token_hidden later searches for the same text, so it must not occur in the test data for
// any other reason.
constexpr const char* kToken = "ghp_fakeHostTOKEN_7c1e";

// Splits git output into lines without their line breaks. A final line break adds no empty entry:
// "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs real publishes against two local servers: host_ plays the REST and git sides of GitHub and
// GitLab, while web() answers the Modrinth lookups. A test usually connects an account, builds a
// pack with make_pack, calls publish, then compares three places: the answer, the stored instance
// record and the repository on the host.
class SharePublish : public ModpackFixture {
protected:
    void SetUp() override {
        ModpackFixture::SetUp();
        // The host must be running before its addresses are written out. If it fails to start,
        // this fatal check ends SetUp and GoogleTest skips the test body.
        ASSERT_TRUE(host_.start());
        point_at(host_.endpoints());
    }
    void TearDown() override {
        // Lets go of requests a test may still be holding back before the base fixture shuts down.
        host_.release();
        ModpackFixture::TearDown();
    }

    // endpoints.json with the git hosts' addresses; read when the harness starts.
    void point_at(std::map<std::string, std::string> names) {
        // The map is a copy, so adding the maker site leaves the caller's map alone. Callers pass
        // the full set of host addresses even to change a single one. Share links then begin with
        // this server's address and "/maker".
        names["maker_site"] = base() + "/maker";
        write_endpoints(names);
    }

    // The answer is the account name, which differs by provider so that a repository under the
    // wrong owner is noticed. The same names serve as owner in the git helpers below.
    void connect(const std::string& provider) {
        EXPECT_EQ(dispatch().ok("forge_connect", {{"provider", provider}, {"token", kToken}}),
                  provider == "gitlab" ? "tanuki" : "octo");
    }

    // An unlocked instance with one Modrinth mod whose version the fake Modrinth knows.
    std::string make_pack(const std::string& name) {
        // Locked packs are refused by publish_pack, so the lock is cleared explicitly.
        const std::string id = make_instance(name, [](Json& i) { i["modpack_locked"] = false; });
        add_mod(id, "sodium.jar", "Sodium", "AANobbMI", "ver1");
        serve_version("ver1", "sodium.jar");
        return id;
    }

    // A content item of the instance; without a served version it has no platform source.
    void add_mod(const std::string& id, const std::string& filename, const std::string& name,
                 const std::string& project, const std::string& version) {
        // The jar's content is the mod's name followed by " bytes", which lets a test recognise an
        // embedded copy in the repository.
        test_kit::write_file(game_dir(id) / "mods" / filename, name + " bytes");
        // user_content.json is rewritten whole on every call, so the earlier items are kept here
        // by instance id. Without that, a second mod would push the first out of the file. A new
        // id starts as null and is turned into an array.
        Json& items = items_[id];
        if (items.is_null()) items = Json::array();
        items.push_back({{"name", name},
                         {"filename", filename},
                         {"path", "mods/" + filename},
                         {"category", "mods"},
                         {"modrinth_id", project},
                         {"modrinth_version", version},
                         {"source", "modrinth"}});
        test_kit::write_file(instance_dir(id) / "user_content.json",
                             Json{{"items", items}}.dump(2));
    }

    void serve_version(const std::string& version, const std::string& filename) {
        // Size and hashes are made up and do not describe the jar from add_mod: "Sodium bytes" has
        // 12 bytes, not 999. The tests still expect a reference to this version, so it cannot
        // depend on the local file matching them.
        const Json answer = {
            {"id", version},
            {"project_id", "proj"},
            {"version_number", "1.0"},
            {"game_versions", {"1.21.1"}},
            {"loaders", {"fabric"}},
            {"files",
             {{{"url", base() + "/files/" + filename},
               {"filename", filename},
               {"primary", true},
               {"size", 999},
               {"hashes", {{"sha1", std::string(40, 'a')}, {"sha512", std::string(128, 'b')}}}}}},
            {"dependencies", Json::array()}};
        web().answer(std::string(kModrinth) + "/v2/version/" + version,
                     Answer::json(answer.dump()));
    }

    // Returns the raw answer, with either "ok" or "err", because several tests expect a failure.
    // An empty config_id publishes without a saved share configuration.
    Json publish(const std::string& id, const std::string& provider = "github",
                 bool confirm = false, const std::string& config_id = "") {
        return dispatch().call("publish_pack", {{"instanceId", id},
                                                {"configId", config_id},
                                                {"confirmEmbedded", confirm},
                                                {"provider", provider}});
    }

    // The publish://progress payloads as written, from a mark on.
    std::vector<std::string> progress_since(std::size_t from) {
        std::vector<std::string> payloads;
        const std::string prefix = R"({"event":"publish://progress","payload":)";
        // Start from a mark taken just before the publish, or events of earlier calls are counted
        // too. Cutting the prefix and the envelope's last brace leaves the payload's exact text,
        // so tests can check field order as well as values.
        for (std::size_t i = from; i < dispatch().mark(); ++i) {
            const std::string raw = dispatch().raw(i);
            if (raw.starts_with(prefix))
                payloads.push_back(raw.substr(prefix.size(), raw.size() - prefix.size() - 1));
        }
        return payloads;
    }

    // Runs git in the host's own repository, not in the instance's copy, so it shows what really
    // arrived. The owner must be "tanuki" for GitLab repositories.
    std::string git(const std::string& host, const std::string& repo,
                    const std::vector<std::string>& args, const std::string& owner = "octo") {
        return host_.git(host_.repo_path(host, owner, repo), args);
    }
    std::set<std::string> tree(const std::string& host, const std::string& repo,
                               const std::string& owner = "octo") {
        // The recursive listing gives files by full path, such as "mods/x.pw.toml", and no entries
        // for the folders themselves.
        auto names = lines_of(git(host, repo, {"ls-tree", "-r", "--name-only", "main"}, owner));
        return {names.begin(), names.end()};
    }
    std::string file_at(const std::string& host, const std::string& repo, const std::string& path,
                        const std::string& owner = "octo") {
        // Fetches the blob's bytes unchanged. The results of git() are compared without a final
        // line break, so a check on how a file ends needs this helper instead.
        return host_.git_bytes(host_.repo_path(host, owner, repo),
                               {"cat-file", "blob", "main:" + path});
    }

    fs::path sandbox_root() const { return data_dir().parent_path().parent_path(); }

    // The token is in no file of the sandbox and in no line of the harness; the settings hold
    // it protected.
    void expect_token_hidden() {
        for (std::size_t i = 0; i < dispatch().mark(); ++i)
            EXPECT_EQ(dispatch().raw(i).find(kToken), std::string::npos) << dispatch().raw(i);
        for (auto it = fs::recursive_directory_iterator(sandbox_root()); it != fs::end(it); ++it) {
            // is_regular_file() follows symbolic links, so links are left out separately; a link
            // could lead to a file outside the sandbox.
            if (!it->is_regular_file() || it->is_symlink()) continue;
            EXPECT_EQ(test_kit::contents(it->path()).find(kToken), std::string::npos) << it->path();
        }
        const Json settings =
            Json::parse(test_kit::contents(data_dir() / "settings.json"), nullptr, false);
        // Needs a connected GitHub account, otherwise there is no stored value with this prefix. A
        // GitLab token is covered only by the searches above.
        EXPECT_TRUE(settings["forge_tokens"].value("github", "").starts_with("vexora-protected:"))
            << settings.dump();
    }

    // Built together with the fixture, before SetUp runs, so it may rely on scratch() but not on
    // anything SetUp prepares. It does not serve requests until start() is called.
    FakeGitHost host_{scratch() / "host", kToken};

private:
    std::map<std::string, Json> items_;
};

TEST_F(SharePublish, FirstPublishAndUpdatesOnGitHub) {
    connect("github");
    const std::string id = make_pack("My Cool Pack!!");
    // Taken after connecting and building the pack, so only events of the first publish are
    // counted.
    const std::size_t from = dispatch().mark();
    Json first = publish(id);
    ASSERT_TRUE(first.contains("ok")) << first.dump() << dispatch().transcript();
    // The repository name is the pack name in lower case with dashes and without the exclamation
    // marks. The .packwiz file checked below keeps the capitals.
    const std::string repo = "my-cool-pack";
    const std::string clone = host_.clone_url("github", "octo", repo);

    // The creation call, the commit on top of the host's initial one, and its tree.
    std::vector<FakeGitHost::RestCall> created;
    // Other REST calls may surround the creation, so only POST requests are collected; exactly one
    // may exist.
    for (const auto& call : host_.rest_calls())
        if (call.method == "POST") created.push_back(call);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].target, "/github-api/user/repos");
    // Parsed as plain nlohmann::json, so the order of the fields does not matter, but a missing or
    // additional field fails the comparison.
    EXPECT_EQ(
        nlohmann::json::parse(created[0].body),
        (nlohmann::json{{"name", repo},
                        {"description", "My Cool Pack!! — a modpack shared via Vexorane Launcher"},
                        {"private", false},
                        {"auto_init", true},
                        {"has_issues", false},
                        {"has_wiki", false},
                        {"has_projects", false}}));
    // Git lists the newest commit first, so entry 0 is the publish and entry 1 the host's initial
    // commit. The format puts the commit id, a space and the parent id before the first bar.
    const auto commits =
        lines_of(git("github", repo, {"log", "--format=%H %P|%an <%ae>|%s", "main"}));
    ASSERT_EQ(commits.size(), 2u);
    const std::string initial_id = commits[1].substr(0, 40);
    // Skipping 41 characters drops the commit's own id and the space. What remains must begin with
    // the initial commit's id, which proves the publish was added on top of it and did not replace
    // the history.
    EXPECT_EQ(commits[0].substr(41), initial_id + "|Vexorane Launcher <" +
                                         std::string(vexora::build::kCommitEmail) +
                                         ">|share My Cool Pack!!");
    std::set<std::string> files = tree("github", repo);
    std::vector<std::string> mods;
    // The exact name of the mod's file is not fixed here, so entries under mods/ are moved to
    // their own list and the rest can be compared as a complete set. erase() returns the next
    // valid iterator, hence the loop has no increment of its own.
    for (auto it = files.begin(); it != files.end();)
        if (it->starts_with("mods/")) {
            mods.push_back(*it);
            it = files.erase(it);
        } else {
            ++it;
        }
    EXPECT_EQ(files, (std::set<std::string>{"README.md", "SHARE-LINK.txt", "My-Cool-Pack.packwiz",
                                            "index.toml", "pack.toml", "vexora.share.json"}));
    ASSERT_EQ(mods.size(), 1u);
    // The .pw.toml ending shows that the mod was stored as a reference and not as a jar.
    EXPECT_TRUE(mods[0].ends_with(".pw.toml")) << mods[0];
    EXPECT_TRUE(file_at("github", repo, "README.md")
                    .starts_with("<h1 align=\"center\">My Cool Pack!!</h1>"));
    const std::string link = file_at("github", repo, "SHARE-LINK.txt");
    EXPECT_TRUE(link.starts_with(base() + "/maker/install?")) << link;
    EXPECT_FALSE(link.ends_with("\n"));

    // Four stages, each with the total size of the files.
    const auto events = progress_since(from);
    ASSERT_EQ(events.size(), 4u) << dispatch().transcript();
    // The total is read from the first event and then required of all four, so the test needs no
    // fixed byte count. done_bytes equals it from "start" on.
    const std::string total =
        std::to_string(Json::parse(events[0])["total_bytes"].get<std::uint64_t>());
    const char* stages[] = {"start", "writing", "commit", "ref"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(events[i], std::string(R"({"stage":")") + stages[i] +
                                 R"(","file":"","done_bytes":)" + total + R"(,"total_bytes":)" +
                                 total + "}");
    // Without this, four events that all report zero bytes would pass.
    EXPECT_NE(total, "0");

    // The answer and the stored record agree.
    const Json share = first["ok"]["share"];
    EXPECT_EQ(first["ok"]["needs_confirm"], false);
    EXPECT_EQ(first["ok"]["embedded"], Json::array());
    EXPECT_EQ(share["published_version"], "1.0.0");
    EXPECT_EQ(share["incomplete"], false);
    EXPECT_EQ(share["provider"], "github");
    EXPECT_EQ(share["repo_owner"], "octo");
    EXPECT_EQ(share["repo_name"], repo);
    EXPECT_EQ(share["branch"], "main");
    EXPECT_EQ(share["pack_url"], host_.base() + "/github-raw/octo/" + repo + "/main/pack.toml");
    EXPECT_EQ(share["published_index_hash"].get<std::string>().size(), 64u);
    EXPECT_EQ(share["published_signature"].get<std::string>().size(), 64u);
    EXPECT_TRUE(share["last_published"].is_string());
    EXPECT_EQ(read_instance_json(id)["share"], share);

    // An update: the host's own commit and an untracked file of the copy are replaced.
    host_.commit_file("github", "octo", repo, "main", "extra.txt", "added on the host");
    const std::string host_head = git("github", repo, {"rev-parse", "main"});
    const fs::path copy = instance_dir(id) / "share-repo";
    test_kit::write_file(copy / "untracked.txt", "left behind");
    Json second = publish(id, "gitlab");  // an existing share stays on its host
    ASSERT_TRUE(second.contains("ok")) << second.dump();
    // An update raises the last part of the version, from 1.0.0 to 1.0.1, and keeps the creation
    // time of the first publish.
    EXPECT_EQ(second["ok"]["share"]["published_version"], "1.0.1");
    EXPECT_EQ(second["ok"]["share"]["created_at"], share["created_at"]);
    // The host's commit stays in the history as the parent, yet its extra.txt is gone from the
    // tree: the content is that of the instance, not a merge of both.
    EXPECT_EQ(git("github", repo, {"log", "-1", "--format=%P|%s", "main"}),
              host_head + "|update My Cool Pack!!");
    EXPECT_FALSE(tree("github", repo).contains("extra.txt"));
    EXPECT_FALSE(fs::exists(copy / "untracked.txt"));
    EXPECT_FALSE(fs::exists(copy / "extra.txt"));
    // The address must follow "url = " directly and end the line, so the copy's git configuration
    // cannot hold a token inside the remote address.
    EXPECT_NE(test_kit::contents(copy / ".git" / "config").find("url = " + clone + "\n"),
              std::string::npos);

    // A branch the host's hook refuses fails, and the published state stays.
    host_.refuse_pushes("github", "octo", repo);
    Json refused = publish(id);
    EXPECT_TRUE(
        refused.value("err", "").starts_with("remote request failed: git: refs/heads/main: "))
        << refused.dump();
    // Compared with the second answer, so neither the version nor the hashes may move on when the
    // push is refused.
    EXPECT_EQ(read_instance_json(id)["share"], second["ok"]["share"]);
    // Placed last so the search also covers the error text and files left by the refused push.
    expect_token_hidden();
}

TEST_F(SharePublish, EmbeddedModsWaitForConfirmation) {
    connect("github");
    const std::string id = make_pack("Embedded");
    // No version is served for this mod, so it can only be shipped as the jar itself, which is
    // what calls for confirmation.
    add_mod(id, "custom.jar", "Custom Mod", "unknown-project", "unknown-version");
    const std::size_t from = dispatch().mark();

    Json asked = publish(id);
    ASSERT_TRUE(asked.contains("ok")) << asked.dump();
    EXPECT_EQ(asked["ok"].dump(),
              R"({"needs_confirm":true,"embedded":["Custom Mod"],"share":null})");
    // Reading from the host is allowed while the question is open, but a POST would mean that
    // something was already created there.
    for (const auto& call : host_.rest_calls()) EXPECT_NE(call.method, "POST") << call.target;
    EXPECT_FALSE(fs::exists(host_.repo_path("github", "octo", "embedded")));
    EXPECT_TRUE(progress_since(from).empty());
    // The record may lack the share key or hold null; both count as not shared.
    EXPECT_FALSE(read_instance_json(id).contains("share") &&
                 !read_instance_json(id)["share"].is_null());

    // The same request with the confirmation set performs the complete publish; the earlier
    // question left no share behind that it could continue.
    Json confirmed = publish(id, "github", true);
    ASSERT_TRUE(confirmed.contains("ok")) << confirmed.dump();
    EXPECT_EQ(confirmed["ok"]["needs_confirm"], false);
    EXPECT_EQ(confirmed["ok"]["share"]["incomplete"], false);
    // The jar is in the repository byte for byte, unlike the .pw.toml reference used for a mod
    // with a platform source.
    EXPECT_EQ(file_at("github", "embedded", "mods/custom.jar"), "Custom Mod bytes");
}

TEST_F(SharePublish, GitLabPublishStaysOnGitLab) {
    connect("gitlab");
    const std::string id = make_pack("Lab Pack");
    // The spaces and capitals are deliberate: the provider name has to be accepted in this form
    // and stored as "gitlab".
    Json first = publish(id, " GitLab ");
    ASSERT_TRUE(first.contains("ok")) << first.dump() << dispatch().transcript();
    EXPECT_EQ(first["ok"]["share"]["provider"], "gitlab");
    EXPECT_EQ(first["ok"]["share"]["repo_owner"], "tanuki");
    EXPECT_EQ(first["ok"]["share"]["pack_url"],
              host_.base() + "/gitlab/tanuki/lab-pack/-/raw/main/pack.toml");

    // The loop alone would also pass without a project lookup, so the flag proves that one took
    // place. Owner and name form a single path segment there, which is why the slash between them
    // is written %2F.
    bool checked_escaped = false;
    for (const auto& call : host_.rest_calls()) {
        EXPECT_TRUE(call.target.starts_with("/gitlab-api/")) << call.target;
        EXPECT_EQ(call.auth, kToken) << call.target;  // PRIVATE-TOKEN
        checked_escaped |= call.target == "/gitlab-api/projects/tanuki%2Flab-pack";
    }
    EXPECT_TRUE(checked_escaped);
    // The fake's git service takes the token only with GitLab's user name "oauth2".
    EXPECT_EQ(git("gitlab", "lab-pack", {"log", "-1", "--format=%s", "main"}, "tanuki"),
              "share Lab Pack");

    // No GitHub account is connected in this test, so the publish can succeed only if the stored
    // share decides the provider and the argument is ignored.
    Json second = publish(id, "github");
    ASSERT_TRUE(second.contains("ok")) << second.dump();
    EXPECT_EQ(second["ok"]["share"]["provider"], "gitlab");
    EXPECT_EQ(git("gitlab", "lab-pack", {"log", "-1", "--format=%s", "main"}, "tanuki"),
              "update Lab Pack");
    EXPECT_FALSE(fs::exists(host_.repo_path("github", "octo", "lab-pack")));
}

TEST_F(SharePublish, RefusedBeforeAnyWork) {
    const std::string id = make_pack("Plain");
    const std::string locked = make_instance("Locked", [](Json& i) { i["modpack_locked"] = true; });
    struct Case {
        Json args;
        std::string err;
    };
    const auto with = [&](std::string instance, std::string provider, std::string config = "") {
        return Json{{"instanceId", instance},
                    {"configId", config},
                    {"confirmEmbedded", false},
                    {"provider", provider}};
    };
    // Removing one key from otherwise valid arguments leaves the missing key as the only possible
    // complaint.
    Json missing = with(id, "github");
    missing.erase("confirmEmbedded");
    // The rows also fix the order of the checks, since several are wrong in more than one way. An
    // unknown provider is reported before the unknown instance, with its spaces kept, and a locked
    // pack before the missing account. Reordering the checks would change which message appears.
    const std::vector<Case> before_connect = {
        {missing,
         "invalid args `confirmEmbedded` for command `publish_pack`: command publish_pack missing "
         "required key confirmEmbedded"},
        {with("nope", " bit bucket "), "unknown git provider:  bit bucket "},
        {with("nope", "github"), "instance 'nope' was not found"},
        {with(locked, "github"), "modpack error: this modpack is locked — unlock it to share"},
        {with(id, "github"), "authentication failed: connect a GitHub account first"},
        {with(id, "GITLAB"), "authentication failed: connect a GitLab account first"},
    };
    for (const auto& c : before_connect)
        EXPECT_EQ(dispatch().call("publish_pack", c.args).value("err", ""), c.err) << c.args.dump();
    // Checked before connect(), so that calls made while connecting an account cannot blur the
    // result.
    EXPECT_TRUE(host_.rest_calls().empty());

    connect("github");
    EXPECT_EQ(publish(id, "github", false, "no-such-config").value("err", ""),
              "modpack error: share config not found");
    // A configuration id of one space counts as none given. If the publish fails, the null default
    // makes the comparison fail instead of throwing.
    EXPECT_EQ(publish(id, "github", false, " ").value("ok", Json())["share"]["published_version"],
              "1.0.0");
}

TEST_F(SharePublish, CancelDuringTheGitWorkKeepsTheIncompleteEntry) {
    connect("github");
    const std::string id = make_pack("Cancelled");
    // Must be set before the publish starts, or the git request could pass before the cancel is
    // sent.
    host_.hold_info_refs();
    // The publish cannot answer while its request is held, so it runs on a second thread and
    // leaves this one free to send the cancel.
    auto answer = std::async(std::launch::async, [&] { return publish(id); });
    // Waits until the git request has reached the host. Only then is the share entry certain to be
    // in the git stage when the cancel arrives.
    ASSERT_TRUE(host_.wait_held(std::chrono::seconds(60))) << dispatch().transcript();
    EXPECT_EQ(dispatch().ok("cancel_op", {{"instanceId", id}}), nullptr);
    // Released only after cancel_op has answered, so the publish finds itself cancelled as soon as
    // it can go on.
    host_.release();
    const Json cancelled = answer.get();
    // A cancelled publish is answered with "ok" and an incomplete share, not with an error. The
    // same entry is stored, which lets a later publish pick it up.
    ASSERT_TRUE(cancelled.contains("ok")) << cancelled.dump();
    EXPECT_EQ(cancelled["ok"]["needs_confirm"], false);
    EXPECT_EQ(cancelled["ok"]["embedded"], Json::array());
    EXPECT_EQ(cancelled["ok"]["share"]["incomplete"], true);
    EXPECT_TRUE(cancelled["ok"]["share"]["published_version"].is_null());
    EXPECT_EQ(read_instance_json(id)["share"], cancelled["ok"]["share"]);
    // The single commit is the host's initial one, so nothing was pushed.
    EXPECT_EQ(git("github", "cancelled", {"rev-list", "--count", "main"}), "1");

    // The incomplete share publishes as a later one, without a raised version.
    Json resumed = publish(id);
    ASSERT_TRUE(resumed.contains("ok")) << resumed.dump();
    // No version was ever published, so the first number is still 1.0.0. The commit subject
    // already says "update" because a share entry exists.
    EXPECT_EQ(resumed["ok"]["share"]["published_version"], "1.0.0");
    EXPECT_EQ(git("github", "cancelled", {"log", "-1", "--format=%s", "main"}), "update Cancelled");
}

// The token goes to the clone address's own host only: a git server that refuses it is asked
// once, and a server on another port that a redirect names never gets it, although it would
// accept it.
TEST_F(SharePublish, TokensGoToTheirOwnHostOnly) {
    // This server expects another token and refuses ours, whereas the next one accepts ours, so a
    // token that leaked there would work.
    FakeGitHost refusing(scratch() / "refusing", "another-token");
    FakeGitHost elsewhere(scratch() / "elsewhere", kToken);
    ASSERT_TRUE(refusing.start());
    ASSERT_TRUE(elsewhere.start());
    auto names = host_.endpoints();
    // Only the web address that git uses is moved to the refusing server. The GitHub REST calls
    // still reach host_, so the repository is created and the failure comes from the git step. The
    // addresses have to be written before connect() makes the first harness call.
    names["github_web"] = refusing.github_base();
    point_at(names);
    connect("github");
    connect("gitlab");

    const std::string refused = make_pack("Refused");
    Json failed = publish(refused);
    EXPECT_TRUE(failed.value("err", "").starts_with("remote request failed: git: "))
        << failed.dump();
    const auto seen = refusing.requests();
    // The limit leaves room for a request without the token and one with it; repeated attempts
    // after the refusal would exceed it.
    EXPECT_LE(seen.size(), 2u);
    for (const auto& request : seen) EXPECT_TRUE(request.ends_with(" 401")) << request;
    // The publish fails, but the entry stays with its repository name and is marked incomplete,
    // like after a cancel.
    const Json kept = read_instance_json(refused)["share"];
    EXPECT_EQ(kept["incomplete"], true);
    EXPECT_EQ(kept["repo_name"], "refused");

    const std::string moved = make_pack("Moved");
    // The target repository really exists on the second server. A failure therefore cannot be put
    // down to a missing repository.
    elsewhere.create_repo("gitlab", "tanuki", "moved");
    host_.redirect_repo("gitlab", "tanuki", "moved", elsewhere.base());
    Json redirected = publish(moved, "gitlab");
    EXPECT_TRUE(redirected.value("err", "").starts_with("remote request failed: git: "))
        << redirected.dump();
    // Since this server would accept the token, an answer other than 401 would show that the token
    // had followed the redirect.
    for (const auto& request : elsewhere.requests())
        EXPECT_TRUE(request.ends_with(" 401")) << request;
    // Only the initial commit is there, so no push reached the redirect's target.
    EXPECT_EQ(elsewhere.git(elsewhere.repo_path("gitlab", "tanuki", "moved"),
                            {"rev-list", "--count", "main"}),
              "1");
    expect_token_hidden();
}

}  // namespace
}  // namespace e2e
