#pragma once
// A fresh HOME and XDG folders for one test, and fake programs put first on PATH; the
// environment is restored afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "app/frame/app_state.hpp"
#include "platform/atomic_file.hpp"
#include "test_kit/scoped_env.hpp"

namespace app::testing {

class ScratchHome : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox_.emplace("vexora-native");
        root_ = sandbox_->root();
        home_ = sandbox_->home();
        std::filesystem::create_directories(root_ / "fake-bin");
        set("PATH", (root_ / "fake-bin").string() + ":/usr/bin:/bin");
        data_ = root_ / "data" / "VexoraLauncher";
        state_.core.data_dir = data_;
    }
    void TearDown() override { sandbox_.reset(); }
    void set(const char* name, const std::filesystem::path& value) {
        sandbox_->set(name, value.string());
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

    std::optional<test_kit::TempHome> sandbox_;
    std::filesystem::path root_;
    std::filesystem::path home_;
    std::filesystem::path data_;
    AppState state_;
};

}  // namespace app::testing
