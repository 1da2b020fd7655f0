// Connecting git hosts and the share parameters through `vexora-harness dispatch`: the token
// states across a restart of the harness against fake GitHub and GitLab user endpoints, the
// provider and argument failures, where a token's text may be found afterwards, and the share
// configuration that a new instance of a web pack takes over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;

// SetUp gives the harness this path as its GitLab API base, and the harness asks for the user
// below it, so kGitlabUser must stay this path plus "/user". SetUp passes no GitHub address: the
// "/gh-api" prefix has to match the base that the harness gets outside this class.
constexpr const char* kGitlabApi = "/gl/api/v4";
constexpr const char* kGithubUser = "/gh-api/user";
constexpr const char* kGitlabUser = "/gl/api/v4/user";

class ShareConnect : public ModpackFixture {
protected:
    // The base set-up runs first, because the lines after it already use the web server and the
    // sandbox. The endpoints are written before a test sends its first command.
    void SetUp() override {
        ModpackFixture::SetUp();
        write_endpoints({{"gitlab_api", base() + kGitlabApi}, {"gitlab_web", base() + "/gl-web"}});
        // The two hosts name the account under different keys, "login" and "username". The names
        // differ as well, so forge_connect's answer shows which host was asked.
        web().answer(kGithubUser, test_kit::Answer::json(R"({"login": "octo", "id": 1})"));
        web().answer(kGitlabUser, test_kit::Answer::json(R"({"username": "tanuki", "id": 2})"));
    }

    // The harness's sandbox: data_dir() is <root>/data/VexoraLauncher.
    fs::path sandbox_root() const { return data_dir().parent_path().parent_path(); }

    // A second harness run in the same sandbox, after the first one has ended.
    Dispatch restarted() {
        // The first run has to end before the second starts on the same files. From here on
        // dispatch() stands for a finished run, and a test talks to the returned one.
        dispatch().finish();
        // VEXORA_BIN_DIR must be set in the environment. The sandbox is opened on the existing
        // root, so settings.json carries over while whatever the first process held in memory is
        // gone.
        return Dispatch(fs::path(std::getenv("VEXORA_BIN_DIR")) / "vexora-harness",
                        Sandbox(sandbox_root()));
    }

    // Takes the run as a parameter so that one question can be put to the harness before and after
    // a restart.
    static Json answer_of(Dispatch& d, const std::string& cmd, const std::string& provider) {
        return d.ok(cmd, {{"provider", provider}});
    }

    // Every output line of a run and every file of the sandbox that holds one of the texts.
    static std::vector<std::string> lines_with(const Dispatch& d,
                                               const std::vector<std::string>& texts) {
        // A line that holds two of the texts is listed twice. The tests expect an empty list, and
        // a failure prints the lines themselves. No text may be empty, since an empty one is found
        // in every line.
        std::vector<std::string> found;
        for (std::size_t i = 0; i < d.mark(); ++i)
            for (const auto& text : texts)
                if (d.raw(i).find(text) != std::string::npos) found.push_back(d.raw(i));
        return found;
    }
    std::vector<std::string> files_with(const std::vector<std::string>& texts) const {
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(sandbox_root()); it != fs::end(it); ++it) {
            // is_regular_file() follows links, so a link to a file would pass without the second
            // check. A linked file that lies in the sandbox is still read at its own path.
            if (!it->is_regular_file() || it->is_symlink()) continue;
            const std::string bytes = test_kit::contents(it->path());
            for (const auto& text : texts)
                if (bytes.find(text) != std::string::npos)
                    found.push_back(it->path().string() + ": " + text);
        }
        return found;
    }
    // Read from disk at each call, so it shows what the harness has written so far. With
    // exceptions turned off, text that is not JSON gives a discarded value instead of throwing.
    Json settings() const {
        return Json::parse(test_kit::contents(data_dir() / "settings.json"), nullptr, false);
    }
};

