/*
 * Holds the state of one instance as a plain value and pairs it with a table that ties each member
 * to a JSON key. The readers declared here turn text or a parsed value into an Instance or a read
 * error, and the writers turn an Instance into compact or pretty text; both directions work from
 * that one table. A new member therefore needs a row there as well, or equality compares it while
 * the JSON leaves it out. The pack source, quick play and share members are described for JSON in
 * their own headers.
 */
#pragma once
// One game instance: its version, loader, modpack origin, launch settings, branding and
// bookkeeping, as stored in instance.json and exchanged with the front end.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "json/date_time.hpp"
#include "json/error.hpp"
#include "json/record.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/instance/pack_share.hpp"
#include "vexora-core/instance/pack_source.hpp"
#include "vexora-core/instance/quick_play.hpp"

namespace json {
// A forward declaration is enough, since this header only takes a Value by reference; code that
// looks inside one includes json/value.hpp.
class Value;
}

namespace vexora {

// The initialisers give what an Instance built in code starts with. Members without one start
// empty, absent or default-built, so code that creates an instance has to fill in at least the
// ones the table marks Required.
struct Instance {
    std::string id;  // the folder name under instances
    std::string name;
    std::string minecraft_version;
    // Starts as Vanilla in code, yet its row in the table is Required, so a stored record has to
    // name its loader.
    LoaderKind loader = LoaderKind::Vanilla;
    LoaderVersion loader_version;
    std::optional<std::uint32_t> max_memory_mb;
    std::optional<std::uint32_t> min_memory_mb;
    std::optional<std::string> java_path;
    std::optional<std::string> java_policy;
    std::vector<std::string> extra_jvm_args;
    // One optional around both numbers, so a width can't be set without a height; each side is
    // limited to 65535.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> resolution;  // width, height
    std::optional<std::string> pre_launch_command;
    std::optional<std::string> post_exit_command;
    PackSource pack;
    bool featured = false;
    bool pinned = false;
    std::optional<std::string> icon;
    std::optional<std::string> banner;
    std::optional<std::string> logo;
    // Unlike `featured` and `pinned` this starts true, so an Instance built in code is locked
    // until something clears it.
    bool modpack_locked = true;
    std::optional<std::string> news_url;
    std::optional<std::string> playercount_url;
    bool show_news = true;
    bool show_playercount = true;
    json::UtcInstant created_at;
    std::optional<json::UtcInstant> last_played;
    std::uint64_t playtime_seconds = 0;
    std::optional<std::string> notes;
    std::vector<std::string> tags;
    std::optional<std::string> folder_id;
    // An absent list and an empty one are different values here and compare unequal, so don't fold
    // one into the other; the same goes for `unsup_flavors`.
    std::optional<std::vector<std::string>> optional_mods;
    std::optional<std::vector<std::string>> unsup_flavors;
    std::optional<std::string> unsup_public_key;
    std::vector<std::string> pinned_settings;
    std::optional<std::string> account_override;
    std::optional<QuickPlay> auto_join;
    std::optional<PackShare> share;
    std::optional<std::string> shared_by;
    bool shared_origin = false;
    bool global_files_enabled = true;
    std::optional<std::string> global_files_profile;
    // A missing key is a third state beside true and false: set_instance_integration stores the
    // switch when given a value and erases the key when given none.
    std::map<std::string, bool> integrations;
    std::map<std::string, std::string> schematic_folders;

    // Compares every member, bookkeeping included: two instances with equal settings but 10 and 20
    // `playtime_seconds` are unequal.
    friend bool operator==(const Instance&, const Instance&) = default;
};

// The text of instance.json: only white space may follow the record.
json::ReadResult<Instance> deserialize_Instance(std::string_view text);
// The `instance` argument of update_instance.
json::ReadResult<Instance> deserialize_Instance_arg(const json::Value& value);
// Compact, for command results and event payloads.
std::string serialize_Instance(const Instance& instance);
// Pretty, the whole text of instance.json (no final line break).
std::string serialize_Instance_pretty(const Instance& instance);

}  // namespace vexora

// Stands outside namespace vexora because a specialization of json::Record has to be declared in a
// namespace that encloses json.
template <>
struct json::Record<vexora::Instance> {
    using T = vexora::Instance;
    static constexpr std::string_view name = "Instance";
    // The keys are string literals, independent of the member names: renaming a member leaves the
    // stored format alone, while changing a key stops it from matching the instance.json files
    // already written. Five rows are Required: id, name, minecraft_version, loader and created_at.
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("minecraft_version", &T::minecraft_version, Presence::Required),
        field("loader", &T::loader, Presence::Required),
        field("loader_version", &T::loader_version),
        field("max_memory_mb", &T::max_memory_mb),
        field("min_memory_mb", &T::min_memory_mb),
        field("java_path", &T::java_path),
        field("java_policy", &T::java_policy),
        field("extra_jvm_args", &T::extra_jvm_args),
        field("resolution", &T::resolution),
        field("pre_launch_command", &T::pre_launch_command),
        field("post_exit_command", &T::post_exit_command),
        field("pack", &T::pack),
        field("featured", &T::featured),
        field("pinned", &T::pinned),
        field("icon", &T::icon),
        field("banner", &T::banner),
        field("logo", &T::logo),
        field("modpack_locked", &T::modpack_locked),
        field("news_url", &T::news_url),
        field("playercount_url", &T::playercount_url),
        field("show_news", &T::show_news),
        field("show_playercount", &T::show_playercount),
        field("created_at", &T::created_at, Presence::Required),
        field("last_played", &T::last_played),
        field("playtime_seconds", &T::playtime_seconds),
        field("notes", &T::notes),
        field("tags", &T::tags),
        field("folder_id", &T::folder_id),
        field("optional_mods", &T::optional_mods),
        field("unsup_flavors", &T::unsup_flavors),
        field("unsup_public_key", &T::unsup_public_key),
        field("pinned_settings", &T::pinned_settings),
        field("account_override", &T::account_override),
        field("auto_join", &T::auto_join),
        field("share", &T::share),
        field("shared_by", &T::shared_by),
        field("shared_origin", &T::shared_origin),
        field("global_files_enabled", &T::global_files_enabled),
        field("global_files_profile", &T::global_files_profile),
        field("integrations", &T::integrations),
        field("schematic_folders", &T::schematic_folders),
    };
};
