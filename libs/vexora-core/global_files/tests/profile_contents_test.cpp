/*
 * Checks how installed-content rows become user-item JSON, and how copying an instance's listed
 * paths into a shared profile brings their records along. Source and profile live under one data
 * folder: files come from the instance's minecraft folder, schematic and datapack records from
 * JSON files one level above it, and content records from the rows the caller passes. Everything
 * is merged into the profile's own metadata files, which the tests read back from disk.
 */
#include "vexora-core/global_files/profile_contents.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_kit/files.hpp"
#include "vexora-core/global_files/profile_metadata.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

InstalledContent row(std::string path, std::string source,
                     std::optional<std::string> project = std::nullopt,
                     std::optional<std::string> version = std::nullopt) {
    InstalledContent r;
    r.name = "Name of " + path;
    r.filename = fs::path(path).filename().string();
    // The argument is moved from here, so name and filename have to be derived before this line.
    r.path = std::move(path);
    r.side = "both";
    r.category = "mods";
    r.enabled = true;
    r.source = std::move(source);
    r.project_id = std::move(project);
    r.version_id = std::move(version);
    return r;
}

// A source of exactly "curseforge" puts the ids in the curseforge fields as numbers. Other sources
// that carry ids, "CurseForge" included, put them in the modrinth fields as strings; the unused
// pair is null.
TEST(UserItemFromRow, CarriesTheRowAndTypesTheIds) {
    auto full = row("mods/a.jar", "modrinth", "AbC", "v1");
    full.version = "1.0";
    full.title = "Title";
    full.description = "Desc";
    full.icon_url = "https://icon";
    EXPECT_EQ(
        user_item_from_row(full).dump(),
        R"({"category":"mods","curseforge_file":null,"curseforge_id":null,"description":"Desc",)"
        R"("filename":"a.jar","icon_url":"https://icon","modrinth_id":"AbC","modrinth_version":"v1",)"
        R"("name":"Name of mods/a.jar","path":"mods/a.jar","source":"modrinth","title":"Title","version":"1.0"})");

    // A numeric id must use up the whole string and fit a signed 64-bit integer, otherwise it
    // becomes null. One leading sign is accepted, so "+12" gives 12 while "+-1", " 5" and "12ab"
    // give null, as does 9223372036854775808, one above the maximum.
    struct Ids {
        const char* source;
        std::optional<std::string> project, version;
        const char* ids;  // modrinth_id, modrinth_version, curseforge_id, curseforge_file
    } rows[] = {
        {"curseforge", "238222", "4711", R"([null,null,238222,4711])"},
        {"curseforge", "+12", "-3", R"([null,null,12,-3])"},
        {"curseforge", "12ab", "", R"([null,null,null,null])"},
        {"curseforge", "9223372036854775807", "9223372036854775808",
         R"([null,null,9223372036854775807,null])"},
        {"curseforge", "-9223372036854775808", "+-1", R"([null,null,-9223372036854775808,null])"},
        {"curseforge", std::nullopt, " 5", R"([null,null,null,null])"},
        {"CurseForge", "123", "456", R"(["123","456",null,null])"},
        {"local", std::nullopt, std::nullopt, R"([null,null,null,null])"},
        {"modrinth", "123", "456", R"(["123","456",null,null])"},
    };
    for (const auto& r : rows) {
        auto item = user_item_from_row(row("mods/x.jar", r.source, r.project, r.version));
        // The non-const operator[] adds an absent key as null, so this compares values only; the
        // full dump above shows that unused ids are present as null keys.
        json ids = {item["modrinth_id"], item["modrinth_version"], item["curseforge_id"],
                    item["curseforge_file"]};
        EXPECT_EQ(ids.dump(), r.ids) << r.source << " " << r.project.value_or("-");
        EXPECT_FALSE(item.contains("side") || item.contains("enabled") || item.contains("managed"));
    }
}

class CopyEntryToProfile : public testing::TempHome {
protected:
    fs::path game() const { return data_ / "instances" / "src" / "minecraft"; }
    fs::path instance() const { return data_ / "instances" / "src"; }
    fs::path profile() const { return data_ / "shared" / "global-files" / "shared"; }
    // A missing or unreadable file yields a marker string, so a failed comparison prints it
    // instead of dereferencing an empty optional.
    json metadata(MetadataKind kind) const {
        auto doc = read_json_file(profile_metadata_path(profile(), kind));
        return doc ? *doc : json("<missing>");
    }
};

