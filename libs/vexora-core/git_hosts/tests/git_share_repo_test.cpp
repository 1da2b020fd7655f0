/*
 * Publishes small packs from a local copy to a git host that the fixture starts, then asks git
 * itself what arrived. A test goes through publish(), or calls git_prepare_share_repo when only
 * the copy matters, and compares the bare repository on the host with the copy on disk. Both sides
 * live under one temporary root, next to the HOME and XDG folders. Loops that need a fresh clone
 * delete the copy first, because a usable one is taken over from the case before. The last test
 * stands apart and checks http_get_text against a plain local server.
 */
#include "vexora-core/git_hosts/git_share_repo.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>

#include "e2e/fake_git_host.hpp"
#include "platform/http_client.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/testing/temp_home.hpp"
#include "vexora/build_config.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Searched for verbatim by files_with_token(), so it has to be a text that no other file under the
// root would hold by chance.
constexpr const char* kToken = "tok-5ecret-4711";

// Two tests spell out the published tree as exactly these four names in git's sort order, so a
// file added here must be added to those lists as well.
const std::vector<ShareFile> kPack = {
    {"pack.toml", "name = \"Pack\"\n"},
    {"index.toml", "hash-format = \"sha256\"\n"},
    {"mods/sodium.pw.toml", "name = \"Sodium\"\n"},
    // An ignore file among the pack files must not keep the others out of the commit.
    {".gitignore", "*.toml\n"},
};

// The members are public because some cases reach them through a GitShareRepoTest reference: a
// TEST_F body is a derived class and may not use protected members through a reference to its
// base.
class GitShareRepoTest : public testing::TempHome {
public:
    // root_ and data_ belong to the base fixture, so its SetUp goes first. copy_ is only named
    // here, not created, which makes the first publish of a test start with a clone.
    void SetUp() override {
        TempHome::SetUp();
        host_.emplace(root_ / "host", kToken);
        ASSERT_TRUE(host_->start());
        bare_ = host_->create_repo("github", "alice", "pack");
        copy_ = data_ / "instances" / "one" / "share-repo";
    }
    void TearDown() override {
        // The host works in a folder below root_, so it has to end before the base fixture's own
        // teardown.
        host_.reset();
        TempHome::TearDown();
    }

    // Address and credentials are separate fields, so a copy's configured origin can be compared
    // with clone_url alone. A test overrides the repository to get a wrong origin, or the token to
    // get a refusal.
    ShareRemote remote(const std::string& repo = "pack", std::string token = kToken) const {
        return {host_->clone_url("github", "alice", repo), "x-access-token", std::move(token)};
    }
    // The output comes back without its final newline: a published file that ends in one is
    // compared below with text that has none.
    std::string on_host(const std::vector<std::string>& args) const {
        return host_->git(bare_, args);
    }
    std::string in_copy(const std::vector<std::string>& args) const {
        return host_->git(copy_, args);
    }

    // Branch, message and copy folder are fixed. The stop token is taken from cancel_ at each
    // call, so a source replaced beforehand takes effect.
    CoreResult<std::string> publish(const std::vector<ShareFile>& files, const ShareRemote& to,
                                    const runtime::ProgressSink<PublishProgress>& sink = {}) {
        return git_commit_and_push(to, "main", files, "Publish 1.0.0", copy_, sink,
                                   cancel_.get_token());
    }

    // Every file under the test's HOME and XDG folders that holds the token's text.
    std::vector<fs::path> files_with_token() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            // The host is given the token when it is built, so its own folder proves nothing about
            // a leak.
            if (entry.path().string().starts_with((root_ / "host").string())) continue;
            if (entry.is_regular_file() &&
                test_kit::contents(entry.path()).find(kToken) != std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }

    // Optional because the host can be built only once SetUp has a root folder, and because
    // TearDown must end it early.
    std::optional<e2e::FakeGitHost> host_;
    fs::path bare_;
    fs::path copy_;
    // A stop once requested cannot be taken back, so a loop that cancels needs a new source for
    // each round.
    runtime::StopSource cancel_;
};

