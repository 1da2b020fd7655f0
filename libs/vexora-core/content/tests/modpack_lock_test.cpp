/*
 * Tests what switching the modpack lock on and off does to an instance on disk. The tests seed
 * packwiz.json, user_content.json and files in the game folder, call apply_modpack_lock and read
 * the record, the index and the files back. Locking brings managed files back to their enabled
 * form and removes the user's competing copies. Unlocking clears the flag, and for a followed
 * shared pack it also moves the managed mods into the user index and drops the pack state. The
 * last test checks that a failed call leaves the record unchanged.
 */
#include "vexora-core/content/modpack_lock.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "packwiz/state/manifest.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Builds a mod whose other ids follow from the one given: project "pa" gets version "mv-pa", and
// CurseForge project 100 gets file 101. The source is curseforge when a curseforge_id is passed
// and modrinth otherwise.
packwiz::ManagedMod managed(std::string path, std::optional<std::string> modrinth_id,
                            std::optional<std::int64_t> curseforge_id = std::nullopt) {
    packwiz::ManagedMod mod;
    // The file name is read from path before path is moved into the mod.
    mod.filename = fs::path(path).filename().string();
    mod.name = "Managed " + mod.filename;
    mod.path = std::move(path);
    mod.side = "both";
    mod.category = "mods";
    mod.source = curseforge_id ? "curseforge" : "modrinth";
    mod.modrinth_id = std::move(modrinth_id);
    // The parameter has been moved from by now, so the id is read from the mod.
    if (mod.modrinth_id) mod.modrinth_version = "mv-" + *mod.modrinth_id;
    mod.curseforge_id = curseforge_id;
    if (curseforge_id) mod.curseforge_file = *curseforge_id + 1;
    return mod;
}

// Fills version, title, description and icon too, which managed() leaves out, so a test can tell a
// kept user item from one made out of a managed mod.
UserItem user(std::string path, std::optional<std::string> modrinth_id,
              std::optional<std::int64_t> curseforge_id = std::nullopt) {
    UserItem item;
    item.filename = fs::path(path).filename().string();
    item.name = "User " + item.filename;
    item.path = std::move(path);
    item.category = "mods";
    item.source = curseforge_id ? "curseforge" : (modrinth_id ? "modrinth" : "");
    item.modrinth_id = std::move(modrinth_id);
    if (item.modrinth_id) item.modrinth_version = "uv";
    item.curseforge_id = curseforge_id;
    item.version = "2.0";
    item.title = "Title";
    item.description = "Description";
    item.icon_url = "https://icons.test/i.png";
    return item;
}

std::vector<std::string> paths_of(const std::vector<UserItem>& items) {
    std::vector<std::string> paths;
    for (const auto& item : items) paths.push_back(item.path);
    return paths;
}

// Creates the instance "demo" on disk for each test, with paths to its game folder, pack state and
// index. The helpers save and load through the library, while tests that need damaged or exact
// bytes write to state and index directly.
class ModpackLock : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core.data_dir = data_;
        Instance instance;
        instance.id = "demo";
        instance.name = "Demo";
        instance.minecraft_version = "1.20.1";
        instance.pack = PackSource{PackSource::Modrinth{"pack", "v1"}};
        instance.created_at = {1700000000, 0};
        ASSERT_TRUE(create_instance(data_, instance));
        game = data_ / "instances" / "demo" / "minecraft";
        state = data_ / "instances" / "demo" / "packwiz.json";
        index = data_ / "instances" / "demo" / "user_content.json";
    }

    void edit(const std::function<void(Instance&)>& change) {
        ASSERT_TRUE(modify_instance(data_, "demo", change));
    }
    Instance stored() const { return *load_instance(data_, "demo"); }

    void write_manifest(std::vector<packwiz::ManagedMod> mods) {
        packwiz::Manifest manifest;
        manifest.minecraft_version = "1.20.1";
        manifest.mods = std::move(mods);
        ASSERT_TRUE(packwiz::save_manifest(manifest, state));
    }
    void write_index(const std::vector<UserItem>& items) {
        ASSERT_TRUE(save_user_content(instance_context(core, "demo"), items));
    }
    std::vector<UserItem> read_index() const {
        return load_user_content(instance_context(core, "demo"));
    }
    void put(const std::string& relative, const std::string& bytes) {
        test_kit::write_file(game / relative, bytes);
    }
    std::string at(const std::string& relative) const {
        return test_kit::contents(game / relative);
    }

    // An instance that follows a pack someone shared with the user.
    void make_shared() {
        // Sets the fields that detaching has to clear, so that finding them empty afterwards means
        // something.
        edit([](Instance& i) {
            i.modpack_locked = true;
            i.shared_by = "friend";
            i.pack = PackSource{PackSource::Packwiz{"https://packs.test/pack.toml", true}};
            i.optional_mods = std::vector<std::string>{"extra"};
            i.unsup_flavors = std::vector<std::string>{"dark"};
            i.unsup_public_key = "key";
            i.pinned_settings = {"max_memory_mb"};
        });
    }

    CoreContext core;
    fs::path game, state, index;
};

