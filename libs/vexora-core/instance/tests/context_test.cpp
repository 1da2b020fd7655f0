/*
 * Checks how an InstanceContext is put together from a stored instance, the launcher settings and
 * build-time defaults. Tests of instance_context write settings.json and instance records to a
 * temporary data folder and compare the result with an expected context;
 * instance_context_from_instance is given records straight from memory, and
 * instance_context_for_url only an id and a URL. Fields an expected context leaves unset are
 * compared at their defaults, so a new field with another value shows up here too.
 */
#include "vexora-core/instance/context.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "vexora-core/core/text.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/temp_home.hpp"
#include "vexora/build_config.hpp"

namespace vexora {
namespace {

class Context : public testing::TempHome {
protected:
    // Creating `instances` also creates the data folder above it, which write_settings needs
    // because an ofstream makes no folders.
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
        std::filesystem::create_directories(data_ / "instances");
    }
    // Writes raw text instead of going through the settings store, so that malformed JSON and
    // values of the wrong type can be tested.
    void write_settings(std::string_view text) { std::ofstream(data_ / "settings.json") << text; }
    // Also sets the download concurrency to 3, so tests that call this expect 3 instead of the
    // default 16.
    void store_key(std::string key) {
        LauncherSettings settings = default_launcher_settings();
        settings.curseforge_api_key = std::move(key);
        settings.download_concurrency = 3;
        ASSERT_TRUE(store_settings(CoreContext{data_}, settings));
    }
    // The `true` in the Packwiz source is what the stored-instance test expects back as `unsup`.
    static Instance fabric(std::string id) {
        Instance i;
        i.id = std::move(id);
        i.name = "Pack";
        i.minecraft_version = "1.20.1";
        i.loader = LoaderKind::Fabric;
        i.pack.value = PackSource::Packwiz{"https://example.org/pack.toml", true};
        return i;
    }
    // The key that falls back from the settings, as the context holds it.
    static std::optional<std::string> configured_key() {
        // A build may carry a blank key, which counts as none, so the expected value depends on
        // the build under test.
        if (is_blank(build::kCurseforgeApiKey)) return std::nullopt;
        return std::string(build::kCurseforgeApiKey);
    }
    CoreContext core_;
};

// Zero is raised to 1, while a value of the wrong type, broken JSON and a missing file each give
// 16. An instance that doesn't exist gets the same number, since the setting belongs to the
// launcher and not to the instance.
TEST_F(Context, ConcurrencyComesFromTheSettingsAndIsAtLeastOne) {
    const std::pair<const char*, std::uint64_t> cases[] = {
        {R"({"download_concurrency":0})", 1},
        {R"({"download_concurrency":3})", 3},
        {R"({"download_concurrency":"many"})", 16},
        {"{not json", 16},
        {nullptr, 16},
    };
    ASSERT_TRUE(create_instance(data_, fabric("pack")));
    for (auto [text, want] : cases) {
        // Removed each round so that the null case really runs without a settings file.
        std::filesystem::remove(data_ / "settings.json");
        if (text) write_settings(text);
        EXPECT_EQ(instance_context(core_, "pack").download_concurrency, want)
            << (text ? text : "missing");
        EXPECT_EQ(instance_context(core_, "ghost").download_concurrency, want)
            << (text ? text : "missing");
    }
}

TEST_F(Context, AnInstanceThatCannotBeLoadedGivesTheDefaultPackUnderItsId) {
    InstanceContext want;
    want.instance_id = "ghost";
    want.pack_url = std::string(build::kDefaultPackUrl);
    want.loader = "neoforge";
    want.core = &core_;
    want.curseforge_api_key = configured_key();
    EXPECT_EQ(instance_context(core_, "ghost"), want);
    EXPECT_EQ(installed_neoforge_version(instance_context(core_, "ghost")), std::nullopt);

    std::filesystem::create_directories(data_ / "instances/broken");
    // Valid JSON, but without the rest of the record, so the instance exists and still can't be
    // loaded. It must give the same defaults as the missing "ghost".
    std::ofstream(data_ / "instances/broken/instance.json") << R"({"id":"broken"})";
    want.instance_id = "broken";
    EXPECT_EQ(instance_context(core_, "broken"), want);

    // A key in the settings takes the place of the build's key, even when the instance itself
    // falls back to defaults.
    store_key("cf-user-key");
    want.curseforge_api_key = "cf-user-key";
    want.download_concurrency = 3;
    EXPECT_EQ(instance_context(core_, "broken"), want);
}

TEST_F(Context, AStoredInstanceGivesItsPackLoaderAndChoices) {
    Instance instance = fabric("pack");
    instance.unsup_flavors = std::vector<std::string>{"dark", "lite", "dark"};
    instance.optional_mods = std::vector<std::string>{"minimap"};
    instance.unsup_public_key = " key ";
    ASSERT_TRUE(create_instance(data_, instance));
    store_key("cf-user-key");

    InstanceContext want;
    want.instance_id = "pack";
    want.pack_url = "https://example.org/pack.toml";
    want.unsup = true;
    want.curseforge_api_key = "cf-user-key";
    want.loader = "fabric";
    want.minecraft_version = "1.20.1";
    want.unsup_public_key = " key ";  // passed on with its spaces
    // The repeated "dark" is dropped: dark, lite, dark becomes dark, lite.
    want.unsup_flavors = {"dark", "lite"};
    want.optional_mods = std::set<std::string>{"minimap"};
    want.download_concurrency = 3;
    want.core = &core_;
    EXPECT_EQ(instance_context(core_, "pack"), want);
    EXPECT_EQ(installed_neoforge_version(want), std::nullopt);
}

TEST_F(Context, FromAnInstanceRecord) {
    // Starts each case from the fabric record and applies one change, so a difference in the
    // result comes from that change. `change` is a plain function pointer, so the lambdas passed
    // here can't capture.
    auto context = [&](void (*change)(Instance&), std::optional<std::string> key = std::nullopt) {
        Instance i = fabric("x");
        change(i);
        return instance_context_from_instance(core_, i, std::move(key));
    };
    const std::pair<LoaderKind, std::optional<std::string>> loaders[] = {
        {LoaderKind::Vanilla, std::nullopt}, {LoaderKind::NeoForge, "neoforge"},
        {LoaderKind::Forge, "forge"},        {LoaderKind::Fabric, "fabric"},
        {LoaderKind::Quilt, "quilt"},
    };
    // Vanilla gives no loader at all rather than a name, unlike the other kinds.
    for (const auto& [kind, name] : loaders) {
        Instance i = fabric("x");
        i.loader = kind;
        EXPECT_EQ(instance_context_from_instance(core_, i, std::nullopt).loader, name);
    }

    // Without a Packwiz source there is no URL and `unsup` is false, yet the public key is still
    // passed on.
    auto modrinth = context([](Instance& i) {
        i.pack.value = PackSource::Modrinth{"proj", "ver"};
        i.unsup_public_key = "pk";
    });
    EXPECT_EQ(modrinth.pack_url, "");
    EXPECT_FALSE(modrinth.unsup);
    EXPECT_EQ(modrinth.unsup_public_key, "pk");
    EXPECT_EQ(modrinth.download_concurrency, 16u);
    // The context points at the caller's CoreContext instead of copying it, so that object must
    // outlive the context.
    EXPECT_EQ(modrinth.core, &core_);

    // Blankness includes Unicode spaces: a key made of spaces and U+3000 becomes none, while an
    // empty game version is kept as it is.
    auto bare = context([](Instance& i) {
        i.minecraft_version = "";
        i.unsup_public_key = " \u3000 ";
    });
    EXPECT_EQ(bare.minecraft_version, "");  // present, though empty
    EXPECT_EQ(bare.unsup_public_key, std::nullopt);
    EXPECT_EQ(bare.optional_mods, std::nullopt);
    EXPECT_TRUE(bare.unsup_flavors.empty());
    EXPECT_FALSE(bare.all_flavors);

    // An empty list of optional mods is a choice of none and stays present; only a record without
    // the list gives nullopt, as in `bare` above.
    EXPECT_EQ(
        context([](Instance& i) { i.optional_mods = std::vector<std::string>{}; }).optional_mods,
        std::set<std::string>{});
    EXPECT_TRUE(context([](Instance& i) { i.share = PackShare{}; }).all_flavors);

    // Blank keys, including one with a no-break space, become none, and a real key keeps its
    // spaces. A missing key stays missing: this function doesn't fall back to the build's key, as
    // instance_context does.
    const std::pair<std::optional<std::string>, std::optional<std::string>> keys[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"\t\u00A0 ", std::nullopt},
        {" k ", " k "}};
    for (const auto& [given, held] : keys)
        EXPECT_EQ(context([](Instance&) {}, given).curseforge_api_key, held)
            << given.value_or("(none)");
}

// No API key is expected, not even the build's, and the loader is neoforge because there is no
// record to take one from.
TEST_F(Context, ForAUrlIsBare) {
    InstanceContext want;
    want.instance_id = "__inspect__";
    want.pack_url = "https://example.org/other/pack.toml";
    want.loader = "neoforge";
    want.core = &core_;
    EXPECT_EQ(instance_context_for_url(core_, "__inspect__", "https://example.org/other/pack.toml"),
              want);
}

}  // namespace
}  // namespace vexora
