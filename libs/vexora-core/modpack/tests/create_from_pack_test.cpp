/*
 * Creates instances from modpacks through two entry points, a catalog project and a pack file held
 * in memory, with a fake platform serving the downloads. In both, a placeholder instance is stored
 * and announced first and then completed from the pack, and a failure must remove it again. The
 * fixture keeps one pack spec with a single mod; its helpers turn that into an archive or a
 * catalog entry and run the creation. Announced instances are collected so that tests can compare
 * the placeholder with the finished result.
 */
#include "vexora-core/modpack/create_from_pack.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packwiz/state/manifest.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/stopped.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Leaves the name unset, because the fixture's catalog() and from_file() fill it in from their own
// argument.
PackChoices choose(std::vector<std::string> optional, std::vector<ManualFile> manual = {}) {
    PackChoices choices;
    choices.optional = std::move(optional);
    choices.manual = std::move(manual);
    return choices;
}

fixture::MrpackFile mod(std::string path, std::string bytes) {
    fixture::MrpackFile file;
    file.path = std::move(path);
    file.bytes = std::move(bytes);
    return file;
}

// The pack spec, the running fake and the list of announced instances that the tests share. gtest
// builds a new fixture for each test, so ids and names from one test don't collide with those of
// another.
class CreateFromPack : public testing::TempHome {
protected:
    void SetUp() override {
        // The base class runs first because data_, used just below, belongs to it. The fake must
        // also be running before its endpoints are written.
        TempHome::SetUp();
        ASSERT_TRUE(fake.start());
        fake.write_endpoints(data_);
        core.data_dir = data_;
        spec.files.push_back(mod("mods/a.jar", "alpha"));
        fake.serve_mrpack(spec);
    }

    // Works on a copy of the spec, so extra entries go into this archive alone. The archive refers
    // to its files under the fake's address, so it has to be built after the fake has started.
    std::string mrpack(std::vector<fixture::Entry> extra = {}) {
        fixture::MrpackSpec with = spec;
        with.extra = std::move(extra);
        return fixture::build_mrpack(with, fake.file_base());
    }

    // Publishes the pack as version "v1", the same version that catalog() asks for.
    void serve_project(const std::string& project, std::optional<std::string> icon = std::nullopt,
                       const std::string& title = "Demo Pack") {
        fake.serve_modrinth_pack(project, "v1", mrpack(), title, icon);
    }

    // Builds the job for one creation. Its callback appends to started, so a test that counts
    // announcements over several runs has to clear that list itself.
    PackJob job(runtime::StopToken cancel = {}) {
        return PackJob{cancel,
                       [this](const Instance& i) {
                           // Announced only once it is stored.
                           EXPECT_TRUE(instance_exists(data_, i.id));
                           started.push_back(i);
                       },
                       {}};
    }

    // The name argument overwrites whatever choices.name held.
    CoreResult<Instance> catalog(const std::string& project, const std::string& name,
                                 PackChoices choices = {}) {
        choices.name = name;
        return create_instance_from_modpack(
            core, platform::load_endpoints(data_),
            CatalogPack{modplatform::Provider::Modrinth, project, "v1"}, choices, job());
    }

    CoreResult<Instance> from_file(const std::string& name, std::string archive,
                                   PackChoices choices = {}, runtime::StopToken cancel = {}) {
        choices.name = name;
        return create_instance_from_pack_file(
            core, platform::load_endpoints(data_), PackBytes::in_memory(std::move(archive)),
            modplatform::Provider::Modrinth, choices, job(std::move(cancel)));
    }

    fs::path instance_folder(const std::string& id) const { return data_ / "instances" / id; }

    fixture::FakePlatform fake;
    CoreContext core;
    fixture::MrpackSpec spec;
    std::vector<Instance> started;
};