TEST_F(GitShareRepoTest, FirstPublishCommitsTheFilesOnTopOfTheInitialCommit) {
    // Read before publishing, because the push moves main.
    std::string initial = on_host({"rev-parse", "main"});
    std::vector<PublishProgress> reports;
    auto id = publish(kPack, remote(), [&](const PublishProgress& p) { reports.push_back(p); });
    ASSERT_TRUE(id) << id.error().message();

    EXPECT_EQ(*id, on_host({"rev-parse", "main"}));
    // The id is the full hexadecimal SHA-1, not an abbreviation.
    EXPECT_EQ(id->size(), 40u);
    // %P lists all parents, so equality also rules out a merge and a root commit that would
    // replace the history.
    EXPECT_EQ(on_host({"log", "-1", "--format=%P", "main"}), initial);
    // Author and committer are both the launcher's own identity, and %B shows that the message is
    // passed on with nothing added.
    EXPECT_EQ(on_host({"log", "-1", "--format=%an <%ae>|%cn <%ce>|%B", "main"}),
              fmt::format("Vexorane Launcher <{0}>|Vexorane Launcher <{0}>|Publish 1.0.0",
                          build::kCommitEmail));
    // The initial README is gone; every pack file is there despite the ignore file.
    EXPECT_EQ(on_host({"ls-tree", "-r", "--name-only", "main"}),
              ".gitignore\nindex.toml\nmods/sodium.pw.toml\npack.toml");
    EXPECT_EQ(on_host({"show", "main:mods/sodium.pw.toml"}), "name = \"Sodium\"");

    // Even the first report carries the full size, here 14 + 23 + 16 + 7 = 60 bytes. Progress
    // therefore shows in the stage alone, and done_bytes never lags behind total_bytes.
    std::uint64_t total = 0;
    for (const auto& file : kPack) total += file.bytes.size();
    std::vector<std::string> stages;
    for (const auto& report : reports) {
        stages.push_back(report.stage);
        EXPECT_EQ(report.file, "");
        EXPECT_EQ(report.done_bytes, total);
        EXPECT_EQ(report.total_bytes, total);
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"start", "writing", "commit", "ref"}));

    // The token went to the host only: the copy's configuration keeps the plain address.
    EXPECT_EQ(in_copy({"config", "--local", "remote.origin.url"}), remote().clone_url);
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // paths that hold the token.
    EXPECT_EQ(files_with_token(), std::vector<fs::path>{});
}

TEST_F(GitShareRepoTest, EachHostsCloneAddressAndUserNameReachItsRepository) {
    platform::Endpoints endpoints;
    endpoints.github_web = host_->github_base();
    endpoints.gitlab_web = host_->gitlab_base();
    // A GitLab owner can be a nested group, so this address has one path segment more than the
    // GitHub one.
    host_->create_repo("gitlab", "group/sub", "pack");
    for (auto [provider, owner] : {std::pair{ForgeProvider::GitHub, "alice"},
                                   std::pair{ForgeProvider::GitLab, "group/sub"}}) {
        SCOPED_TRACE(owner);
        auto forge = make_forge(provider, endpoints, nullptr);
        // Without this the second provider would meet the first one's copy, and the test would no
        // longer show a plain clone from its own address.
        fs::remove_all(copy_);
        auto repo =
            git_prepare_share_repo(share_remote(*forge, kToken, owner, "pack"), "main", copy_);
        ASSERT_TRUE(repo) << repo.error().message();
        // README.md comes with the initial commit, so it shows that the branch was checked out and
        // not merely fetched.
        EXPECT_TRUE(fs::exists(copy_ / "README.md"));
    }
}

