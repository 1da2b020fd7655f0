/*
 * Checks where the launcher's files live under a data folder and how that folder is found and
 * created. The path tests compare results against a fixed prefix, including the refusal of ids
 * that are not plain folder names. The fixture tests work on a real temporary folder, since they
 * create directories or change the environment.
 */
#include "vexora-core/core/data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vexora {
namespace {

// No test creates this folder; it serves only as a prefix for the compared paths.
const path kData = "/home/u/.local/share/VexoraLauncher";

TEST(DataDir, InstancePaths) {
    // These functions share one signature, so a single loop can check both the good path and the
    // refusals for each of them. A new per-instance path belongs in this table to get the same
    // refusal checks.
    const std::pair<CoreResult<path> (*)(const path&, std::string_view), const char*> cases[] = {
        {&instance_dir, "instances/my-pack"},
        {&instance_json_path, "instances/my-pack/instance.json"},
        {&game_dir, "instances/my-pack/minecraft"},
        {&saves_dir, "instances/my-pack/minecraft/saves"},
        {&servers_dat_path, "instances/my-pack/minecraft/servers.dat"},
        {&user_content_path, "instances/my-pack/user_content.json"},
        {&packwiz_state_path, "instances/my-pack/packwiz.json"},
        {&datapacks_index_path, "instances/my-pack/datapacks.json"},
        {&instance_stars_path, "instances/my-pack/stars.json"},
        {&schematics_index_path, "instances/my-pack/schematics.json"},
        {&export_configs_path, "instances/my-pack/export_configs.json"},
        {&unsup_signing_path, "instances/my-pack/unsup_signing.json"},
    };
    for (auto [fn, rel] : cases) {
        auto p = fn(kData, "my-pack");
        // ASSERT leaves the test here, before the dereference below could touch a result that
        // holds an error.
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, kData / rel);
        // Ids that would name the parent of the instance folder, a folder elsewhere or a nested
        // one: empty, dots, either separator, and a colon. They are refused with the same message
        // as an unknown instance.
        for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:", "..\\x"}) {
            auto refused = fn(kData, bad);
            ASSERT_FALSE(refused) << bad;
            EXPECT_EQ(refused.error().message(),
                      std::string("instance '") + bad + "' was not found");
        }
        // The explicit length 3 keeps the NUL inside the view; built from the bare literal it
        // would end at "a", which is a plain name.
        EXPECT_FALSE(fn(kData, std::string_view("a\0b", 3)));
    }
}

TEST(DataDir, SharedPaths) {
    EXPECT_EQ(skins_dir(kData), kData / "shared/skins");
    EXPECT_EQ(skins_store_path(kData), kData / "shared/skins/skins.json");
    EXPECT_EQ(global_files_dir(kData), kData / "shared/global-files");
    EXPECT_EQ(global_files_profile_dir(kData, "default"), kData / "shared/global-files/default");
    // A bad profile name gives an empty optional here, not an error with a message as the instance
    // paths do.
    EXPECT_EQ(global_files_profile_dir(kData, ".."), std::nullopt);
    EXPECT_EQ(modpack_cache_dir(kData), kData / "shared/modpack-cache");
    EXPECT_EQ(modrinth_cache_dir(kData), kData / "shared/modrinth-cache");
    EXPECT_EQ(curseforge_cache_dir(kData), kData / "shared/curseforge-cache");
    EXPECT_EQ(jvm_dir(kData), kData / "shared/jvm");
    EXPECT_EQ(msa_accounts_path(kData), kData / "msa_accounts.json");
}

TEST(DataDir, FolderRecordsAndInstallerFolders) {
    // These take no id, so there is nothing to refuse and they return a plain path.
    const std::pair<path (*)(const path&), const char*> cases[] = {
        {&settings_path, "settings.json"},
        {&accounts_path, "accounts.json"},
        {&msa_accounts_path, "msa_accounts.json"},
        {&global_files_config_path, "global-files.json"},
        {&instances_dir, "instances"},
        {&shared_dir, "shared"},
        {&versions_dir, "shared/versions"},
        {&assets_dir, "shared/assets"},
        {&libraries_dir, "shared/libraries"},
        {&shared_bin_dir, "shared/bin"},
        {&screenshot_thumbnails_dir, "thumbnails"},
        {&imported_dir, "imported"},
        {&cli_shim_path, "bin/vexora"},
    };
    for (auto [fn, rel] : cases) EXPECT_EQ(fn(kData), kData / rel) << rel;
}

TEST(DataDir, ModpackCacheFileNames) {
    // Letters, digits, '-' and '_' stay. In "1.2 é" the dot, the space and the two-byte é become
    // one '_' each, which gives "1_2__"; the four-byte emoji also gives a single '_'.
    const std::pair<const char*, const char*> cases[] = {
        {"12345", "curseforge-12345.zip"},
        {"1.2 é", "curseforge-1_2__.zip"},  // one '_' per character, whatever its length
        {"AbC-9_x/y", "curseforge-AbC-9_x_y.zip"},
        {"😀", "curseforge-_.zip"},
    };
    for (auto [version, name] : cases)
        EXPECT_EQ(modpack_cache_file(kData, "curseforge", version),
                  kData / "shared/modpack-cache" / name);
}

// Gives each test its own empty folder and removes it with its contents afterwards, also when an
// assertion ended the test early.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vexora-data-XXXXXX";
        root_ = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    path root_;
};

TEST_F(TempDir, EnsureDataDirsCreatesTheTreeAndIsRepeatable) {
    // Neither "deep" nor the folder below it exists yet, so missing parents must be created too.
    path data = root_ / "deep/VexoraLauncher";
    ASSERT_TRUE(ensure_data_dirs(data));
    EXPECT_TRUE(std::filesystem::is_directory(data / "shared"));
    EXPECT_TRUE(std::filesystem::is_directory(data / "instances"));
    // The second call finds every folder in place and must still succeed.
    EXPECT_TRUE(ensure_data_dirs(data));
}

TEST_F(TempDir, EnsureDataDirsOnAFileFailsNamingIt) {
    path data = root_ / "VexoraLauncher";
    // A regular file now occupies the place of the data folder, so no directory can be made there.
    std::ofstream(data) << "x";
    auto r = ensure_data_dirs(data);
    ASSERT_FALSE(r);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // system's own wording after the colon is left open.
    EXPECT_EQ(r.error().message().rfind("i/o error on " + data.string() + ": ", 0), 0u)
        << r.error().message();
}

TEST_F(TempDir, ResolveDataDirFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text getenv pointed to. Afterwards the old
    // pointer is only compared with null.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    auto d = resolve_data_dir();
    // The variable is put back before the assertions, because a failing ASSERT returns at once and
    // would leave later tests with the changed value. A variable that was unset is unset again,
    // not set to empty.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, root_ / "VexoraLauncher");
}

}  // namespace
}  // namespace vexora
