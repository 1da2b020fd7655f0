/*
 * Builds the server rows of one instance and writes edited rows back. Loading scans the file,
 * drops hidden entries, puts the featured pack's server first and marks the stars; icon texts are
 * left out and fetched one at a time by load_server_icon, which scans again and finds the server
 * by exact name and address. Saving reads the current file anew, merges the rows into it and
 * replaces it. No state is kept between calls here, so each works on the file as it stands at that
 * moment.
 */
#include "vexora-core/server_list/server_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/featured/featured_packs.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/server_list/server_file.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/world/stars.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaultPortSuffix = ":25565";

// Missing and Unreadable both give no entries, but a save moves an Unreadable file aside before
// writing and just creates a Missing one.
enum class FileState { Missing, Read, Unreadable };

struct CurrentBytes {
    FileState state = FileState::Missing;
    std::string bytes;
};

// The file's bytes as they are now: a regular file over the size cap, or one that cannot be
// read, is unreadable.
CurrentBytes read_current_bytes(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status)) return {};
    const auto size = fs::file_size(file, ec);
    if (ec) return {};
    if (size > kMaxServersDatSize) return {FileState::Unreadable, {}};
    auto bytes = platform::read_file(file);
    // Checked again because the file can grow between the size query and the read.
    if (!bytes || bytes->size() > kMaxServersDatSize) return {FileState::Unreadable, {}};
    return {FileState::Read, std::move(*bytes)};
}

struct CurrentFile {
    FileState state = FileState::Missing;
    ServerFile file;
};

// The file as it is now, decoded; one that does not decode is unreadable.
CurrentFile read_current(const fs::path& file) {
    CurrentBytes current = read_current_bytes(file);
    if (current.state != FileState::Read) return {current.state, {}};
    auto read = read_server_file(current.bytes);
    if (!read) return {FileState::Unreadable, {}};
    return {FileState::Read, std::move(*read)};
}

// The entries of the instance's file without their icons' text, and its bytes, which hold it;
// none when the file is missing or does not read.
struct ScannedFile {
    std::string bytes;
    std::vector<ServerSpot> spots;
};
ScannedFile scan_current(const fs::path& data_dir, std::string_view instance_id) {
    auto file = servers_dat_path(data_dir, instance_id);
    if (!file) return {};
    CurrentBytes current = read_current_bytes(*file);
    if (current.state != FileState::Read) return {};
    auto spots = scan_server_file(current.bytes);
    if (!spots) return {};
    // The spots hold offsets, not pointers, so they stay valid when the bytes move to a new
    // string.
    return {std::move(current.bytes), std::move(*spots)};
}

bool is_hidden(const ServerNbt& s) { return s.hidden && *s.hidden != 0; }

// Where the path's links lead, so that a replace keeps a link made by global files a link. A
// loop ends after a bounded number of steps on the last name reached.
fs::path follow_links(fs::path file) {
    for (int step = 0; step < 40; ++step) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(file, ec)) || ec) break;
        fs::path target = fs::read_symlink(file, ec);
        if (ec) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// The featured pack's server when the settings, the instance and the pack list give one.
std::optional<FeaturedServer> featured_server(const fs::path& data_dir, std::string_view id) {
    auto settings = load_settings(data_dir);
    // Settings that fail to load do not hide the featured server; a loaded show_featured of false
    // does.
    if (settings && !settings->show_featured) return std::nullopt;
    auto instance = load_instance(data_dir, id);
    if (!instance || !instance->featured) return std::nullopt;
    for (const FeaturedPack& pack : builtin_featured_packs()) {
        if (pack.id == id) return pack.server;
    }
    return std::nullopt;
}

}  // namespace

std::string normalize_server_address(std::string_view address) {
    std::string out(platform::trim_unicode_space(address));
    // Trimming comes first, or a trailing space would hide the port. A padded `HOST:25565` becomes
    // `host`, while `host:25566` keeps its port. Letters outside A-Z stay as they are.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (out.ends_with(kDefaultPortSuffix)) out.resize(out.size() - kDefaultPortSuffix.size());
    return out;
}

bool same_server_address(std::string_view a, std::string_view b) {
    return normalize_server_address(a) == normalize_server_address(b);
}