TEST_F(GitShareRepoTest, TheUsersGitConfigurationChangesNeitherAddressNorBytes) {
    // If the rewrite rule were obeyed, each address on the host would turn into one on port 1,
    // where nothing is expected to answer, and the publish would fail.
    std::string rules =
        fmt::format("[url \"http://127.0.0.1:1/\"]\n\tinsteadOf = {}/\n[core]\n\tautocrlf = true\n",
                    host_->base());
    // Git reads user settings from both places, so the rules go into each of them.
    test_kit::write_file(root_ / "home" / ".gitconfig", rules);
    test_kit::write_file(root_ / "config" / "git" / "config", rules);

    auto id = publish({{"config/options.txt", "a\r\nb\r\n"}}, remote());
    ASSERT_TRUE(id) << id.error().message();
    // "a\r\nb\r\n" is 6 bytes. With autocrlf applied the two carriage returns would be dropped and
    // the stored blob would have 4.
    EXPECT_EQ(on_host({"cat-file", "-s", "main:config/options.txt"}), "6");
}

TEST_F(GitShareRepoTest, SameOriginIsResetHardToTheRemoteBranch) {
    ASSERT_TRUE(publish(kPack, remote()));
    // The host moves one commit ahead, so the copy is valid but out of date.
    host_->commit_file("github", "alice", "pack", "main", "added-on-host.txt", "x\n");
    test_kit::write_file(copy_ / "stray.txt", "untracked\n");
    test_kit::write_file(copy_ / "pack.toml", "changed locally\n");
    // A marker inside .git survives a fetch and reset but not a new clone, which is how the test
    // tells the two apart.
    test_kit::write_file(copy_ / ".git" / "kept", "same copy\n");

    auto repo = git_prepare_share_repo(remote(), "main", copy_);
    ASSERT_TRUE(repo) << repo.error().message();
    EXPECT_TRUE(fs::exists(copy_ / "added-on-host.txt"));
    EXPECT_EQ(test_kit::contents(copy_ / "pack.toml"), "name = \"Pack\"\n");
    EXPECT_TRUE(fs::exists(copy_ / "stray.txt"));  // untracked stays until the copy is refilled
    EXPECT_TRUE(fs::exists(copy_ / ".git" / "kept"));
    // Drops the prepared repository before the git command and the next publish work on the same
    // folder.
    repo->reset();

    // A copy left on another local branch still publishes onto the share's branch.
    in_copy({"checkout", "-q", "-b", "elsewhere"});
    // The parent expected below is the host's latest commit, even though the copy now has
    // "elsewhere" checked out.
    std::string host_commit = on_host({"rev-parse", "main"});
    auto id = publish(kPack, remote());
    ASSERT_TRUE(id) << id.error().message();
    EXPECT_EQ(on_host({"rev-parse", "main"}), *id);
    EXPECT_EQ(on_host({"log", "-1", "--format=%P", "main"}), host_commit);
    // Publishing makes the tree equal to the given list: leftovers go, whether untracked like
    // stray.txt or committed on the host like added-on-host.txt.
    EXPECT_FALSE(fs::exists(copy_ / "stray.txt"));
    EXPECT_FALSE(fs::exists(copy_ / "added-on-host.txt"));
    EXPECT_EQ(on_host({"ls-tree", "-r", "--name-only", "main"}),
              ".gitignore\nindex.toml\nmods/sodium.pw.toml\npack.toml");
}

