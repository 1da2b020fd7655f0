#pragma once
// The worlds of an instance's saves folder: the rows of the world list, the icon path, deletion,
// and the two checks the other world commands share (`is_safe_file_name`, `directory_size`).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/remove_tree.hpp"

namespace vexora {

// One row of the world list.
struct WorldEntry {
    std::string folder;
    std::string name;
    bool icon = false;
    std::int64_t last_played = 0;
    std::int32_t game_mode = -1;
    bool hardcore = false;
    std::int32_t difficulty = -1;
    std::optional<std::string> version_name;
    std::uint64_t size_bytes = 0;
    std::uint64_t datapack_count = 0;
    std::optional<std::int64_t> seed;
    bool starred = false;
    // The seed's decimal text: a page that decodes JSON numbers as doubles keeps only 53 bits of
    // `seed`. Set together with `seed`.
    std::optional<std::string> seed_text;
};

// True when `name` may be joined to a folder as one entry inside it: not empty, not ".", no
// "/", "\\" or NUL, and no ".." anywhere. Unlike the platform's plain-component check it
// allows ':', which world names may hold.
bool is_safe_file_name(std::string_view name);

// The total size of everything below `folder` except links, which are neither followed nor
// counted. Sizes come from each entry's own lstat; no file is opened. Never fails.
std::uint64_t directory_size(const std::filesystem::path& folder);

// The worlds of a saves folder, largest last_played first (stable), `starred` false. A world is
// a folder (links followed) holding level.dat, with a UTF-8 name. Never fails.
std::vector<WorldEntry> scan_worlds(const std::filesystem::path& saves);

// scan_worlds of the instance's saves with the starred worlds marked. An id that names no
// folder gives an empty list.
std::vector<WorldEntry> list_worlds(const std::filesystem::path& data_dir,
                                    std::string_view instance_id);

// The path of icon.png in the world folder when something is there; none for an unsafe name
// or an id that names no folder.
std::optional<std::string> world_icon(const std::filesystem::path& data_dir,
                                      std::string_view instance_id, std::string_view folder);

// Removes the world folder with `remove`; a world that is a link loses the link, never its
// target. Nothing there, or a file, is a success. "invalid world folder" for an unsafe name; an
// id that names no folder fails with "instance '{}' was not found" first.
CoreResult<void> delete_world(const std::filesystem::path& data_dir, std::string_view instance_id,
                              std::string_view folder, RemoveTree remove = remove_tree);

}  // namespace vexora

template <>
struct json::Record<vexora::WorldEntry> {
    using T = vexora::WorldEntry;
    static constexpr std::string_view name = "WorldEntry";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        json::field("folder", &T::folder, json::Presence::Required),
        json::field("name", &T::name, json::Presence::Required),
        json::field("icon", &T::icon),
        json::field("last_played", &T::last_played),
        json::field("game_mode", &T::game_mode),
        json::field("hardcore", &T::hardcore),
        json::field("difficulty", &T::difficulty),
        json::field("version_name", &T::version_name, json::Presence::Optional),
        json::field("size_bytes", &T::size_bytes),
        json::field("datapack_count", &T::datapack_count),
        json::field("seed", &T::seed, json::Presence::Optional),
        json::field("starred", &T::starred),
        json::field("seed_text", &T::seed_text, json::Presence::Optional),
    };
};
