#pragma once
// The index of what the user added to an instance outside its modpack (user_content.json beside
// instance.json): content installed from the platforms and former modpack files handed over
// by unlocking. Items are matched by `path`, exactly; the index holds one item per `path`.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

struct UserItem {
    std::string name;
    std::string filename;
    std::string path;      // relative to the game folder, never with ".disabled"
    std::string category;  // the content folder
    std::optional<std::string> modrinth_id;
    std::optional<std::string> modrinth_version;
    std::string source;  // as stored: "modrinth", "curseforge", a pack state's source, or empty
    std::optional<std::int64_t> curseforge_id;
    std::optional<std::int64_t> curseforge_file;
    std::optional<std::string> version;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> icon_url;

    friend bool operator==(const UserItem&, const UserItem&) = default;
};

struct UserContent {
    std::vector<UserItem> items;

    friend bool operator==(const UserContent&, const UserContent&) = default;
};

// Items in file order; a missing, unreadable or damaged index is empty, without report. An id
// that is not a plain name names no index and reads as empty.
std::vector<UserItem> load_user_content(const InstanceContext& context);

// Writes `items` as the whole index (the first item of each `path` kept, in place), creating
// the instance folder when missing. Replaced atomically.
CoreResult<void> save_user_content(const InstanceContext& context,
                                   const std::vector<UserItem>& items);

// The index's file bytes: pretty, all thirteen keys per item, no final line break.
std::string user_content_text(const std::vector<UserItem>& items);

// The per-record lock of the instance's index (CoreContext::record_locks); an empty lock when
// the id names no index. Hold it only around one load-change-save, never twice in one chain.
std::unique_lock<std::mutex> lock_user_content(const InstanceContext& context);

// One load-change-save of the index under its lock: `change` edits the loaded items, which
// are then saved whatever it did.
CoreResult<void> change_user_content(const InstanceContext& context,
                                     const std::function<void(std::vector<UserItem>&)>& change);

}  // namespace vexora

template <>
struct json::Record<vexora::UserItem> {
    using T = vexora::UserItem;
    static constexpr std::string_view name = "UserItem";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("filename", &T::filename, Presence::Required),
        field("path", &T::path, Presence::Required),
        field("category", &T::category, Presence::Required),
        field("modrinth_id", &T::modrinth_id, Presence::Optional),
        field("modrinth_version", &T::modrinth_version, Presence::Optional),
        field("source", &T::source),
        field("curseforge_id", &T::curseforge_id, Presence::Optional),
        field("curseforge_file", &T::curseforge_file, Presence::Optional),
        field("version", &T::version, Presence::Optional),
        field("title", &T::title, Presence::Optional),
        field("description", &T::description, Presence::Optional),
        field("icon_url", &T::icon_url, Presence::Optional),
    };
};

template <>
struct json::Record<vexora::UserContent> {
    using T = vexora::UserContent;
    static constexpr std::string_view name = "UserContent";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{field("items", &T::items, Presence::Required)};
};