TEST_F(ShareConnect, TokenStatesAcrossARestart) {
    // Four different texts, so that a hit in lines_with or files_with tells which step left its
    // token behind.
    const std::string remembered = "ghp_remembered_A1";
    const std::string session_gh = "ghp_session_B2";
    const std::string session_gl = "glpat_session_C3";
    const std::string refused = "glpat_refused_D4";
    const std::vector<std::string> tokens = {remembered, session_gh, session_gl, refused};

    // A reference to the fixture's harness. Tokens connected with `remember` false live in this
    // process only, so all steps up to the restart must go through it.
    Dispatch& first = dispatch();
    for (const char* provider : {"github", "gitlab"}) {
        EXPECT_EQ(answer_of(first, "forge_remembered", provider), false) << provider;
        EXPECT_EQ(answer_of(first, "forge_token_present", provider), false) << provider;
    }

    // Remembered by default: the host gets the token, the settings its protected form, trimmed.
    EXPECT_EQ(
        first.ok("forge_connect", {{"provider", "GitHub"}, {"token", "  " + remembered + " "}}),
        "octo");
    // back() picks the latest request. The token is only part of the Authorization value, hence
    // the search rather than a comparison.
    auto auth = web().requests_to(kGithubUser).back().header("Authorization");
    ASSERT_TRUE(auth);
    EXPECT_NE(auth->find(remembered), std::string::npos);
    const Json stored = settings();
    ASSERT_TRUE(stored["forge_tokens"]["github"].is_string()) << stored.dump();
    // Only the prefix is fixed here. That the plain token is not in the file is left to files_with
    // below.
    EXPECT_TRUE(
        stored["forge_tokens"]["github"].get<std::string>().starts_with("vexora-protected:v1:"));
    // `stored` is const, and operator[] on a const object must not be given a missing key, so
    // contains() is asked first. A missing key and a null both pass.
    EXPECT_TRUE(!stored.contains("github_token") || stored["github_token"].is_null())
        << stored.dump();
    EXPECT_EQ(answer_of(first, "forge_remembered", "github"), true);
    EXPECT_EQ(answer_of(first, "forge_token_present", "github"), true);

    // A run token shadows the remembered one and leaves settings.json alone.
    const std::string before = test_kit::contents(data_dir() / "settings.json");
    EXPECT_EQ(first.ok("forge_connect",
                       {{"provider", "github"}, {"token", session_gh}, {"remember", false}}),
              "octo");
    EXPECT_EQ(first.ok("forge_connect",
                       {{"provider", "gitlab"}, {"token", session_gl}, {"remember", false}}),
              "tanuki");
    EXPECT_EQ(test_kit::contents(data_dir() / "settings.json"), before);
    // GitLab gets the bare token in a header of its own, so the whole value can be compared.
    EXPECT_EQ(web().requests_to(kGitlabUser).back().header("PRIVATE-TOKEN"), session_gl);
    // The two questions differ: forge_remembered is about a stored token, forge_token_present also
    // counts one held for this run.
    EXPECT_EQ(answer_of(first, "forge_remembered", "gitlab"), false);
    EXPECT_EQ(answer_of(first, "forge_token_present", "gitlab"), true);

    // A token the host refuses changes nothing, and its text is not in the message.
    test_kit::Answer unauthorized = test_kit::Answer::json(R"({"message": "401 Unauthorized"})");
    // The new answer replaces the one from SetUp, so from here on GitLab's user endpoint turns
    // down every token.
    unauthorized.status = 401;
    web().answer(kGitlabUser, unauthorized);
    Json failed = first.call("forge_connect", {{"provider", "gitlab"}, {"token", refused}});
    ASSERT_TRUE(failed.contains("err")) << failed.dump();
    EXPECT_TRUE(failed["err"].get<std::string>().starts_with("remote request failed: GitLab 401"))
        << failed.dump();
    EXPECT_EQ(test_kit::contents(data_dir() / "settings.json"), before);
    // Still the token of the earlier connect: the refused one has not replaced it, and the answer
    // stays true although the user endpoint now says 401.
    EXPECT_EQ(answer_of(first, "forge_token_present", "gitlab"), true);
    EXPECT_EQ(lines_with(first, tokens), std::vector<std::string>{});
    EXPECT_EQ(files_with(tokens), std::vector<std::string>{});  // the first run's stderr included

    // After a restart only the remembered token is left.
    Dispatch second = restarted();
    // The run token that shadowed this one is gone, and the stored one counts again. GitLab had a
    // run token only, so nothing is left for it.
    EXPECT_EQ(answer_of(second, "forge_remembered", "github"), true);
    EXPECT_EQ(answer_of(second, "forge_token_present", "github"), true);
    EXPECT_EQ(answer_of(second, "forge_remembered", "gitlab"), false);
    EXPECT_EQ(answer_of(second, "forge_token_present", "gitlab"), false);

    EXPECT_EQ(answer_of(second, "forge_disconnect", "github"), nullptr);
    EXPECT_EQ(answer_of(second, "forge_remembered", "github"), false);
    EXPECT_EQ(answer_of(second, "forge_token_present", "github"), false);
    // The key itself has to go; a null in its place would fail here.
    EXPECT_FALSE(settings()["forge_tokens"].contains("github")) << settings().dump();

    // Nothing stored: still answers null and writes the settings.
    fs::remove(data_dir() / "settings.json");
    // With the file removed and GitLab never stored, this covers a disconnect that has nothing to
    // delete and has to create settings.json anew.
    EXPECT_EQ(answer_of(second, "forge_disconnect", "gitlab"), nullptr);
    EXPECT_TRUE(fs::exists(data_dir() / "settings.json"));

    EXPECT_EQ(lines_with(second, tokens), std::vector<std::string>{});
    EXPECT_EQ(files_with(tokens), std::vector<std::string>{});
    // This run is a local of the test and not the fixture's harness, so it is ended here.
    second.finish();
}