// Follows one catalog install from placeholder to finished instance. The name is stored with its
// spaces, while the id is the cleaned form "my-pack".
TEST_F(CreateFromPack, CatalogPlaceholderIsAnnouncedThenFinished) {
    serve_project("proj");
    auto made = catalog("proj", "  My Pack ", choose({"config/b.txt"}));
    ASSERT_TRUE(made) << made.error().message();

    ASSERT_EQ(started.size(), 1u);
    const Instance& placeholder = started[0];
    EXPECT_EQ(placeholder.id, "my-pack");
    EXPECT_EQ(placeholder.name, "  My Pack ");
    EXPECT_EQ(placeholder.minecraft_version, "1.21.1");
    EXPECT_EQ(placeholder.loader, LoaderKind::Vanilla);
    EXPECT_EQ(placeholder.loader_version, LoaderVersion::stable());
    EXPECT_EQ(placeholder.pack, (PackSource{PackSource::Modrinth{"proj", "v1"}}));
    EXPECT_EQ(placeholder.icon, "builtin:box");
    EXPECT_EQ(placeholder.pinned_settings, std::vector<std::string>{"open_settings"});
    EXPECT_TRUE(placeholder.modpack_locked);
    // The choices are already stored in the placeholder, before the install has finished.
    EXPECT_EQ(placeholder.optional_mods, std::vector<std::string>{"config/b.txt"});
    EXPECT_TRUE(placeholder.global_files_enabled);
    EXPECT_FALSE(placeholder.show_news);
    EXPECT_FALSE(placeholder.show_playercount);
    EXPECT_FALSE(placeholder.featured);

    EXPECT_EQ(made->name, "  My Pack ");
    EXPECT_EQ(made->minecraft_version, "1.20.1");
    EXPECT_EQ(made->loader, LoaderKind::Fabric);
    EXPECT_EQ(made->loader_version, LoaderVersion::exact("0.15.11"));
    EXPECT_EQ(made->icon, std::nullopt);  // the project has no icon
    // An unchanged creation time shows that the placeholder was updated and not replaced by a new
    // instance.
    EXPECT_EQ(made->created_at, placeholder.created_at);
    // The returned instance must equal the stored one, so the final values were saved too.
    EXPECT_EQ(load_instance(data_, "my-pack"), *made);
    EXPECT_EQ(test_kit::contents(instance_folder("my-pack") / "minecraft" / "mods" / "a.jar"),
              "alpha");
}

// Catalog and file packs treat names differently. A repeated catalog name is kept and only the id
// gets a suffix, "twin" then "twin-2". A file pack's name is trimmed and made unique itself, "Twin
// File" then "Twin File (2)".
TEST_F(CreateFromPack, BlankNameAndRepeatedNames) {
    // The project title differs from the name in the pack's index, so the test can tell which of
    // them a blank name falls back to. The id comes from the project, "proj".
    serve_project("proj", std::nullopt, "Pack Title");
    auto blank = catalog("proj", "  ");
    ASSERT_TRUE(blank) << blank.error().message();
    EXPECT_EQ(blank->id, "proj");
    EXPECT_EQ(blank->name, "Demo Pack");  // the index's name

    auto first = catalog("proj", "Twin");
    auto second = catalog("proj", "Twin");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id, "twin");
    EXPECT_EQ(second->id, "twin-2");
    EXPECT_EQ(second->name, "Twin");

    auto file_one = from_file(" Twin File ", mrpack());
    auto file_two = from_file("Twin File", mrpack());
    ASSERT_TRUE(file_one && file_two);
    EXPECT_EQ(file_one->name, "Twin File");
    EXPECT_EQ(file_two->name, "Twin File (2)");
    EXPECT_NE(file_one->id, file_two->id);
    // A pack from a file has no catalog source to record, and it pins no settings.
    EXPECT_EQ(file_two->pack, PackSource{});
    EXPECT_EQ(file_two->pinned_settings, std::vector<std::string>{});
    EXPECT_EQ(file_two->icon, "builtin:box");  // the archive holds no icon.png

    // Without a name, a file pack is called "modpack" although its index has a name, and its state
    // records the version "manual".
    auto unnamed = from_file("", mrpack());
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, "modpack");
    auto state = packwiz::load_manifest(instance_folder(unnamed->id) / "packwiz.json");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->pack_version, "manual");
}