TEST_F(ModpackLock, LockingRestoresTheModpackContent) {
    // Starts unlocked, so the flag checked below must come from the call.
    edit([](Instance& i) { i.modpack_locked = false; });
    write_manifest({
        managed("mods/a.jar", "pa"),  // disabled, with a stray plain file beside it
        managed("mods/b.jar", "pb"),  // disabled by the user's install of another version
        managed("mods/c.jar", std::nullopt, 100),  // the user's copy sits at this very path
        managed("../escape.jar", "pe"),            // names no file
    });
    put("mods/a.jar", "stray");
    put("mods/a.jar.disabled", "managed a");
    put("mods/b.jar.disabled", "managed b");
    put("mods/c.jar", "managed c");
    test_kit::write_file(game.parent_path() / "escape.jar.disabled", "outside");
    put("mods/b-2.jar", "user b");
    put("mods/b-2.jar.disabled", "user b twin");
    put("mods/local.jar", "local");
    put("mods/other.jar", "other");
    test_kit::write_file(game.parent_path() / "victim.jar", "outside");
    // b-2.jar shares project pb with the managed b.jar, so both its forms are deleted. c.jar has a
    // managed path and loses only its entry. ../victim.jar matches project pa but leaves the game
    // folder, so its entry goes and its file stays. local.jar has no ids and px matches no managed
    // mod, so both entries are kept.
    write_index({
        user("mods/b-2.jar", "pb"),
        user("mods/local.jar", std::nullopt),
        user("mods/c.jar", std::nullopt, 100),
        user("mods/other.jar", "px"),
        user("../victim.jar", "pa"),
    });

    ASSERT_TRUE(apply_modpack_lock(core, "demo", true));

    EXPECT_TRUE(stored().modpack_locked);
    EXPECT_EQ(at("mods/a.jar"), "managed a");
    EXPECT_FALSE(fs::exists(game / "mods/a.jar.disabled"));
    EXPECT_EQ(at("mods/b.jar"), "managed b");
    EXPECT_FALSE(fs::exists(game / "mods/b-2.jar"));
    EXPECT_FALSE(fs::exists(game / "mods/b-2.jar.disabled"));
    // The user's copy at a managed path leaves the index but not the disk.
    EXPECT_EQ(at("mods/c.jar"), "managed c");
    EXPECT_EQ(at("mods/local.jar"), "local");
    EXPECT_EQ(at("mods/other.jar"), "other");
    EXPECT_EQ(test_kit::contents(game.parent_path() / "escape.jar.disabled"), "outside");
    EXPECT_FALSE(fs::exists(game.parent_path() / "escape.jar"));
    EXPECT_EQ(test_kit::contents(game.parent_path() / "victim.jar"), "outside");
    EXPECT_EQ(paths_of(read_index()),
              (std::vector<std::string>{"mods/local.jar", "mods/other.jar"}));
    EXPECT_TRUE(fs::exists(state));

    // Locking a locked instance restores again.
    put("mods/a.jar.disabled", "managed a again");
    ASSERT_TRUE(apply_modpack_lock(core, "demo", true));
    EXPECT_EQ(at("mods/a.jar"), "managed a again");
}

