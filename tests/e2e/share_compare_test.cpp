// Comparing a shared instance with its repository through `vexora-harness dispatch`, against a
// real repository on the fake git host: the differences a publish would make, whether anything
// changed since the last publish (by fingerprint and by file times), and the repository's facts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/fake_git_host.hpp"
#include "modpack_kit.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/git_hosts/share_content.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/share_publish/share_pack_files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;

constexpr const char* kToken = "ghp_compare_5ecret_T0ken";
constexpr const char* kConfigId = "share-cfg";
// 2099-01-01T00:00:00Z: later than every file the test writes without setting its time.
constexpr std::int64_t kPublishedSeconds = 4070908800;
constexpr const char* kPublished = "2099-01-01T00:00:00.123456789Z";

Json entry(const std::string& path, const std::string& status) {
    return {{"path", path}, {"status", status}};
}

// Sets a file's (or, with `link`, a symbolic link's own) modification time.
void set_mtime(const fs::path& file, std::int64_t seconds, long nanos, bool link = false) {
    const timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, link ? AT_SYMLINK_NOFOLLOW : 0), 0) << file;
}

class ShareCompare : public ModpackFixture {
protected:
    void SetUp() override {
        ModpackFixture::SetUp();
        host_.emplace(scratch() / "host", kToken);
        ASSERT_TRUE(host_->start());
        host_->create_repo("github", "octo", "pack");
        write_endpoints(host_->endpoints());
    }
    void TearDown() override {
        ModpackFixture::TearDown();
        host_.reset();
    }

    void connect(const std::string& provider = "github") {
        dispatch().ok("forge_connect",
                      {{"provider", provider}, {"token", kToken}, {"remember", false}});
    }

    // An instance shared to octo/pack on the fake GitHub; `share` keys replace the defaults.
    std::string shared_instance(const std::string& name, const Json& share = Json::object()) {
        return make_instance(name, [&](Json& i) {
            Json record = {{"repo_owner", "octo"},
                           {"repo_name", "pack"},
                           {"repo_url", host_->github_base() + "/octo/pack"},
                           {"branch", "main"},
                           {"pack_url", host_->base() + "/github-raw/octo/pack/main/pack.toml"},
                           {"config_id", kConfigId},
                           {"created_at", "2026-01-02T03:04:05Z"},
                           {"provider", "github"}};
            for (const auto& [key, value] : share.items()) record[key] = value;
            i["share"] = record;
        });
    }
    void edit_share(const std::string& id, const Json& keys) {
        Json instance = read_instance_json(id);
        for (const auto& [key, value] : keys.items()) instance["share"][key] = value;
        dispatch().ok("update_instance", {{"instance", instance}});
    }
    // The share's export configuration: the files of `config` as extra files, version 1.0.0.
    void save_share_config(const std::string& id) {
        const Json config = {{"id", kConfigId},
                             {"name", "Pack (shared)"},
                             {"format", "packwiz"},
                             {"pack_name", "Pack"},
                             {"author", "ann"},
                             {"version", "1.0.0"},
                             {"selection", {{"files", {"config"}}}},
                             {"unsup", false},
                             {"sign", false},
                             {"sign_format", ""}};
        dispatch().ok("save_export_config", {{"instanceId", id}, {"config", config}});
    }

    // The pack files a publish of the instance would write now, built in this process.
    std::vector<vexora::ShareFile> pack_files(const std::string& id) {
        vexora::CoreContext core;
        core.data_dir = data_dir();
        auto instance = vexora::load_instance(core.data_dir, id);
        EXPECT_TRUE(instance) << instance.error().message();
        if (!instance) return {};
        for (const auto& config : vexora::load_export_configs(core.data_dir, id)) {
            if (config.id != kConfigId) continue;
            auto built = vexora::build_share_pack_files(
                core, platform::load_endpoints(core.data_dir), id, *instance, config);
            EXPECT_TRUE(built) << built.error().message();
            if (built) return built->files;
        }
        ADD_FAILURE() << "no share config";
        return {};
    }
    // Commits every pack file but the share files, as a publish would leave the branch.
    void commit_pack(const std::vector<vexora::ShareFile>& files) {
        for (const auto& file : files)
            if (!vexora::is_share_meta_file(file.path))
                host_->commit_file("github", "octo", "pack", "main", file.path, file.bytes);
    }