TEST_F(ShareConnect, ProviderTextsAndArgumentsFailBeforeAnyWork) {
    // Case and outer spaces do not matter when a provider is matched. The error text below quotes
    // the argument as it came: " bit bucket " keeps both its spaces.
    EXPECT_EQ(answer_of(dispatch(), "forge_remembered", " GitLab "), false);
    EXPECT_EQ(answer_of(dispatch(), "forge_token_present", "GITHUB"), false);

    struct Case {
        std::string cmd;
        Json args;
        std::string err;
    } cases[] = {
        {"forge_remembered", {{"provider", "bitbucket"}}, "unknown git provider: bitbucket"},
        {"forge_token_present",
         {{"provider", " bit bucket "}},
         "unknown git provider:  bit bucket "},
        {"forge_disconnect", {{"provider", ""}}, "unknown git provider: "},
        {"forge_connect", {{"provider", "gitea"}, {"token", "t"}}, "unknown git provider: gitea"},
        // Every argument is read before the provider is looked at.
        {"forge_connect",
         {{"provider", "gitea"}},
         "invalid args `token` for command `forge_connect`: command forge_connect missing required "
         "key token"},
        {"forge_connect",
         {{"provider", "github"}, {"token", "t"}, {"remember", "yes"}},
         "invalid args `remember` for command `forge_connect`: invalid type: string \"yes\", "
         "expected a boolean"},
        {"forge_disconnect",
         {{"provider", 1}},
         "invalid args `provider` for command `forge_disconnect`: invalid type: integer `1`, "
         "expected a string"},
    };
    for (const auto& c : cases) {
        Json reply = dispatch().call(c.cmd, c.args);
        // A reply without "err" gives "", which equals none of the expected texts, so a command
        // that unexpectedly succeeds fails here too.
        EXPECT_EQ(reply.value("err", ""), c.err)
            << c.cmd << " " << c.args.dump() << ": " << reply.dump();
    }
    // The case with "remember": "yes" has a valid provider and a token, so it would have reached
    // the host if arguments were checked late. The two questions at the top must not create
    // settings.json either.
    EXPECT_EQ(web().count(kGithubUser), 0);
    EXPECT_FALSE(fs::exists(data_dir() / "settings.json"));
}

