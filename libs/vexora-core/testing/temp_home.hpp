#pragma once
// A fresh HOME and XDG folders for one test, so that no test touches the user's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "test_kit/scoped_env.hpp"

namespace vexora::testing {

class TempHome : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox_.emplace("vexora-home");
        root_ = sandbox_->root();
        data_ = root_ / "data" / "VexoraLauncher";
    }
    void TearDown() override { sandbox_.reset(); }
    void set(const char* name, const std::filesystem::path& value) {
        sandbox_->set(name, value.string());
    }

    std::optional<test_kit::TempHome> sandbox_;
    std::filesystem::path root_;
    std::filesystem::path data_;
};

}  // namespace vexora::testing
