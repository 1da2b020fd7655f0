/*
 * Changes process-wide state, environment variables and locale, and restores it on destruction.
 * Each change first saves the old value, and TempHome builds on that to move the home folders.
 */
#include "test_kit/scoped_env.hpp"

#include <stdlib.h>

#include <clocale>
#include <stdexcept>

namespace test_kit {

ScopedEnv::~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
}

void ScopedEnv::remember(const std::string& name) {
    const char* old = ::getenv(name.c_str());
    // A variable that was not set is kept as nullopt, apart from one set to an empty string, so
    // the destructor knows to unset it.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
}

void ScopedEnv::set(const std::string& name, const std::string& value) {
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name) {
    remember(name);
    ::unsetenv(name.c_str());
}

// Kept as a string of its own, since a later setlocale call may overwrite the text returned here.
ScopedLocale::ScopedLocale(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
    if (std::setlocale(LC_ALL, name) == nullptr)
        throw std::runtime_error(std::string("locale not installed: ") + name);
}

ScopedLocale::~ScopedLocale() { std::setlocale(LC_ALL, before_.c_str()); }

TempHome::TempHome(std::string_view prefix) : dir_(prefix) {
    std::filesystem::create_directories(home());
    env_.set("HOME", home().string());
    env_.set("XDG_DATA_HOME", (root() / "data").string());
    env_.set("XDG_CONFIG_HOME", (root() / "config").string());
    env_.set("XDG_CACHE_HOME", (root() / "cache").string());
}

}  // namespace test_kit
