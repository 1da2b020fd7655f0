#pragma once
// A fresh HOME and XDG folders for one test, so that no test touches the user's own.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vexora::testing {

class TempHome : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vexora-home-XXXXXX";
        root_ = mkdtemp(tmpl);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        set("HOME", root_ / "home");
        set("XDG_DATA_HOME", root_ / "data");
        set("XDG_CONFIG_HOME", root_ / "config");
        set("XDG_CACHE_HOME", root_ / "cache");
        std::filesystem::create_directories(root_ / "home");
        data_ = root_ / "data" / "VexoraLauncher";
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::filesystem::remove_all(root_);
    }
    static void set(const char* name, const std::filesystem::path& value) { setenv(name, value.c_str(), 1); }

    std::filesystem::path root_;
    std::filesystem::path data_;
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace vexora::testing
