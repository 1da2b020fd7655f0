/*
 * Builds an instance on disk for content tests. Free functions make a jar, a manifest entry or an
 * index entry from a path, and the fixture writes them to the places under the instance folder
 * that a test needs. The path helpers and the writers go through one shared id, so everything a
 * test puts down belongs to the same instance. SetUp points the context at the test's data
 * directory but writes no record: a test that needs one calls make_record itself.
 */
#pragma once
// An instance folder built in the test: its record, packwiz.json, user_content.json and the
// files of its game folder, under a sandboxed HOME.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "packwiz/state/manifest.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora::content_testing {

namespace fs = std::filesystem;

// A small real jar whose bytes name it, so a test can tell which file ended up where.
inline std::string jar(const std::string& tag) {
    return test_kit::zip(std::map<std::string, std::string>{{"tag.txt", tag}});
}

inline packwiz::ManagedMod managed(std::string path,
                                   std::optional<std::string> modrinth_id = std::nullopt,
                                   std::optional<std::int64_t> curseforge_id = std::nullopt) {
    packwiz::ManagedMod mod;
    mod.name = fs::path(path).filename().string();
    mod.filename = mod.name;
    // The file name is taken before the move, and the category is cut from the stored path
    // afterwards because the parameter has been emptied by then. "mods/a.jar" gives the name
    // "a.jar" and the category "mods".
    mod.path = std::move(path);
    mod.side = "both";
    mod.category = mod.path.substr(0, mod.path.find('/'));
    mod.modrinth_id = std::move(modrinth_id);
    mod.curseforge_id = curseforge_id;
    return mod;
}

inline UserItem item(std::string path, std::string name,
                     std::optional<std::string> modrinth_id = std::nullopt) {
    UserItem it;
    it.name = std::move(name);
    it.filename = fs::path(path).filename().string();
    it.path = std::move(path);
    it.category = it.path.substr(0, it.path.find('/'));
    it.source = modrinth_id ? "modrinth" : "";
    it.modrinth_id = std::move(modrinth_id);
    return it;
}

class ContentInstance : public vexora::testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
    }

    fs::path folder() const { return data_ / "instances" / id_; }
    fs::path game() const { return folder() / "minecraft"; }
    InstanceContext context() const { return instance_context(core_, id_); }

    // The assertion inside ends only this helper, so a test carries on after a failed creation,
    // with the failure recorded.
    void make_record(bool locked) {
        Instance instance;
        instance.id = id_;
        instance.name = "Content";
        instance.minecraft_version = "1.20.1";
        instance.created_at = {1700000000, 0};
        instance.modpack_locked = locked;
        ASSERT_TRUE(create_instance(data_, instance));
    }
    // The path is joined as given, so "../outside.jar" lands in the instance folder, beside the
    // game folder.
    void put(const std::string& rel, const std::string& bytes) {
        test_kit::write_file(game() / rel, bytes);
    }
    void put_jar(const std::string& rel) { put(rel, jar(rel)); }
    void write_packwiz(const std::vector<packwiz::ManagedMod>& mods) {
        packwiz::Manifest manifest;
        manifest.mods = mods;
        test_kit::write_file(folder() / "packwiz.json", packwiz::manifest_text(manifest));
    }
    void write_index(const std::vector<UserItem>& items) {
        test_kit::write_file(folder() / "user_content.json", user_content_text(items));
    }
    std::string index_text() const { return test_kit::contents(folder() / "user_content.json"); }

    CoreContext core_;
    std::string id_ = "inst";
};

}  // namespace vexora::content_testing
