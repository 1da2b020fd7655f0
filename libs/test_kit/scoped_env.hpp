#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_kit/files.hpp"

namespace test_kit {

// Sets or unsets environment variables for one test and puts back what was there before.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // Newest first, so a variable changed twice ends as it began.
    ~ScopedEnv();
    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);

private:
    void remember(const std::string& name);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Switches the process's C library locale (every category) for one test and puts back the one
// before. The locale is global to the process: no other thread may depend on it meanwhile.
// Throws std::runtime_error when the locale is not installed.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name);
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    ~ScopedLocale();

private:
    std::string before_;
};

// A fresh folder standing in for the user's own: HOME at its home/ (made), XDG_DATA_HOME,
// XDG_CONFIG_HOME and XDG_CACHE_HOME at its data/, config/ and cache/ (left for the code under
// test to make). The environment is put back, then the folder removed.
class TempHome {
public:
    explicit TempHome(std::string_view prefix = "vexora-home");
    const std::filesystem::path& root() const { return dir_.path(); }
    std::filesystem::path home() const { return root() / "home"; }
    // Further changes, put back with the others.
    void set(const std::string& name, const std::string& value) { env_.set(name, value); }
    void unset(const std::string& name) { env_.unset(name); }

private:
    TempDir dir_;
    ScopedEnv env_;
};

}  // namespace test_kit