std::string server_star_key(std::string_view name, std::string_view ip) {
    std::string key(name);
    // The separator keeps `ab` with `c` apart from `a` with `bc`. The address goes in as written,
    // so a changed port or letter case gives another key and the star is no longer found.
    key += '\x01';
    key += ip;
    return key;
}

std::vector<ServerEntry> load_server_list(const fs::path& data_dir, std::string_view instance_id) {
    const Stars stars = load_stars(data_dir, instance_id);
    std::vector<ServerEntry> rows;
    for (ServerSpot& spot : scan_current(data_dir, instance_id).spots) {
        ServerNbt& s = spot.server;
        if (is_hidden(s)) continue;
        rows.push_back({std::move(s.name), std::move(s.ip), std::nullopt, s.accept_textures, false,
                        false, spot.icon_at.has_value()});
    }
    if (auto server = featured_server(data_dir, instance_id)) {
        // Compared in normalized form, so a user's own row for the same host with other letter
        // case or the default port is not shown beside the featured one.
        std::erase_if(
            rows, [&](const ServerEntry& row) { return same_server_address(row.ip, server->ip); });
        rows.insert(rows.begin(),
                    ServerEntry{server->name, server->ip, std::nullopt, std::nullopt, true, true});
    }
    for (ServerEntry& row : rows) {
        if (row.featured) continue;
        const std::string key = server_star_key(row.name, row.ip);
        row.starred = std::ranges::find(stars.servers, key) != stars.servers.end();
    }
    return rows;
}

CoreResult<std::optional<std::string>> load_server_icon(const fs::path& data_dir,
                                                        std::string_view instance_id,
                                                        std::string_view name,
                                                        std::string_view ip) {
    // scan_current turns a bad path into an empty result, so the path is resolved here first to
    // report its own error.
    if (auto file = servers_dat_path(data_dir, instance_id); !file)
        return std::unexpected(file.error());
    const ScannedFile scanned = scan_current(data_dir, instance_id);
    for (const ServerSpot& spot : scanned.spots) {
        if (is_hidden(spot.server) || spot.server.name != name || spot.server.ip != ip) continue;
        // Found without an icon is a success holding none; a server not found is the error below.
        if (!spot.icon_at) return std::nullopt;
        return icon_text(scanned.bytes, *spot.icon_at);
    }
    return std::unexpected(CoreError::other(fmt::format(
        "server '{}' at '{}' is not in the server list of instance '{}'", name, ip, instance_id)));
}

CoreResult<void> save_servers(const fs::path& data_dir, std::string_view instance_id,
                              const std::vector<ServerEntry>& rows) {
    auto file = servers_dat_path(data_dir, instance_id);
    if (!file) return std::unexpected(file.error());
    const fs::path folder = file->parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return std::unexpected(CoreError::io(folder, ec));

    std::vector<SavedRow> servers;
    // A featured row comes from the pack list and is not stored. A row loaded with has_icon
    // carries no icon text, so the flag becomes keep_icon and the file's icon survives.
    for (const ServerEntry& row : rows) {
        if (!row.featured)
            servers.push_back(
                {{row.name, row.ip, row.icon, row.accept_textures, std::nullopt}, row.has_icon});
    }
    const fs::path target = follow_links(*file);
    // The game's own tags and the entries the list never shows stay in the file; a file that
    // the list cannot read is kept aside.
    CurrentFile current = read_current(target);
    // After an Unreadable file both parts are empty and the result holds just the rows. Encoding
    // comes before the rename, so a failure here leaves the old file in place.
    auto bytes = write_server_file(saved_entries(current.file.servers, servers),
                                   std::move(current.file.root));
    if (!bytes)
        return std::unexpected(CoreError::modpack("failed to write servers.dat: " + bytes.error()));
    // The replace below would overwrite the file, so it is renamed first: `servers.dat` becomes
    // `servers.dat_old`.
    if (current.state == FileState::Unreadable) {
        fs::path old = target;
        old += "_old";
        fs::rename(target, old, ec);
        if (ec) return std::unexpected(CoreError::io(old, ec));
    }
    // The target, not the path asked for, is replaced, or a link there would turn into a plain
    // file.
    if (auto written = platform::atomic_replace(target, *bytes); !written)
        return std::unexpected(CoreError::io(*file, written.error()));
    return {};
}

}  // namespace vexora
