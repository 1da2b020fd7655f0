#pragma once
// The screenshots that the game saved in every instance, as one list, and their deletion.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace vexora {

struct ScreenshotEntry {
    std::string name;
    std::string path;
    std::uint64_t modified = 0;  // ms since 1970 UTC; 0 before 1970
    std::uint64_t size = 0;
    std::string instance;
    bool starred = false;
};

// The .png, .jpg and .jpeg files (any case) of every instance's screenshots folder: starred
// first, then newest first, ties in instance and listing order. Never fails.
std::vector<ScreenshotEntry> list_screenshots(const std::filesystem::path& data_dir);

// Removes one screenshot by name. Fails with "invalid screenshot name" for a name holding "/",
// "\" or "..", else with the system's text such as "No such file or directory (os error 2)".
// An id that names no folder fails with "instance '{}' was not found".
std::expected<void, std::string> delete_screenshot(const std::filesystem::path& data_dir,
                                                   std::string_view instance_id,
                                                   std::string_view name);

}  // namespace vexora

template <>
struct json::Record<vexora::ScreenshotEntry> {
    using T = vexora::ScreenshotEntry;
    static constexpr std::string_view name = "ScreenshotEntry";
    static constexpr bool object_only = true;
    static constexpr auto fields =
        std::tuple{json::field("name", &T::name),         json::field("path", &T::path),
                   json::field("modified", &T::modified), json::field("size", &T::size),
                   json::field("instance", &T::instance), json::field("starred", &T::starred)};
};