TEST_F(GitShareRepoTest, ACopyThatIsNotThisSharesIsClonedAgain) {
    host_->create_repo("github", "alice", "other");
    struct Case {
        const char* name;
        std::function<void(GitShareRepoTest&)> spoil;
    };
    // Each entry breaks one thing that makes a copy reusable. All must end in a new clone, not in
    // an error.
    const std::vector<Case> cases = {
        {"origin elsewhere",
         [](GitShareRepoTest& t) {
             t.in_copy({"remote", "set-url", "origin", t.remote("other").clone_url});
         }},
        {"push address elsewhere",
         [](GitShareRepoTest& t) {
             // The fetch address stays right here, so a check of remote.origin.url alone would
             // accept this copy and push to the other repository.
             t.in_copy({"remote", "set-url", "--push", "origin", t.remote("other").clone_url});
         }},
        {"no origin",
         [](GitShareRepoTest& t) {
             t.in_copy({"remote", "remove", "origin"});
         }},
        {"damaged", [](GitShareRepoTest& t) { fs::remove_all(t.copy_ / ".git" / "objects"); }},
        {"not a repository", [](GitShareRepoTest& t) { fs::remove_all(t.copy_ / ".git"); }},
        {"missing", [](GitShareRepoTest& t) { fs::remove_all(t.copy_); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(copy_);
        // The returned repository is a temporary and is gone at the end of this statement, before
        // spoil changes the folder.
        ASSERT_TRUE(git_prepare_share_repo(remote(), "main", copy_));
        c.spoil(*this);
        // Where the case removed .git there is nothing to mark. The checks of origin, HEAD and
        // README.md then carry the case alone.
        if (fs::exists(copy_ / ".git"))
            test_kit::write_file(copy_ / ".git" / "marker", "old copy\n");
        auto repo = git_prepare_share_repo(remote(), "main", copy_);
        ASSERT_TRUE(repo) << repo.error().message();
        repo->reset();
        EXPECT_FALSE(fs::exists(copy_ / ".git" / "marker"));
        EXPECT_EQ(in_copy({"config", "--local", "remote.origin.url"}), remote().clone_url);
        EXPECT_EQ(in_copy({"rev-parse", "HEAD"}), on_host({"rev-parse", "main"}));
        EXPECT_TRUE(fs::exists(copy_ / "README.md"));
    }
}

TEST_F(GitShareRepoTest, PathsOutsideTheCopyOrIntoItsGitDataAreRefused) {
    std::string before = on_host({"rev-parse", "main"});
    // The list covers the git folder itself, paths below it, a climb at the start, a climb after
    // an ordinary folder, and an absolute path.
    for (const char* bad : {".git/config", ".git", ".git/hooks/post-commit", "../escape.txt",
                            "/etc/evil", "mods/../../x"}) {
        SCOPED_TRACE(bad);
        auto files = kPack;
        // The bad entry comes last, after valid files, and its bytes are a git configuration that
        // would point origin elsewhere if it landed in .git/config.
        files.push_back({bad, "[remote \"origin\"]\n\turl = http://elsewhere.invalid/x.git\n"});
        auto result = publish(files, remote());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(),
                  fmt::format("i/o error on {}: path is not relative or contains unsafe components",
                              bad));
        // The refusal comes after the copy was prepared, so its origin can be read and must be
        // unchanged.
        EXPECT_EQ(in_copy({"config", "--local", "remote.origin.url"}), remote().clone_url);
        // From copy_, "../escape.txt" would land in the folder that holds the copy.
        EXPECT_FALSE(fs::exists(copy_.parent_path() / "escape.txt"));
    }
    EXPECT_EQ(on_host({"rev-parse", "main"}), before);
    // Only the first component is the copy's own: a ".git" deeper down is an ordinary name.
    auto nested = publish({{"config/.git-notes/a.txt", "a\n"}}, remote());
    EXPECT_TRUE(nested) << nested.error().message();
}

TEST_F(GitShareRepoTest, ARefusedTokenFailsWithoutRetrying) {
    auto result = publish(kPack, remote("pack", "not-the-token"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(),
              "remote request failed: git: the git host refused the credentials");
    // One unauthenticated probe and one try with the token; asked again, the callback declines.
    int refused = 0;
    // A logged request ends with its status, and the bool adds 1 for each 401.
    for (const auto& line : host_->requests()) refused += line.ends_with(" 401");
    EXPECT_LE(refused, 2);
    // The lower bound shows that the host itself turned the token down.
    EXPECT_GE(refused, 1);
    EXPECT_EQ(files_with_token(), std::vector<fs::path>{});
}

TEST_F(GitShareRepoTest, ARedirectToAnotherPortNeverGetsTheToken) {
    // Another port of the same machine is another host: it must never see the token, even
    // where libgit2 counts a redirect to the same host name as staying on site.
    test_kit::LocalServer elsewhere;
    std::vector<std::string> seen;
    std::mutex seen_mutex;
    // Git over HTTP opens with a GET, so a GET handler for any path sees the redirected request.
    // It runs on the server's thread, hence the mutex.
    elsewhere.http.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(seen_mutex);
        if (req.has_header("Authorization")) seen.push_back(req.get_header_value("Authorization"));
        res.status = 401;
        // The challenge invites the client to send credentials. Without it none would be offered
        // and the empty list below would prove little.
        res.set_header("WWW-Authenticate", "Basic realm=\"elsewhere\"");
    });
    ASSERT_TRUE(elsewhere.start());
    host_->redirect_repo("github", "alice", "pack", elsewhere.base());

    auto result = publish(kPack, remote());
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is(CoreError::Kind::Remote)) << result.error().message();
    std::lock_guard lock(seen_mutex);
    EXPECT_EQ(seen, std::vector<std::string>{});
}