// A fetched icon is stored in the instance's branding folder. If the fetch fails or the scheme
// isn't a web one, the address itself is kept. Without an icon, or when the project lookup fails,
// the instance has none, and the install succeeds in each of these cases.
TEST_F(CreateFromPack, CatalogIconRules) {
    fake.serve("/files/icon.png", "PNG BYTES");
    struct Case {
        std::string project;
        std::optional<std::string> icon_url;
        bool lookup_fails;
        std::optional<std::string> want;  // "stored": the branding file
    };
    // The address contains the fake's base, known only once it runs, so the table is built inside
    // the test.
    const std::string web = fake.base() + "/files/icon.png";
    const std::string gone = fake.base() + "/files/missing.png";
    const Case cases[] = {
        {"web", web, false, "stored"},
        {"unfetchable", gone, false, gone},
        {"other-scheme", "ftp://example.org/icon.png", false, "ftp://example.org/icon.png"},
        {"no-icon", std::nullopt, false, std::nullopt},
        {"lookup-fails", web, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        serve_project(c.project, c.icon_url);
        // Set after serve_project, so the project lookup fails while the pack itself can still be
        // installed.
        if (c.lookup_fails)
            fake.fail("/modrinth/v2/project/" + c.project, fixture::Failure::NotFound);
        // The project id doubles as the instance name, which gives each case its own folder.
        auto made = catalog(c.project, c.project);
        ASSERT_TRUE(made) << made.error().message();
        const fs::path branding = instance_folder(made->id) / "branding" / "icon.png";
        // "stored" is a marker and not an icon value: it means the icon must be the path of the
        // branding file and that file must hold the served bytes.
        if (c.want == "stored") {
            EXPECT_EQ(made->icon, branding.string());
            EXPECT_EQ(test_kit::contents(branding), "PNG BYTES");
        } else {
            EXPECT_EQ(made->icon, c.want);
            EXPECT_FALSE(fs::exists(branding));
        }
    }
}

// An icon.png at the root of a pack file ends up in the same branding file as a downloaded catalog
// icon.
TEST_F(CreateFromPack, ArchiveIconIsStored) {
    auto made = from_file("Iconic", mrpack({fixture::file_entry("icon.png", "ARCHIVE PNG")}));
    ASSERT_TRUE(made) << made.error().message();
    const fs::path branding = instance_folder(made->id) / "branding" / "icon.png";
    EXPECT_EQ(made->icon, branding.string());
    EXPECT_EQ(test_kit::contents(branding), "ARCHIVE PNG");
    EXPECT_EQ(made->loader, LoaderKind::Fabric);
}

// A file the user fetched by hand is copied from outside the data folder into mods, under the name
// given in the choice.
TEST_F(CreateFromPack, ManualFilesAreCopiedIntoMods) {
    test_kit::TempDir outside;
    test_kit::write_file(outside.path() / "hand.jar", "by hand");
    auto made =
        from_file("Manual", mrpack(), choose({}, {{"hand.jar", outside.path() / "hand.jar"}}));
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_EQ(test_kit::contents(instance_folder(made->id) / "minecraft" / "mods" / "hand.jar"),
              "by hand");
}

// Whatever stops the creation, the instance folder must be gone afterwards. Each case runs through
// both entry points.
TEST_F(CreateFromPack, FailuresRemoveTheNewInstance) {
    serve_project("proj");
    test_kit::TempDir outside;
    test_kit::write_file(outside.path() / "hand.jar", "by hand");
    const fs::path missing = outside.path() / "absent.jar";

    struct Case {
        const char* what;
        PackChoices choices;
        runtime::StopToken cancel;
        std::string error;
    };
    // The copy error names the destination and not the absent source. The path contains the id
    // "doomed", derived from the name "Doomed".
    const std::string target =
        (instance_folder("doomed") / "minecraft" / "mods" / "x.jar").string();
    const Case cases[] = {
        {"missing manual file", choose({}, {{"x.jar", missing}}), {}, "i/o error on " + target},
        {"unsafe manual name",
         choose({}, {{"../x.jar", outside.path() / "hand.jar"}}),
         {},
         "modpack error: unsafe manual file name '../x.jar'"},
        {"cancelled", PackChoices{}, test_kit::stopped_token(), "the operation was cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        for (bool catalog_pack : {true, false}) {
            // The case is const, so the name is set on a copy.
            PackChoices choices = c.choices;
            choices.name = "Doomed";
            auto made = catalog_pack
                            ? create_instance_from_modpack(
                                  core, platform::load_endpoints(data_),
                                  CatalogPack{modplatform::Provider::Modrinth, "proj", "v1"},
                                  choices, job(c.cancel))
                            : create_instance_from_pack_file(core, platform::load_endpoints(data_),
                                                             PackBytes::in_memory(mrpack()),
                                                             modplatform::Provider::Modrinth,
                                                             choices, job(c.cancel));
            ASSERT_FALSE(made);
            // Compares the start of the message alone, since an i/o error may go on with text from
            // the system.
            EXPECT_TRUE(made.error().message().starts_with(c.error)) << made.error().message();
            // The second entry point depends on this cleanup too: were the folder left behind, the
            // id would be taken and the path in the expected error would no longer match.
            EXPECT_FALSE(fs::exists(instance_folder("doomed")));
        }
        // One announcement per entry point. Even with a token stopped beforehand, the placeholder
        // is stored and announced before the failure removes it.
        EXPECT_EQ(started.size(), 2u);
    }
    EXPECT_FALSE(fs::exists(outside.path().parent_path() / "x.jar"));
}

}  // namespace
}  // namespace vexora