TEST_F(ModpackLock, LockingWithoutPackStateRewritesTheIndexAsItIs) {
    ASSERT_TRUE(apply_modpack_lock(core, "demo", true));
    // No index was there before, so the call itself writes the empty one.
    EXPECT_EQ(test_kit::contents(index), user_content_text({}));

    const std::vector<UserItem> items{user("mods/z.jar", "pz"), user("mods/a.jar", std::nullopt)};
    write_index(items);
    put("mods/z.jar", "z");
    // The extra newline makes the bytes differ from what the library writes, so a match afterwards
    // proves that the file was rewritten. z.jar before a.jar shows that the order is kept and not
    // sorted.
    test_kit::write_file(index, user_content_text(items) + "\n");
    ASSERT_TRUE(apply_modpack_lock(core, "demo", true));
    EXPECT_EQ(test_kit::contents(index), user_content_text(items));
    EXPECT_EQ(at("mods/z.jar"), "z");
}

TEST_F(ModpackLock, UnlockDetachesOnlyAFollowedSharedPack) {
    struct Case {
        const char* name;
        bool stored_locked;
        std::optional<std::string> shared_by;
        bool shared_origin;
        bool share;
        bool detaches;
    };
    // Detaching takes three things: the stored record is locked, shared_by or shared_origin is
    // set, and the user has no share of their own. In "published by the user" the friend is set
    // too, but the share keeps the pack attached.
    const Case cases[] = {
        {"own modpack", true, std::nullopt, false, false, false},
        {"shared by a friend", true, "friend", false, false, true},
        {"shared origin", true, std::nullopt, true, false, true},
        {"published by the user", true, "friend", false, true, false},
        {"already unlocked", false, "friend", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A detaching round deletes packwiz.json, so each round writes it again.
        write_manifest({managed("mods/m.jar", "pm")});
        put("mods/m.jar", "m");
        // With the index gone, its presence after the call shows whether managed mods were handed
        // over.
        fs::remove(index);
        edit([&](Instance& i) {
            i.pack = PackSource{PackSource::Packwiz{"https://packs.test/pack.toml", false}};
            i.modpack_locked = c.stored_locked;
            i.shared_by = c.shared_by;
            i.shared_origin = c.shared_origin;
            i.share.reset();
            if (c.share) i.share = PackShare{};
        });

        ASSERT_TRUE(apply_modpack_lock(core, "demo", false));

        const Instance after = stored();
        EXPECT_FALSE(after.modpack_locked);
        EXPECT_EQ(fs::exists(state), !c.detaches);
        EXPECT_EQ(fs::exists(index), c.detaches);
        EXPECT_EQ(std::holds_alternative<PackSource::None>(after.pack.value), c.detaches);
        EXPECT_EQ(after.shared_by.has_value(), c.shared_by && !c.detaches);
        EXPECT_EQ(at("mods/m.jar"), "m");
    }
}

TEST_F(ModpackLock, DetachHandsTheManagedModsOnDiskToTheUser) {
    make_shared();
    write_manifest({
        managed("mods/m2.jar", "p2"),  // only its disabled form
        managed("mods/m1.jar", std::nullopt, 7),
        managed("mods/gone.jar", "pg"),  // neither form: dropped
        managed("mods/u.jar", "pu"),     // replaces the user item of that path
        managed("../escape.jar", "pe"),  // names no file
    });
    put("mods/m1.jar", "m1");
    put("mods/m2.jar.disabled", "m2");
    put("mods/u.jar", "u");
    test_kit::write_file(game.parent_path() / "escape.jar", "outside");
    fs::create_directories(game / "mods/gone.jar");  // a folder is not a present file
    write_index({user("mods/z.jar", "pz"), user("mods/u.jar", "old")});

    ASSERT_TRUE(apply_modpack_lock(core, "demo", false));

    const auto items = read_index();
    // Sorted by path: the manifest has m2.jar before m1.jar and the index has z.jar first, yet
    // m1.jar leads.
    EXPECT_EQ(paths_of(items),
              (std::vector<std::string>{"mods/m1.jar", "mods/m2.jar", "mods/u.jar", "mods/z.jar"}));
    // Title, version, description, icon and Modrinth ids stay unset here, so comparing the whole
    // item also catches a field that was filled by mistake.
    UserItem m1;
    m1.name = "Managed m1.jar";
    m1.filename = "m1.jar";
    m1.path = "mods/m1.jar";
    m1.category = "mods";
    m1.source = "curseforge";
    m1.curseforge_id = 7;
    m1.curseforge_file = 8;
    EXPECT_EQ(items[0], m1);
    // u.jar takes the managed project id in place of "old", and the title and version of the
    // replaced item go with it.
    EXPECT_EQ(items[2].modrinth_id, "pu");
    EXPECT_EQ(items[2].title, std::nullopt);
    EXPECT_EQ(items[2].version, std::nullopt);
    EXPECT_EQ(items[3], user("mods/z.jar", "pz"));
    // The handover does not rename files: a disabled mod stays disabled and is indexed by its
    // plain path.
    EXPECT_EQ(at("mods/m2.jar.disabled"), "m2");
    EXPECT_FALSE(fs::exists(game / "mods/m2.jar"));
    EXPECT_FALSE(fs::exists(state));

    const Instance after = stored();
    EXPECT_FALSE(after.modpack_locked);
    EXPECT_TRUE(std::holds_alternative<PackSource::None>(after.pack.value));
    EXPECT_EQ(after.shared_by, std::nullopt);
    EXPECT_FALSE(after.shared_origin);
    EXPECT_EQ(after.optional_mods, std::nullopt);
    EXPECT_EQ(after.unsup_flavors, std::nullopt);
    EXPECT_EQ(after.unsup_public_key, std::nullopt);
    EXPECT_TRUE(after.pinned_settings.empty());

    // Without a pack state a later lock restores and removes nothing.
    ASSERT_TRUE(apply_modpack_lock(core, "demo", true));
    EXPECT_EQ(read_index(), items);
    EXPECT_EQ(at("mods/m2.jar.disabled"), "m2");
}

TEST_F(ModpackLock, FailuresLeaveTheRecordAsItWas) {
    auto unknown = apply_modpack_lock(core, "nope", true);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(), "instance 'nope' was not found");
    EXPECT_FALSE(apply_modpack_lock(core, "../demo", true));

    make_shared();
    const Instance before = stored();

    // The unlock has to read the managed mods before it changes anything, so a damaged manifest
    // stops it in time.
    test_kit::write_file(state, "{ not json");
    auto damaged = apply_modpack_lock(core, "demo", false);
    ASSERT_FALSE(damaged);
    EXPECT_TRUE(damaged.error().message().starts_with("modpack error: parse manifest: "))
        << damaged.error().message();
    EXPECT_EQ(stored(), before);

    // user_content.json cannot be replaced: packwiz.json and the record stay.
    write_manifest({managed("mods/m.jar", "pm")});
    put("mods/m.jar", "m");
    // Putting a file below user_content.json turns that path into a folder with content, which no
    // file can be written or renamed over.
    test_kit::write_file(index / "blocker", "x");
    auto unwritable = apply_modpack_lock(core, "demo", false);
    ASSERT_FALSE(unwritable);
    EXPECT_TRUE(unwritable.error().message().starts_with("i/o error on "))
        << unwritable.error().message();
    // The index is written before packwiz.json is deleted. The other way round, a failed write
    // would lose the list of managed mods from both.
    EXPECT_TRUE(fs::exists(state));
    EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace vexora