TEST_F(CopyEntryToProfile, CopiesPathsAndMergesTheirRecords) {
    test_kit::write_file(game() / "options.txt", "source options");
    test_kit::write_file(game() / "mods" / "a.jar", "a");
    test_kit::write_file(game() / "schematics" / "sub" / "house.litematic", "h");
    test_kit::write_file(game() / "saves" / "W" / "datapacks" / "d.zip", "w");
    test_kit::write_file(game() / "config" / "x.toml", "not shared");
    test_kit::write_file(profile() / "options.txt", "profile options");
    // One record to keep and one to replace: "mods/old.jar" stays although no such file exists,
    // and the stale "mods/a.jar" gives way to the caller's row.
    test_kit::write_file(
        profile_metadata_path(profile(), MetadataKind::Content),
        R"({"items":[{"path":"mods/old.jar"},{"path":"mods/a.jar","name":"stale"}]})");

    // abs.nbt is never created, so its record can be kept only because the absolute key lies under
    // the listed "schematics" folder. Both house.litematic keys are kept for their file name,
    // wherever the key points. The config key lies outside the listed paths, and other.nbt matches
    // no file.
    std::string abs_key = (game() / "schematics" / "abs.nbt").string();
    test_kit::write_file(instance() / "schematics.json",
                         json{{"entries",
                               {{"house.litematic", {{"site", "s1"}}},
                                {abs_key, {{"site", "s2"}}},
                                {"/elsewhere/sub/house.litematic", {{"site", "s3"}}},
                                {(game() / "config" / "x.nbt").string(), {{"site", "no"}}},
                                {"other.nbt", {{"site", "no"}}}}},
                              {"version", 2}}
                             .dump());
    // The world is "Elsewhere" although d.zip sits under "W": the record is kept by file name, not
    // by world.
    test_kit::write_file(instance() / "datapacks.json",
                         R"({"worlds":{"Elsewhere":[{"filename":"d.zip"}]}})");
    // stars.json missing: the kind's default is merged.

    GlobalFileProfile p{
        "shared", "Shared", {"mods", "options.txt", "saves/W/datapacks", "schematics"}};
    // mods/b.jar appears twice and the later row, "y", must win. resourcepacks/r.zip is under no
    // listed path, so it must not reach the profile.
    std::vector<InstalledContent> rows{
        row("mods/a.jar", "curseforge", "42", "7"), row("mods/b.jar", "modrinth", "x"),
        row("mods/b.jar", "modrinth", "y"), row("resourcepacks/r.zip", "local")};
    ASSERT_TRUE(copy_entry_to_profile(data_, p, "src", rows));

    EXPECT_EQ(test_kit::contents(profile() / "options.txt"), "profile options");
    EXPECT_EQ(test_kit::contents(profile() / "mods" / "a.jar"), "a");
    EXPECT_EQ(test_kit::contents(profile() / "schematics" / "sub" / "house.litematic"), "h");
    EXPECT_EQ(test_kit::contents(profile() / "saves" / "W" / "datapacks" / "d.zip"), "w");
    EXPECT_FALSE(fs::exists(profile() / "config"));

    json content = metadata(MetadataKind::Content);
    std::vector<std::string> paths, ids;
    for (const auto& item : content["items"]) {
        paths.push_back(item["path"]);
        // value() falls back to null, so the old record without id fields reads "null/null", while
        // the replaced a.jar reads "42/null".
        ids.push_back(item.value("curseforge_id", json()).dump() + "/" +
                      item.value("modrinth_id", json()).dump());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"mods/a.jar", "mods/b.jar", "mods/old.jar"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"42/null", "null/\"y\"", "null/null"}));

    json kept = metadata(MetadataKind::Schematics)["entries"];
    std::vector<std::string> keys;
    for (const auto& [key, value] : kept.items()) keys.push_back(key);
    std::vector<std::string> want{"/elsewhere/sub/house.litematic", abs_key, "house.litematic"};
    // Object keys come back sorted, and where abs_key falls depends on the temporary folder, so
    // the expected list is sorted at run time.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(keys, want);

    EXPECT_EQ(metadata(MetadataKind::Datapacks).dump(),
              R"({"worlds":{"Elsewhere":[{"filename":"d.zip"}]}})");
    EXPECT_EQ(metadata(MetadataKind::Starred).dump(),
              R"({"screenshots":[],"servers":[],"worlds":[]})");
}

TEST_F(CopyEntryToProfile, PathsMissingInTheSource) {
    fs::create_directories(game());
    test_kit::write_file(profile() / "mods" / "kept.jar", "k");
    GlobalFileProfile in_profile{"shared", "Shared", {"mods"}};
    // "mods" is absent from the instance but already in the profile, which is enough: the call
    // succeeds and still writes the default content document.
    ASSERT_TRUE(copy_entry_to_profile(data_, in_profile, "src", {}));
    EXPECT_EQ(metadata(MetadataKind::Content).dump(), R"({"items":[]})");

    GlobalFileProfile nowhere{"shared", "Shared", {"options.txt", "saves/Gone"}};
    test_kit::write_file(game() / "options.txt", "o");
    auto r = copy_entry_to_profile(data_, nowhere, "src", {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(),
              "modpack error: saves/Gone does not exist in the source instance");
    EXPECT_EQ(test_kit::contents(profile() / "options.txt"), "o");  // earlier paths stay copied
    // The failure comes before any metadata is merged, so even the default stars.json is not
    // written.
    EXPECT_FALSE(fs::exists(profile_metadata_path(profile(), MetadataKind::Starred)));
}

TEST_F(CopyEntryToProfile, SourceLinkToItsOwnParentEnds) {
    test_kit::write_file(game() / "config" / "a" / "b.toml", "b");
    fs::create_directory_symlink("..", game() / "config" / "a" / "up");
    ASSERT_TRUE(copy_entry_to_profile(data_, {"shared", "Shared", {"config"}}, "src", {}));
    EXPECT_EQ(test_kit::contents(profile() / "config" / "a" / "b.toml"), "b");
    // symlink_status doesn't follow links, so this proves that nothing was created under that
    // name, not even a dangling link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(profile() / "config" / "a" / "up")));
}

// An id with path parts gets the same error kind as an instance that doesn't exist.
TEST_F(CopyEntryToProfile, UnknownInstanceIdIsRefused) {
    auto r = copy_entry_to_profile(data_, {"shared", "Shared", {"mods"}}, "../x", {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), CoreError::Kind::InstanceNotFound);
}

}  // namespace
}  // namespace vexora
