#pragma once
// What the browsing tests share: a data folder whose endpoints.json points Modrinth, both
// CurseForge APIs and the Modrinth site at one scripted fake on 127.0.0.1, a CurseForge key in
// the settings, instances made on disk, and CurseForge pacing on a recorded clock so no test
// sleeps through it. The fake can be stopped to show what is answered from the caches.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/tests/cf_test_clients.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/temp_home.hpp"
#include "vexora/build_config.hpp"

namespace vexora::testing {

class BrowseFakes : public TempHome {
protected:
    static constexpr const char* kModrinth = "/mr";
    static constexpr const char* kCurseforge = "/cf";
    static constexpr const char* kProxy = "/cf-proxy";
    static constexpr const char* kSite = "/site";

    void SetUp() override {
        TempHome::SetUp();
        web_ = std::make_unique<test_kit::ScriptedServer>();
        ASSERT_TRUE(web_->start());
        base_ = web_->base();
        std::filesystem::create_directories(data_ / "instances");
        test_kit::write_file(data_ / "endpoints.json",
                             R"({"modrinth_api":")" + base_ + kModrinth +
                                 R"(","curseforge_api":")" + base_ + kCurseforge +
                                 R"(","curseforge_proxy":")" + base_ + kProxy +
                                 R"(","modrinth_site":")" + base_ + kSite + R"("})");
        core_.data_dir = data_;
        core_.curseforge_pacer = pacer_.pacer();
        set_curseforge_key("cf-key");
    }

    // Without a key of its own a build leaves CurseForge to the user's key.
    static bool build_curseforge_key_is_blank() { return is_blank(build::kCurseforgeApiKey); }

    test_kit::ScriptedServer& web() { return *web_; }
    // Every later request is refused: the port stays closed.
    void stop_web() { web_.reset(); }

    std::string mr(const std::string& path) const { return kModrinth + path; }
    std::string cf(const std::string& path) const { return kCurseforge + path; }

    void set_curseforge_key(const std::string& key) {
        LauncherSettings settings = default_launcher_settings();
        settings.curseforge_api_key = key;
        ASSERT_TRUE(store_settings(core_, settings));
    }

    // A stored instance of that game version and loader.
    void make_instance(const std::string& id, const std::string& game_version, LoaderKind loader) {
        Instance instance;
        instance.id = id;
        instance.name = id;
        instance.minecraft_version = game_version;
        instance.loader = loader;
        ASSERT_TRUE(create_instance(data_, instance));
    }

    // The query pairs of the last request to `path`; empty after a reported failure.
    test_kit::Pairs last_query(const std::string& path) {
        auto seen = web_->requests_to(path);
        if (seen.empty()) {
            ADD_FAILURE() << "no request to " << path;
            return {};
        }
        return seen.back().query;
    }

    std::filesystem::path modrinth_cache() const { return data_ / "shared" / "modrinth-cache"; }

    CoreContext core_;
    std::string base_;
    RecordingPacer pacer_;

private:
    std::unique_ptr<test_kit::ScriptedServer> web_;
};

}  // namespace vexora::testing
