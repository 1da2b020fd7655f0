/*
 * Holds the settings record, its defaults and the json::Record tables that tie each member to a
 * JSON key. Reading starts from the member initialisers, overwrites what the text gives, and ends
 * in finish, which fills the one default that needs a lookup. Writing walks the same table, so a
 * new setting needs both a member and a table entry.
 */
#pragma once
// The launcher-wide settings record, settings.json, handed whole to the front end and back.

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "vexora-core/core/protected_text.hpp"

namespace json {
class Value;
}

namespace vexora {

// A folder of instances in the front end's library view.
struct InstanceFolder {
    // Both id and name must be given when a folder is read; a missing name fails the whole
    // settings record, while color and collapsed may be left out.
    std::string id;
    std::string name;
    std::optional<std::string> color;
    bool collapsed = false;
    friend bool operator==(const InstanceFolder&, const InstanceFolder&) = default;
};

struct LauncherSettings {
    // These initialisers are what an absent key reads as, so changing one also changes the outcome
    // for existing files that lack the key. Null is accepted only by the optional members:
    // "theme":null is an error, not a request for the default.
    std::uint32_t default_max_memory_mb = 4096;
    std::uint32_t default_min_memory_mb = 512;
    std::optional<std::string> java_path;
    std::string java_policy = "auto";
    bool keep_open = true;
    std::string theme = "vizad-grey";
    std::optional<std::string> accent_color;
    std::optional<std::string> pack_url;
    bool dev_mode = false;
    std::optional<std::string> curseforge_api_key;    // stored protected
    std::optional<std::string> github_token;          // stored protected
    // A key repeated inside this map is not an error; the last value wins.
    std::map<std::string, std::string> forge_tokens;  // values stored protected
    std::optional<std::string> selected_instance;
    std::optional<std::string> pre_launch_command;
    std::optional<std::string> post_exit_command;
    std::string launch_behavior = "keep";
    // In JSON an array of exactly two numbers, each at most 65535; [1920] and [70000,1080] are
    // both refused.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> default_resolution;
    bool start_minimized = false;
    bool console_on_launch = false;
    bool console_on_crash = true;
    bool console_on_quit = false;
    bool record_playtime = true;
    bool show_playtime = true;
    bool playtime_in_hours = false;
    bool discord_rpc = true;
    bool reduce_motion = false;
    // The same text as default_locale() returns, but written out separately, so a change to one
    // does not reach the other.
    std::string locale = "pt";
    bool pseudo_localize = false;
    bool high_contrast = false;
    bool close_to_tray = false;
    bool show_featured = true;
    bool global_files_enabled = false;
    std::vector<InstanceFolder> instance_folders;
    bool folders_above_instances = false;
    bool advanced_mode = false;
    bool auto_update = true;
    std::optional<std::string> last_version;
    // Reading sets no lower bound: 0 is accepted and kept as 0, while -1 is refused.
    std::uint64_t download_concurrency = 16;
    std::vector<std::string> manual_download_folders;  // by default the Downloads folder

    friend bool operator==(const LauncherSettings&, const LauncherSettings&) = default;
};

std::string default_locale();
// The current user's Downloads folder, or none when it cannot be resolved.
std::optional<std::string> downloads_folder();
// Holds one folder, or none when downloads_folder() gives none.
std::vector<std::string> default_manual_download_folders();
// Differs from LauncherSettings{} in that manual_download_folders is filled in.
LauncherSettings default_launcher_settings();

// The text of settings.json: only white space may follow the record. Kept values that do not
// unprotect are read sealed (protected_text.hpp); load_settings takes them out.
json::ReadResult<LauncherSettings> deserialize_LauncherSettings(std::string_view text);
// The `settings` argument of save_settings.
json::ReadResult<LauncherSettings> deserialize_LauncherSettings_from_value(
    const json::Value& value);
// Compact, with clear values, for the front end.
std::string serialize_LauncherSettings(const LauncherSettings& settings);
// Pretty, with protected values, for the file; the protection key must exist.
std::string serialize_LauncherSettings_pretty(const LauncherSettings& settings);

}  // namespace vexora

template <>
struct json::Record<vexora::InstanceFolder> {
    using T = vexora::InstanceFolder;
    static constexpr std::string_view name = "InstanceFolder";
    // The order counts, because a folder may also be given as an array read by position:
    // ["f","Favourites"] sets id and name, while ["f"] fails for want of a name.
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required), field("name", &T::name, Presence::Required),
        field("color", &T::color), field("collapsed", &T::collapsed)};
};

template <>
struct json::Record<vexora::LauncherSettings> {
    using T = vexora::LauncherSettings;
    static constexpr std::string_view name = "LauncherSettings";
    // The order here is the order of the written keys and also the position of each value when the
    // record is given as an array, so an entry put in the middle shifts all later ones. The three
    // token fields go through codecs of their own, which protect the values in the file.
    // show_featured can also be read from "show_featured_servers" but is written under its own
    // name only; a text with both keys is refused as a duplicate.
    static constexpr auto fields = std::tuple{
        field("default_max_memory_mb", &T::default_max_memory_mb),
        field("default_min_memory_mb", &T::default_min_memory_mb),
        field("java_path", &T::java_path),
        field("java_policy", &T::java_policy),
        field("keep_open", &T::keep_open),
        field("theme", &T::theme),
        field("accent_color", &T::accent_color),
        field("pack_url", &T::pack_url),
        field("dev_mode", &T::dev_mode),
        field<vexora::ProtectedOptionalText>("curseforge_api_key", &T::curseforge_api_key),
        field<vexora::ProtectedOptionalText>("github_token", &T::github_token),
        field<vexora::ProtectedTextMap>("forge_tokens", &T::forge_tokens),
        field("selected_instance", &T::selected_instance),
        field("pre_launch_command", &T::pre_launch_command),
        field("post_exit_command", &T::post_exit_command),
        field("launch_behavior", &T::launch_behavior),
        field("default_resolution", &T::default_resolution),
        field("start_minimized", &T::start_minimized),
        field("console_on_launch", &T::console_on_launch),
        field("console_on_crash", &T::console_on_crash),
        field("console_on_quit", &T::console_on_quit),
        field("record_playtime", &T::record_playtime),
        field("show_playtime", &T::show_playtime),
        field("playtime_in_hours", &T::playtime_in_hours),
        field("discord_rpc", &T::discord_rpc),
        field("reduce_motion", &T::reduce_motion),
        field("locale", &T::locale),
        field("pseudo_localize", &T::pseudo_localize),
        field("high_contrast", &T::high_contrast),
        field("close_to_tray", &T::close_to_tray),
        field("show_featured", &T::show_featured, Presence::Defaulted, "show_featured_servers"),
        field("global_files_enabled", &T::global_files_enabled),
        field("instance_folders", &T::instance_folders),
        field("folders_above_instances", &T::folders_above_instances),
        field("advanced_mode", &T::advanced_mode),
        field("auto_update", &T::auto_update),
        field("last_version", &T::last_version),
        field<json::UsizeCodec>("download_concurrency", &T::download_concurrency),
        field("manual_download_folders", &T::manual_download_folders),
    };
    // The Downloads folder is looked up once per read, and only when the key was absent.
    static void finish(T& out, const std::bitset<39>& seen) {
        // 38 is the zero-based position of manual_download_folders, the last of the 39 fields, so
        // this index and the size of the bitset must follow the table. An explicit empty list
        // counts as seen and stays empty.
        if (!seen[38]) out.manual_download_folders = vexora::default_manual_download_folders();
    }
};