    std::string error_of(const std::string& command, const std::string& id) {
        Json answer = dispatch().call(command, {{"instanceId", id}});
        if (!answer.contains("err")) return "<answered " + answer.dump() + ">";
        return answer["err"].get<std::string>();
    }

    std::optional<FakeGitHost> host_;
};

TEST_F(ShareCompare, DiffListsWhatAPublishWouldChange) {
    const std::string id = shared_instance("Pack");
    test_kit::write_file(game_dir(id) / "config" / "a.cfg", "a = 1\n");
    test_kit::write_file(game_dir(id) / "config" / "sub" / "b.cfg", "b = 2\n");
    save_share_config(id);
    connect();

    // Against the initial commit (a README.md only) every pack file is new.
    const auto files = pack_files(id);
    Json added = Json::array();
    std::vector<std::string> paths;
    for (const auto& file : files)
        if (!vexora::is_share_meta_file(file.path)) paths.push_back(file.path);
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) added.push_back(entry(path, "added"));
    for (const char* expected : {"config/a.cfg", "config/sub/b.cfg", "index.toml", "pack.toml"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), expected), paths.end()) << expected;
    EXPECT_EQ(dispatch().ok("share_diff", {{"instanceId", id}}), added);

    // A branch holding what a publish would write, share files whatever their contents aside.
    commit_pack(files);
    for (const char* meta :
         {"README.md", "SHARE-LINK.txt", "vexora.share.json", "Pack.packwiz", "old/x.packwiz"})
        host_->commit_file("github", "octo", "pack", "main", meta, "edited on the host\n");
    EXPECT_EQ(dispatch().ok("share_diff", {{"instanceId", id}}), Json::array());

    // Files added on the host, local changes and new parameters, sorted by path bytes.
    for (const char* other : {"LICENSE", "notes/todo.txt", "docs/README.md", "readme.md"})
        host_->commit_file("github", "octo", "pack", "main", other, "x\n");
    test_kit::write_file(game_dir(id) / "config" / "a.cfg", "a = 3\n");
    fs::remove(game_dir(id) / "config" / "sub" / "b.cfg");
    test_kit::write_file(game_dir(id) / "config" / "c.cfg", "c\n");
    dispatch().ok("set_share_params", {{"instanceId", id}, {"params", {{"description", "new"}}}});
    EXPECT_EQ(dispatch().ok("share_diff", {{"instanceId", id}}),
              Json::array({entry("LICENSE", "removed"), entry("__pack_settings__", "modified"),
                           entry("config/a.cfg", "modified"), entry("config/c.cfg", "added"),
                           entry("config/sub/b.cfg", "removed"), entry("docs/README.md", "removed"),
                           entry("index.toml", "modified"), entry("notes/todo.txt", "removed"),
                           entry("pack.toml", "modified"), entry("readme.md", "removed")}));
    // The working copy is at the branch tip, untouched by the comparison.
    const fs::path copy = instance_dir(id) / "share-repo";
    EXPECT_EQ(host_->git(copy, {"rev-parse", "HEAD"}),
              host_->git(host_->repo_path("github", "octo", "pack"), {"rev-parse", "main"}));
    EXPECT_EQ(host_->git(copy, {"status", "--porcelain"}), "");
}

TEST_F(ShareCompare, DiffFailuresComeInTheirOrder) {
    const std::string plain = make_instance("Plain");
    const std::string github = shared_instance("Hub");
    const std::string gitlab = shared_instance("Lab", {{"provider", "gitlab"}});
    save_share_config(gitlab);

    // Without any token, the missing share is still named first.
    EXPECT_EQ(error_of("share_diff", plain), "modpack error: this instance is not shared");
    EXPECT_EQ(error_of("share_diff", github),
              "authentication failed: connect a GitHub account first");
    EXPECT_EQ(error_of("share_diff", gitlab),
              "authentication failed: connect a GitLab account first");
    EXPECT_FALSE(fs::exists(instance_dir(gitlab) / "share-repo"));

    connect();
    EXPECT_EQ(error_of("share_diff", github), "modpack error: share config not found");
    EXPECT_EQ(error_of("share_diff", "nope"), "instance 'nope' was not found");
    EXPECT_EQ(dispatch().call("share_diff", {{"instanceId", 7}})["err"],
              "invalid args `instanceId` for command `share_diff`: invalid type: integer `7`, "
              "expected a string");
    // None of them reached git.
    for (const auto& request : host_->requests())
        EXPECT_EQ(request.find(".git/"), std::string::npos) << request;
}