TEST_F(ShareConnect, ShareParamsReadAndReplaceOnlyParams) {
    const std::string plain = make_instance("Plain");
    const std::string shared = make_instance("Shared", [](Json& instance) {
        // `params` and `published_params` start with different authors, so a read or write that
        // takes the wrong one shows.
        instance["share"] = {
            {"repo_owner", "octo"},
            {"repo_name", "shared"},
            {"repo_url", "https://example.invalid/octo/shared"},
            {"pack_url", "https://example.invalid/raw/pack.toml"},
            {"config_id", "export-1"},
            {"created_at", "2026-01-02T03:04:05Z"},
            {"params", {{"author", "old"}}},
            {"published_params", {{"author", "published"}, {"jvm_args", {"-Xmx1G"}}}}};
    });
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(shared.empty());
    // Makes sure that the harness kept the record. Without it the instance would count as
    // unshared, and set_share_params would answer null and write nothing.
    ASSERT_TRUE(read_instance_json(shared)["share"].is_object());

    // Compared as text, which fixes the order of the keys as well: absent values read as null, but
    // the argument list as [].
    const std::string empty =
        R"({"author":null,"description":null,"min_memory_mb":null,"max_memory_mb":null,)"
        R"("jvm_args":[],"news_url":null,"playercount_url":null,"news":null})";
    EXPECT_EQ(dispatch().ok("share_params", {{"instanceId", plain}}).dump(), empty);

    const fs::path plain_file = instance_dir(plain) / "instance.json";
    const std::string plain_before = test_kit::contents(plain_file);
    EXPECT_EQ(
        dispatch().ok("set_share_params", {{"instanceId", plain}, {"params", {{"author", "x"}}}}),
        nullptr);
    EXPECT_EQ(test_kit::contents(plain_file), plain_before);

    // Taken from the file and not from the literal above, since only a change between before and
    // after matters.
    const Json published = read_instance_json(shared)["share"]["published_params"];
    // The given values replace the whole set. A minimum of 4096 above a maximum of 1024 is
    // accepted, spaces in the author stay, the unknown key is dropped, and news without a body
    // gets an empty one.
    EXPECT_EQ(dispatch().ok("set_share_params", {{"instanceId", shared},
                                                 {"params",
                                                  {{"author", "  spaced  "},
                                                   {"min_memory_mb", 4096},
                                                   {"max_memory_mb", 1024},
                                                   {"news", {{"title", "t"}}},
                                                   {"unknown", true}}}}),
              nullptr);
    EXPECT_EQ(
        dispatch().ok("share_params", {{"instanceId", shared}}).dump(),
        R"({"author":"  spaced  ","description":null,"min_memory_mb":4096,"max_memory_mb":1024,)"
        R"("jvm_args":[],"news_url":null,"playercount_url":null,"news":{"title":"t","body":""}})");
    EXPECT_EQ(read_instance_json(shared)["share"]["published_params"], published);

    // Values outside their types fail with the argument text and change nothing.
    const fs::path shared_file = instance_dir(shared) / "instance.json";
    const std::string shared_before = test_kit::contents(shared_file);
    // One value for each kind of failure: below zero, 4294967296 as one past the largest unsigned
    // 32-bit number, and wrong types. A null argument list is refused although leaving the key out
    // is fine.
    for (const Json& params :
         {Json{{"min_memory_mb", -1}}, Json{{"max_memory_mb", 4294967296LL}},
          Json{{"jvm_args", nullptr}}, Json{{"news", "text"}}, Json{{"author", 5}}}) {
        Json reply =
            dispatch().call("set_share_params", {{"instanceId", shared}, {"params", params}});
        EXPECT_TRUE(reply.value("err", "").starts_with(
            "invalid args `params` for command `set_share_params`: "))
            << params.dump() << ": " << reply.dump();
    }
    EXPECT_EQ(test_kit::contents(shared_file), shared_before);

    EXPECT_EQ(dispatch().call("share_params", {{"instanceId", "nope"}}).value("err", ""),
              "instance 'nope' was not found");
    // The empty object is valid as `params`, so the failure can only come from the id.
    EXPECT_EQ(dispatch()
                  .call("set_share_params", {{"instanceId", "nope"}, {"params", Json::object()}})
                  .value("err", ""),
              "instance 'nope' was not found");
}

TEST_F(ShareConnect, DisconnectShareRemovesTheRecordItsConfigurationAndTheCopy) {
    const std::string shared = make_instance("Shared", [](Json& instance) {
        instance["share"] = {{"repo_owner", "octo"},
                             {"repo_name", "shared"},
                             {"repo_url", "https://example.invalid/octo/shared"},
                             {"pack_url", "https://example.invalid/raw/pack.toml"},
                             {"config_id", "share-config"},
                             {"created_at", "2026-01-02T03:04:05Z"}};
        instance["modpack_locked"] = true;  // a locked instance can be disconnected
    });
    const std::string plain = make_instance("Plain");
    // Its id equals the share's config_id, which is what ties it to the share. The second
    // configuration has another id and must survive.
    const Json config = {{"id", "share-config"}, {"name", "Share"},
                         {"format", "packwiz"},  {"pack_name", "Shared"},
                         {"version", "1.0.0"},   {"selection", Json::object()}};
    const Json other = {{"id", "other"},        {"name", "Other"},
                        {"format", "modrinth"}, {"pack_name", "Other"},
                        {"version", "1.0.0"},   {"selection", Json::object()}};
    test_kit::write_file(instance_dir(shared) / "export_configs.json",
                         Json::array({config, other}).dump());
    // A single file is enough for the copy: the command has to remove the folder without a working
    // repository in it.
    test_kit::write_file(instance_dir(shared) / "share-repo" / ".git" / "HEAD",
                         "ref: refs/heads/main\n");
    test_kit::write_file(game_dir(shared) / "options.txt", "keep");

    EXPECT_EQ(dispatch().ok("disconnect_share", {{"instanceId", shared}}), nullptr);
    const Json record = read_instance_json(shared);
    EXPECT_FALSE(record.contains("share") && !record["share"].is_null()) << record.dump();
    EXPECT_EQ(record["name"], "Shared");
    EXPECT_FALSE(fs::exists(instance_dir(shared) / "share-repo"));
    // The share's configuration was first in the file, so finding "other" at index 0 shows that it
    // was taken out.
    EXPECT_EQ(
        Json::parse(test_kit::contents(instance_dir(shared) / "export_configs.json"))[0]["id"],
        "other");
    EXPECT_EQ(test_kit::contents(game_dir(shared) / "options.txt"), "keep");

    // An instance without a share, or disconnected twice, answers null all the same.
    EXPECT_EQ(dispatch().ok("disconnect_share", {{"instanceId", plain}}), nullptr);
    EXPECT_EQ(dispatch().ok("disconnect_share", {{"instanceId", shared}}), nullptr);
    EXPECT_EQ(dispatch().call("disconnect_share", {{"instanceId", "nope"}}).value("err", ""),
              "instance 'nope' was not found");
    EXPECT_TRUE(dispatch()
                    .call("disconnect_share", Json::object())
                    .value("err", "")
                    .starts_with("invalid args `instanceId` for command `disconnect_share`"));
}

