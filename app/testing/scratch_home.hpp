#pragma once
// A fresh HOME and XDG folders for one test, and fake programs put first on PATH; the
// environment is restored afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "app/frame/app_state.hpp"
#include "platform/atomic_file.hpp"

namespace app::testing {

class ScratchHome : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vexora-native-XXXXXX";
        root_ = mkdtemp(tmpl);
        for (const char* name :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "PATH"}) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        home_ = root_ / "home";
        set("HOME", home_);
        set("XDG_DATA_HOME", root_ / "data");
        set("XDG_CONFIG_HOME", root_ / "config");
        set("XDG_CACHE_HOME", root_ / "cache");
        std::filesystem::create_directories(home_);
        std::filesystem::create_directories(root_ / "fake-bin");
        set("PATH", (root_ / "fake-bin").string() + ":/usr/bin:/bin");
        data_ = root_ / "data" / "VexoraLauncher";
        state_.core.data_dir = data_;
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(root_);
    }
    static void set(const char* name, const std::filesystem::path& value) {
        setenv(name, value.c_str(), 1);
    }

    // A program on PATH that appends each of its arguments as one line to `record`.
    std::filesystem::path fake_program(const std::string& name) {
        std::filesystem::path record = root_ / (name + ".args");
        std::filesystem::path program = root_ / "fake-bin" / name;
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >>'"
                               << record.string() << ".part'\nmv '" << record.string() << ".part' '"
                               << record.string() << "'\n";
        ::chmod(program.c_str(), 0755);
        return record;
    }
    // What a fake program recorded, once it has run; empty if it never does.
    static std::string wait_for_record(const std::filesystem::path& record) {
        for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto text = platform::read_file(record);
        std::filesystem::remove(record);
        return text ? *text : std::string();
    }

    std::filesystem::path root_;
    std::filesystem::path home_;
    std::filesystem::path data_;
    AppState state_;
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace app::testing