TEST_F(ShareCompare, PendingChangesByFingerprint) {
    EXPECT_EQ(dispatch().ok("share_pending_changes", {{"instanceId", make_instance("Plain")}}),
              false);
    EXPECT_EQ(
        dispatch().ok("share_pending_changes", {{"instanceId", shared_instance("Unpublished")}}),
        true);

    const std::string id = shared_instance("Pack", {{"last_published", "2020-01-01T00:00:00Z"}});
    test_kit::write_file(game_dir(id) / "config" / "a.cfg", "a = 1\n");
    save_share_config(id);
    const std::string signature =
        vexora::share_content_fingerprint(pack_files(id), vexora::SharePackParams{});
    edit_share(id, {{"published_signature", signature}});
    EXPECT_EQ(dispatch().ok("share_pending_changes", {{"instanceId", id}}), false);

    // Rewritten with the same bytes: the contents decide, not the time.
    test_kit::write_file(game_dir(id) / "config" / "a.cfg", "a = 1\n");
    EXPECT_EQ(dispatch().ok("share_pending_changes", {{"instanceId", id}}), false);
    test_kit::write_file(game_dir(id) / "config" / "a.cfg", "a = 2\n");
    EXPECT_EQ(dispatch().ok("share_pending_changes", {{"instanceId", id}}), true);
    test_kit::write_file(game_dir(id) / "config" / "a.cfg", "a = 1\n");
    dispatch().ok("set_share_params", {{"instanceId", id}, {"params", {{"description", "new"}}}});
    EXPECT_EQ(dispatch().ok("share_pending_changes", {{"instanceId", id}}), true);

    // Without its configuration the signature cannot be rebuilt: the times decide.
    const std::string orphan = shared_instance(
        "Orphan", {{"last_published", kPublished}, {"published_signature", std::string(64, '0')}});
    test_kit::write_file(game_dir(orphan) / "config" / "a.cfg", "a = 1\n");
    EXPECT_EQ(dispatch().ok("share_pending_changes", {{"instanceId", orphan}}), false);
    EXPECT_EQ(error_of("share_pending_changes", "nope"), "instance 'nope' was not found");
}

TEST_F(ShareCompare, PendingChangesByFileTimes) {
    const std::string id = shared_instance("Times", {{"last_published", kPublished}});
    const fs::path game = game_dir(id);
    auto pending = [&] { return dispatch().ok("share_pending_changes", {{"instanceId", id}}); };
    EXPECT_EQ(pending(), false);  // no watched folder holds a file

    // Worlds and resource packs are not pack content.
    for (const char* other : {"saves/w/level.dat", "resourcepacks/r.zip", "options.txt"}) {
        test_kit::write_file(game / other, "x");
        set_mtime(game / other, kPublishedSeconds + 3600, 0);
    }
    EXPECT_EQ(pending(), false);

    // The publish was at .123456789: the same 100-ns tick does not count, the next one does.
    const fs::path cfg = game / "config" / "deep" / "a.cfg";
    test_kit::write_file(cfg, "a");
    set_mtime(cfg, kPublishedSeconds, 123456799);
    EXPECT_EQ(pending(), false);
    set_mtime(cfg, kPublishedSeconds, 123456800);
    EXPECT_EQ(pending(), true);
    set_mtime(cfg, kPublishedSeconds - 1, 0);
    EXPECT_EQ(pending(), false);

    // A link to a folder counts by its own time; what lies behind it is not looked at.
    test_kit::write_file(game / "elsewhere" / "new.cfg", "n");
    set_mtime(game / "elsewhere" / "new.cfg", kPublishedSeconds + 3600, 0);
    fs::create_directory_symlink("../elsewhere", game / "config" / "linked");
    set_mtime(game / "config" / "linked", kPublishedSeconds - 1, 0, true);
    EXPECT_EQ(pending(), false);
    set_mtime(game / "config" / "linked", kPublishedSeconds + 1, 0, true);
    EXPECT_EQ(pending(), true);
    set_mtime(game / "config" / "linked", kPublishedSeconds - 1, 0, true);

    // Parameters other than the published ones are a change without looking at any file.
    for (const char* folder : {"mods", "kubejs", "scripts", "defaultconfigs"}) {
        test_kit::write_file(game / folder / "f", "f");
        set_mtime(game / folder / "f", kPublishedSeconds - 1, 0);
    }
    EXPECT_EQ(pending(), false);
    edit_share(id, {{"params", {{"author", "ann"}}}});
    EXPECT_EQ(pending(), true);
}

