/*
 * Checks how a GitHub address typed by a user becomes a list of branches that hold the pack. The
 * address is parsed into owner, repository and an optional tail; the branches are fetched from the
 * API; the tail is cut down to the pack's folder with their help; and that folder's pack.toml is
 * then requested on each branch. Parsing and cutting are tested as plain functions, the whole path
 * against a scripted server that plays API, raw and web host at once.
 */
#include "vexora-core/git_hosts/github_branches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_kit/scripted_server.hpp"

namespace vexora {
namespace {

using test_kit::Answer;

TEST(GithubPackAddress, AcceptedFormsAndWhatTheyName) {
    const platform::Endpoints endpoints = platform::default_endpoints();
    // The third member of want is the tail, with branch and path still joined, because a branch
    // name may contain "/" and only the branch list can split them.
    struct Case {
        std::string repo;
        GithubPackAddress want;
    };
    // No tail and an empty tail differ: an address that stops at the repository gives nullopt, one
    // more "/" gives "". A "tree" or "blob" segment is dropped when something follows it, and
    // ".git" is cut as often as it repeats.
    const std::vector<Case> cases = {
        {"https://github.com/alice/pack", {"alice", "pack", std::nullopt}},
        {"  http://github.com/alice/pack.git \t", {"alice", "pack", std::nullopt}},
        {"github.com/alice/pack.git.git", {"alice", "pack", std::nullopt}},
        {"https://github.com/alice/pack/", {"alice", "pack", ""}},
        {"https://github.com/alice/pack/tree/feature/x/pack", {"alice", "pack", "feature/x/pack"}},
        {"https://github.com/alice/pack/blob/main/pack.toml", {"alice", "pack", "main/pack.toml"}},
        // "tree" with nothing after it is a segment of the path like any other.
        {"https://github.com/alice/pack/tree", {"alice", "pack", "tree"}},
        {"https://github.com/alice/pack/main//a", {"alice", "pack", "main//a"}},
        {"https://raw.githubusercontent.com/alice/pack/main/pack/pack.toml",
         {"alice", "pack", "main/pack/pack.toml"}},
        {"http://raw.githubusercontent.com/alice/pack.git/main", {"alice", "pack", "main"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repo);
        auto got = parse_github_pack_address(endpoints, c.repo);
        ASSERT_TRUE(got) << got.error().message();
        EXPECT_EQ(*got, c.want);
    }
}

TEST(GithubPackAddress, RefusedFormsNameTheAddressUntrimmed) {
    const platform::Endpoints endpoints = platform::default_endpoints();
    // Scheme and host are matched in lower case only, and the host must end where the name ends,
    // which rules out "github.com.evil". "alice/.git" fails because no name is left once ".git" is
    // cut.
    for (const std::string repo :
         {" alice/pack ", "https://gitlab.com/alice/pack", "HTTPS://github.com/alice/pack",
          "GitHub.com/alice/pack", "https://github.com/alice", "https://github.com/alice/.git",
          "https://github.com", "https://github.com.evil/alice/pack", ""}) {
        SCOPED_TRACE(repo);
        auto got = parse_github_pack_address(endpoints, repo);
        ASSERT_FALSE(got);
        // The message quotes the input as given, so the surrounding blanks of the first entry must
        // appear in it.
        EXPECT_EQ(got.error().message(),
                  "modpack error: network error: not a GitHub repo URL: " + repo);
    }
}

TEST(GithubPackAddress, PathPrefixOnEveryBranch) {
    struct Case {
        std::optional<std::string> tail;
        std::vector<std::string> branches;
        std::string want;
    };
    // A result is empty or ends in "/", so it can stand directly before "pack.toml". For
    // "main/pack/pack.toml" the branch "main" and the file name go, which leaves "pack/".
    const std::vector<Case> cases = {
        {std::nullopt, {"main"}, ""},
        {"", {"main"}, ""},
        {"main", {"main"}, ""},
        {"main/", {"main"}, ""},
        {"main/pack/pack.toml", {"main"}, "pack/"},
        {"/main/a/b/pack.toml/", {"main"}, "a/b/"},
        // The longest branch wins, whatever the answer's order.
        {"feature/x/pack", {"feature", "feature/x", "main"}, "pack/"},
        {"feature/x/pack", {"feature/x", "feature"}, "pack/"},
        {"1.20/beta/modpack/", {"1.20", "1.20/beta"}, "modpack/"},
        {"1.20/modpack", {"1.20", "1.20/beta"}, "modpack/"},
        // A branch must end at a "/" of the path: "feat" is no prefix of "feature".
        {"feature/sub", {"feat"}, "sub/"},
        // A first segment that no branch names is dropped all the same.
        {"nosuch/sub//", {"main"}, "sub/"},
        {"nosuch", {"main"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail.value_or("<none>"));
        EXPECT_EQ(pack_path_prefix(c.tail, c.branches), c.want);
    }
}

// One server plays three hosts, told apart by a path prefix, so its request log shows the order of
// calls across all of them.
class GithubBranches : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(web_.start());
        endpoints_.github_api = web_.base() + "/gh-api";
        endpoints_.github_raw = web_.base() + "/gh-raw";
        endpoints_.github_web = web_.base() + "/gh-web";
    }
    std::string raw(const std::string& path) const { return web_.base() + "/gh-raw/" + path; }
    // Counts requests to the raw host only, which leaves out the branches request.
    int probes() const {
        int n = 0;
        for (const auto& seen : web_.requests()) n += seen.path.starts_with("/gh-raw/") ? 1 : 0;
        return n;
    }

    test_kit::ScriptedServer web_;
    platform::Endpoints endpoints_ = platform::default_endpoints();
};

TEST_F(GithubBranches, KeepsTheBranchesWhosePackAnswers) {
    // The entries 7, {"name":3} and {"nom":"y"} have no text under "name" and are skipped without
    // a probe. Four usable names remain.
    web_.answer("/gh-api/repos/alice/pack/branches",
                Answer::json(R"([{"name":"feature"},{"name":"feature/x"},7,{"name":3},{"nom":"y"},)"
                             R"({"name":"main"},{"name":"old"}])"));
    for (const char* path : {"/gh-raw/alice/pack/feature/pack/pack.toml",
                             "/gh-raw/alice/pack/feature/x/pack/pack.toml",
                             "/gh-raw/alice/pack/main/pack/pack.toml"}) {
        web_.answer(path, Answer::json("[versions]"));
    }
    // The tail "feature/x/pack" gives the folder "pack/" because "feature/x" wins over "feature".
    // That folder is then looked up on each branch, not just the named one.
    auto got = list_github_pack_branches(
        endpoints_, web_.base() + "/gh-web/alice/pack.git/tree/feature/x/pack");
    ASSERT_TRUE(got) << got.error().message();
    EXPECT_EQ(*got, (std::vector<PackBranch>{
                        {"feature", raw("alice/pack/feature/pack/pack.toml")},
                        {"feature/x", raw("alice/pack/feature/x/pack/pack.toml")},
                        {"main", raw("alice/pack/main/pack/pack.toml")},
                    }));

    const auto asked = web_.requests_to("/gh-api/repos/alice/pack/branches");
    ASSERT_EQ(asked.size(), 1u);
    // The page size is asked for explicitly, and a single request is made, with no further pages.
    EXPECT_EQ(asked[0].query, (test_kit::Pairs{{"per_page", "100"}}));
    EXPECT_EQ(asked[0].header("Accept"), "application/vnd.github+json");
    EXPECT_EQ(asked[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(probes(), 4);  // "old" is probed and left out
    // The last name in the answer is the last request: branches are probed in the order listed,
    // after the API call.
    EXPECT_EQ(web_.requests().back().path, "/gh-raw/alice/pack/old/pack/pack.toml");

    // The address of a found pack lists the same branches again.
    auto again = list_github_pack_branches(endpoints_, (*got)[2].pack_url);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *got);
}

TEST_F(GithubBranches, OnlyTheFirstHundredAreProbed) {
    std::string answer = "[";
    // Names run from b0 to b149, more than the page size asked for, so the limit has to hold even
    // when the server sends more.
    for (int i = 0; i < 150; ++i)
        answer += (i ? "," : "") + std::string(R"({"name":"b)") + std::to_string(i) + "\"}";
    web_.answer("/gh-api/repos/alice/pack/branches", Answer::json(answer + "]"));
    web_.answer("/gh-raw/alice/pack/b99/pack.toml", Answer::json("x"));
    // b100 would answer if asked, so its absence comes from the limit and not from a 404. b99 is
    // the hundredth name and the last one probed.
    web_.answer("/gh-raw/alice/pack/b100/pack.toml", Answer::json("x"));
    auto got = list_github_pack_branches(endpoints_, "  " + web_.base() + "/gh-web/alice/pack ");
    ASSERT_TRUE(got) << got.error().message();
    // The body "x" is no pack file, yet the branch counts: the answer decides, not its content.
    EXPECT_EQ(*got, (std::vector<PackBranch>{{"b99", raw("alice/pack/b99/pack.toml")}}));
    EXPECT_EQ(probes(), 100);
    EXPECT_EQ(web_.count("/gh-raw/alice/pack/b100/pack.toml"), 0);
}

TEST_F(GithubBranches, AnswersThatListNoBranches) {
    // Valid JSON that is not a list of branches is an empty result, unlike text that is not JSON,
    // which fails in the next test.
    for (const std::string body : {R"({"name":"main"})", "[]", R"("main")"}) {
        SCOPED_TRACE(body);
        web_.answer("/gh-api/repos/alice/pack/branches", Answer::json(body));
        auto got = list_github_pack_branches(endpoints_, web_.base() + "/gh-web/alice/pack");
        ASSERT_TRUE(got) << got.error().message();
        EXPECT_TRUE(got->empty());
    }
    EXPECT_EQ(probes(), 0);
}

TEST_F(GithubBranches, FailuresOfTheBranchesRequest) {
    // The error quotes the full address with its query, so a changed page size changes this text
    // too.
    const std::string url = web_.base() + "/gh-api/repos/alice/pack/branches?per_page=100";
    const std::string repo = web_.base() + "/gh-web/alice/pack";

    auto missing = list_github_pack_branches(endpoints_, repo);  // unscripted: 404
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "modpack error: network error: GitHub branches " + url + " -> 404 Not Found");

    web_.answer("/gh-api/repos/alice/pack/branches", Answer::json("not json"));
    auto garbled = list_github_pack_branches(endpoints_, repo);
    ASSERT_FALSE(garbled);
    // Only the start is compared, since the rest is the parser's own wording.
    EXPECT_TRUE(garbled.error().message().starts_with("modpack error: network error: "))
        << garbled.error().message();

    // A copy of the endpoints with just the API moved to port 1, so the connection fails while the
    // repository address still parses.
    platform::Endpoints down = endpoints_;
    down.github_api = "http://127.0.0.1:1";
    auto unreachable = list_github_pack_branches(down, repo);
    ASSERT_FALSE(unreachable);
    EXPECT_TRUE(unreachable.error().message().starts_with("modpack error: network error: "));
    // None of the three failures goes on to probe a branch.
    EXPECT_EQ(probes(), 0);
}

}  // namespace
}  // namespace vexora