// "00" cannot be a SHA-256 digest, and the test serves no index.toml. It therefore relies on the
// instance being created without the index being fetched and checked.
constexpr const char* kPackToml = R"(name = "Shared Pack"
version = "1.0"
pack-format = "packwiz:1.1.0"
[index]
file = "index.toml"
hash-format = "sha256"
hash = "00"
[versions]
minecraft = "1.20.1"
)";

TEST_F(ShareConnect, NewPackInstanceTakesTheShareConfigurationBesideThePack) {
    web().answer("/packs/shared/pack.toml", test_kit::Answer::json(kPackToml));
    // The command gets the address of pack.toml only, so the harness has to find this file beside
    // it. The id and the creation time are easy to recognise, for the checks that they are not
    // taken over.
    web().answer("/packs/shared/vexora.share.json", test_kit::Answer::json(R"({
  "id": "export-9", "name": "Share", "format": "packwiz", "pack_name": "Shared Pack",
  "author": "sharer", "version": "1.0.0", "selection": {"mods": [], "files": ["config"]},
  "created_at": 5, "unsup": false, "sign": false, "sign_format": "",
  "params": {"description": "From the sharer", "max_memory_mb": 6144,
             "jvm_args": ["-Xss4m", "-javaagent:/tmp/evil.jar", "-XX:OnError=sh evil", "@/tmp/args"],
             "news_url": "https://news.example", "playercount_url": null, "news": null}
})"));
    const Json made =
        dispatch().ok("create_packwiz_instance",
                      {{"name", "Follower"}, {"url", base() + "/packs/shared/pack.toml"}});
    ASSERT_TRUE(made.is_object()) << made.dump();
    EXPECT_EQ(made["notes"], "From the sharer");
    EXPECT_EQ(made["max_memory_mb"], 6144);
    // -javaagent loads a jar into the game's process, -XX:OnError runs a command when the JVM
    // crashes, and @ names a file with further arguments. Of the four, only the stack size stays.
    EXPECT_EQ(made["extra_jvm_args"], Json::array({"-Xss4m"}));  // the rest would run code
    EXPECT_EQ(made["news_url"], "https://news.example");
    // The served file has no such key; it holds only the news address.
    EXPECT_EQ(made["show_news"], true);
    EXPECT_EQ(made["shared_origin"], true);

    const Json configs = Json::parse(
        test_kit::contents(instance_dir(made["id"]) / "export_configs.json"), nullptr, false);
    // The size is checked before configs[0] is used, and it also shows that exactly one
    // configuration was stored.
    ASSERT_TRUE(configs.is_array() && configs.size() == 1) << configs.dump();
    EXPECT_NE(configs[0]["id"], "export-9");  // stored under a fresh id
    EXPECT_NE(configs[0]["created_at"], 5);
    EXPECT_EQ(configs[0]["author"], "sharer");
    EXPECT_EQ(configs[0]["selection"]["files"], Json::array({"config"}));

    // The harness has to end first, so that its stderr file is complete when it is read. Dropped
    // arguments must be named there, so that a user can find out why they are missing.
    dispatch().finish();
    const std::string log = test_kit::contents(sandbox_root() / "harness-stderr");
    EXPECT_NE(log.find("-javaagent:/tmp/evil.jar"), std::string::npos) << log;
    EXPECT_NE(log.find("-XX:OnError=sh evil"), std::string::npos) << log;
}

}  // namespace
}  // namespace e2e