TEST_F(GitShareRepoTest, ABranchTheServerRefusesFailsThePush) {
    host_->refuse_pushes("github", "alice", "pack");
    std::string before = on_host({"rev-parse", "main"});
    auto result = publish(kPack, remote());
    ASSERT_FALSE(result);
    // A server can accept the transfer and still turn down a ref, so the failure has to come from
    // the status reported for that ref, with the server's reason.
    EXPECT_EQ(result.error().message(),
              "remote request failed: git: refs/heads/main: pre-receive hook declined");
    EXPECT_EQ(on_host({"rev-parse", "main"}), before);
}

TEST_F(GitShareRepoTest, CancellationIsSeenBetweenTheSteps) {
    struct Case {
        const char* stage;  // the report after which the stop is requested
        bool cancelled;
        bool files_written;
        bool committed_locally;
    };
    for (const Case c : {Case{"start", true, false, false}, Case{"writing", true, true, false},
                         Case{"commit", true, true, true},
                         // A running push is not interrupted and no check follows it.
                         Case{"ref", false, true, true}}) {
        SCOPED_TRACE(c.stage);
        fs::remove_all(copy_);
        cancel_ = runtime::StopSource{};
        // Read again in each round, since the "ref" case does move main.
        std::string before = on_host({"rev-parse", "main"});
        // The stop is requested from inside the report, so it takes effect at the next check after
        // that stage.
        auto result = publish(kPack, remote(), [&](const PublishProgress& p) {
            if (p.stage == c.stage) cancel_.request_stop();
        });
        EXPECT_EQ(!result, c.cancelled);
        if (c.cancelled) {
            EXPECT_EQ(result.error().message(), "the operation was cancelled");
            EXPECT_EQ(on_host({"rev-parse", "main"}), before);
        }
        EXPECT_EQ(fs::exists(copy_ / "pack.toml"), c.files_written);
        // After "start" and "writing" HEAD still equals the host's commit, so the copy was cloned
        // but has no new commit. After "commit" it holds one that never reached the host.
        EXPECT_EQ(in_copy({"rev-parse", "HEAD"}) != before, c.committed_locally);
    }
}

TEST(HttpGetText, AnswersTheBodyOrTheStatusWithTheAddress) {
    test_kit::LocalServer server;
    std::string agent;
    server.http.Get("/pack.toml", [&](const httplib::Request& req, httplib::Response& res) {
        // Stored before the answer is sent, so it is set once http_get_text returns.
        agent = req.get_header_value("User-Agent");
        res.set_content("name = \"Pack\"\n", "text/plain");
    });
    ASSERT_TRUE(server.start());
    platform::HttpClient client;

    auto body = http_get_text(client, server.url("/pack.toml"));
    ASSERT_TRUE(body) << body.error().message();
    EXPECT_EQ(*body, "name = \"Pack\"\n");
    EXPECT_EQ(agent, "VexoraLauncher");

    // No handler is registered for this path, so the server answers 404, which must become an
    // error and not an empty body.
    auto missing = http_get_text(client, server.url("/gone.toml"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "remote request failed: 404 Not Found fetching " + server.url("/gone.toml"));
}

}  // namespace
}  // namespace vexora
