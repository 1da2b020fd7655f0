#pragma once
// What the front end shows about Java for one instance: the system's Java, the managed
// runtimes, the major the game version needs and the launcher's Java settings.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "java/runtimes.hpp"
#include "java/system_java.hpp"
#include "json/record.hpp"

namespace java {

struct JavaInfo {
    std::optional<JavaRuntime> system;
    std::vector<JavaRuntime> runtimes;
    std::uint32_t required_major = 0;
    std::string policy;
    std::optional<std::string> custom_path;

    bool operator==(const JavaInfo&) const = default;
};

// The launcher's Java settings, as stored.
struct JavaSettings {
    std::string policy = "auto";
    std::optional<std::string> custom_path;
};

// Probes the system Java found in `places` and every runtime of `jvm_dir`; reads only.
JavaInfo java_status(const std::filesystem::path& jvm_dir, std::string_view game_version,
                     JavaSettings settings, const SystemJavaPlaces& places);

}  // namespace java

template <>
struct json::Record<java::JavaInfo> {
    using T = java::JavaInfo;
    static constexpr std::string_view name = "JavaInfo";
    static constexpr auto fields =
        std::tuple{field("system", &T::system, Presence::Optional),
                   field("runtimes", &T::runtimes, Presence::Required),
                   field("required_major", &T::required_major, Presence::Required),
                   field("policy", &T::policy, Presence::Required),
                   field("custom_path", &T::custom_path, Presence::Optional)};
};