TEST_F(ShareCompare, RepoInfo) {
    const std::string id = shared_instance("Pack");
    EXPECT_EQ(error_of("share_repo_info", make_instance("Plain")),
              "modpack error: this instance is not shared");
    EXPECT_EQ(error_of("share_repo_info", id),
              "authentication failed: connect a GitHub account first");
    connect();

    // No working copy yet: the host's facts, no files.
    const fs::path bare = host_->repo_path("github", "octo", "pack");
    const Json before = dispatch().ok("share_repo_info", {{"instanceId", id}});
    ASSERT_TRUE(before.is_object()) << before.dump();
    std::vector<std::string> keys;
    for (const auto& item : before.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"size_kb", "pushed_at", "html_url", "default_branch",
                                              "private", "stargazers", "forks", "file_count"}));
    EXPECT_EQ(before["html_url"], host_->github_base() + "/octo/pack");
    EXPECT_EQ(before["default_branch"], "main");
    EXPECT_EQ(before["pushed_at"], host_->git(bare, {"log", "-1", "--format=%cI", "main"}));
    EXPECT_EQ(before["private"], false);
    EXPECT_TRUE(before["size_kb"].is_number_unsigned());
    EXPECT_EQ(before["file_count"], 0);

    // After a difference check the copy holds the branch tip: every file counts, README.md too.
    host_->commit_file("github", "octo", "pack", "main", "pack.toml", "name = \"Pack\"\n");
    host_->commit_file("github", "octo", "pack", "main", "mods/a.pw.toml", "a\n");
    host_->commit_file("github", "octo", "pack", "main", "mods/b.pw.toml", "b\n");
    test_kit::write_file(game_dir(id) / "config" / "a.cfg", "a = 1\n");
    save_share_config(id);
    dispatch().ok("share_diff", {{"instanceId", id}});
    EXPECT_EQ(dispatch().ok("share_repo_info", {{"instanceId", id}})["file_count"], 4);
    // Nothing is fetched for the count: a later commit on the host does not show.
    host_->commit_file("github", "octo", "pack", "main", "mods/c.pw.toml", "c\n");
    EXPECT_EQ(dispatch().ok("share_repo_info", {{"instanceId", id}})["file_count"], 4);
}

TEST_F(ShareCompare, NothingToCompareRightAfterAPublish) {
    const std::string id = make_instance("Fresh Pack");
    test_kit::write_file(game_dir(id) / "config" / "a.cfg", "a = 1\n");
    connect();
    const Json outcome = dispatch().ok(
        "publish_pack",
        {{"instanceId", id}, {"configId", ""}, {"confirmEmbedded", false}, {"provider", "github"}});
    ASSERT_EQ(outcome["needs_confirm"], false) << outcome.dump();
    ASSERT_TRUE(outcome["share"].is_object()) << outcome.dump();

    EXPECT_EQ(dispatch().ok("share_diff", {{"instanceId", id}}), Json::array());
    EXPECT_EQ(dispatch().ok("share_pending_changes", {{"instanceId", id}}), false);
    // The published commit holds the pack and the share files, all of which count.
    const fs::path copy = instance_dir(id) / "share-repo";
    const std::string listed = host_->git(copy, {"ls-tree", "-r", "--name-only", "HEAD"});
    const auto files = static_cast<std::size_t>(std::count(listed.begin(), listed.end(), '\n') + 1);
    EXPECT_EQ(dispatch().ok("share_repo_info", {{"instanceId", id}})["file_count"], files);
}

}  // namespace
}  // namespace e2e
