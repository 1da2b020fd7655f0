/*
 * Reads, normalises and writes the list of global-files profiles kept in the data folder. Loading
 * passes each stored id and path through the shared rules, so later code can compare ids exactly
 * and join the paths below a folder. Saving writes the profiles as given and does not apply those
 * rules. The gate ties the parts together: settings switch first, then the load, then a write of
 * the loaded profiles when no file is there.
 */
#include "vexora-core/global_files/global_files_config.hpp"

#include <fmt/format.h>

#include <set>
#include <system_error>
#include <unordered_set>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"
#include "platform/file_io.hpp"
#include "platform/unicode_space.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/global_files/file_ops.hpp"
#include "vexora-core/settings/store.hpp"

namespace vexora {

namespace {

constexpr std::string_view kContext = "global files config";
constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";
constexpr std::string_view kDefaultId = "default";

// Written as plain ranges because std::isalnum depends on the locale and must not be given a
// negative char, which a byte of a non-ASCII character can be.
bool ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

using global_files_detail::split_slash;

// Expects a non-empty path already converted to "/" and trimmed, as normalize_global_paths does.
// Refuses a drive prefix such as "C:", a leading "." and a ".." at any depth, so "config/../mods"
// fails even though it would stay inside the game folder.
bool valid_global_path(std::string_view path) {
    if (path.starts_with('/')) return false;
    if (path.size() >= 2 && ascii_letter(path[0]) && path[1] == ':') return false;
    auto parts = split_slash(path);
    if (parts.front() == ".") return false;
    for (auto part : parts) {
        if (part == "..") return false;
    }
    return true;
}

// Rewrites the file in place: the configuration is the user's file, so an editor's link or
// hard link at that name keeps pointing at it.
std::error_code write_in_place(const path& file, std::string_view bytes) {
    auto fd = platform::open_file(file, platform::OpenMode::write_truncate);
    if (!fd) return fd.error();
    std::error_code ec;
    if (auto written = platform::write_all(fd->get(), bytes); !written) ec = written.error();
    // Closed after a failed write too: its own failure is reported only when the write went well.
    if (auto closed = platform::close_file(*fd); !closed && !ec) ec = closed.error();
    return ec;
}

}  // namespace

GlobalFileProfile default_global_profile() { return {std::string(kDefaultId), "Default", {}}; }

GlobalFilesConfig default_global_files_config() { return {{default_global_profile()}}; }

std::string profile_id_from_name(std::string_view name) {
    // Every byte of a non-ASCII character becomes "-", which the join below collapses to one.
    std::string id;
    for (char c : platform::trim_unicode_space(name)) {
        if (!ascii_alnum(c)) {
            // One "-" stands for a whole run, and none is added at the start: "A & B!" grows as
            // "a", "a-", "a-b", "a-b-", and the last "-" is dropped after the loop.
            if (!id.empty() && id.back() != '-') id += '-';
            continue;
        }
        id += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (!id.empty() && id.back() == '-') id.pop_back();
    if (id.empty()) return "profile";
    return id;
}

CoreResult<std::vector<std::string>> normalize_global_paths(const std::vector<std::string>& paths) {
    std::set<std::string> valid;
    for (const auto& raw : paths) {
        std::string path = raw;
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        std::size_t first = path.find_first_not_of('/');
        // An empty entry, or one made of slashes only, is skipped rather than refused.
        if (first == std::string::npos) continue;
        std::size_t last = path.find_last_not_of('/');
        // Trimmed before the check, so "\config\" arrives there as "config" and is accepted
        // instead of failing as an absolute path.
        path = path.substr(first, last - first + 1);
        if (!valid_global_path(path))
            return std::unexpected(
                CoreError::modpack(fmt::format("invalid global file path: {}", path)));
        valid.insert(std::move(path));
    }
    std::vector<std::string> kept;
    // The set is sorted, so a folder comes before the paths below it. All kept entries are
    // compared, not just the last: "config", "config-old", "config/a" sort in that order, and
    // "config/a" is covered by the first. Asking for "/" after the prefix is what keeps
    // "config-old"; that index exists because an equal path was matched before.
    for (const auto& path : valid) {
        bool covered = false;
        for (const auto& folder : kept) {
            if (path == folder || (path.starts_with(folder) && path[folder.size()] == '/')) {
                covered = true;
                break;
            }
        }
        if (!covered) kept.push_back(path);
    }
    return kept;
}

std::optional<std::size_t> find_profile(const GlobalFilesConfig& config, std::string_view id) {
    for (std::size_t i = 0; i < config.profiles.size(); ++i) {
        if (config.profiles[i].id == id) return i;
    }
    return std::nullopt;
}

CoreResult<GlobalFilesConfig> load_global_files_config(const path& data_dir) {
    path file = global_files_config_path(data_dir);
    GlobalFilesConfig stored;
    auto text = platform::read_file(file);
    if (!text) {
        // Only a missing file means the defaults. Another read error is returned, so that the gate
        // does not go on with defaults in place of a file it could not read.
        if (text.error() != std::errc::no_such_file_or_directory)
            return std::unexpected(CoreError::io(file, text.error()));
        stored = default_global_files_config();
    } else {
        if (!utf8::is_well_formed(*text))
            return std::unexpected(CoreError::io(file, std::string(kNotUtf8)));
        auto parsed = json::read_text<GlobalFilesConfig>(*text);
        if (!parsed)
            return std::unexpected(CoreError::serialization(std::string(kContext), parsed.error()));
        stored = std::move(*parsed);
    }

    GlobalFilesConfig config;
    std::unordered_set<std::string> seen;
    for (auto& profile : stored.profiles) {
        profile.id = profile_id_from_name(profile.id);
        // Runs after the id is normalised, so the replacement name is never empty.
        if (platform::trim_unicode_space(profile.name).empty()) profile.name = profile.id;
        auto paths = normalize_global_paths(profile.paths);
        if (!paths) return std::unexpected(paths.error());
        profile.paths = std::move(*paths);
        // The first profile with an id wins: "My Pack" and "my-pack" both become "my-pack", and
        // the second is dropped. Its paths were already checked above, so an invalid path in a
        // dropped duplicate still fails the whole load.
        if (!seen.insert(profile.id).second) continue;
        config.profiles.push_back(std::move(profile));
    }
    // Callers fall back to "default", so it is put in front when the file has none. A stored
    // "Default" was lowercased above and counts as present.
    if (!find_profile(config, kDefaultId))
        config.profiles.insert(config.profiles.begin(), default_global_profile());
    return config;
}

// Creates the data folder when needed, then replaces the whole list: a profile left out of
// `profiles` is gone from the file.
CoreResult<void> save_global_files_config(const path& data_dir,
                                          const std::vector<GlobalFileProfile>& profiles) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (ec) return std::unexpected(CoreError::io(data_dir, ec));
    std::string text = json::to_text(GlobalFilesConfig{profiles}, json::Layout::Pretty);
    path file = global_files_config_path(data_dir);
    if (auto written = write_in_place(file, text))
        return std::unexpected(CoreError::io(file, written));
    return {};
}

CoreResult<void> require_global_files_enabled(const path& data_dir) {
    auto settings = load_settings(data_dir);
    if (!settings) return std::unexpected(settings.error());
    if (!settings->global_files_enabled)
        return std::unexpected(CoreError::modpack("Global Files is disabled in launcher settings"));
    return {};
}

CoreResult<GlobalFilesConfig> global_files_enabled_gate(const path& data_dir) {
    if (auto enabled = require_global_files_enabled(data_dir); !enabled)
        return std::unexpected(enabled.error());
    auto config = load_global_files_config(data_dir);
    if (!config) return config;
    std::error_code ec;
    // The loaded value looks the same for a missing file and for a stored default, so the file
    // itself is looked for. A failed query also leads to the save, whose error is then returned.
    auto status = std::filesystem::status(global_files_config_path(data_dir), ec);
    if (ec || !std::filesystem::exists(status)) {
        if (auto saved = save_global_files_config(data_dir, config->profiles); !saved)
            return std::unexpected(saved.error());
    }
    return config;
}

}  // namespace vexora
