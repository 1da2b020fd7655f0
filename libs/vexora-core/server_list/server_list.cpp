#include "vexora-core/server_list/server_list.hpp"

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

enum class FileState { Missing, Read, Unreadable };

struct CurrentFile {
    FileState state = FileState::Missing;
    ServerFile file;
};

// The file as it is now: a regular file over the size cap, or one that cannot be read or
// decoded, is unreadable.
CurrentFile read_current(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status)) return {};
    const auto size = fs::file_size(file, ec);
    if (ec) return {};
    if (size > kMaxServersDatSize) return {FileState::Unreadable, {}};
    auto bytes = platform::read_file(file);
    if (!bytes) return {FileState::Unreadable, {}};
    if (bytes->size() > kMaxServersDatSize) return {FileState::Unreadable, {}};
    auto read = read_server_file(*bytes);
    if (!read) return {FileState::Unreadable, {}};
    return {FileState::Read, std::move(*read)};
}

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
    key += '\x01';
    key += ip;
    return key;
}

std::vector<ServerEntry> load_server_list(const fs::path& data_dir, std::string_view instance_id) {
    const Stars stars = load_stars(data_dir, instance_id);
    std::vector<ServerEntry> rows;
    if (auto file = servers_dat_path(data_dir, instance_id)) {
        for (ServerFileEntry& entry : read_current(*file).file.servers) {
            ServerNbt& s = entry.server;
            if (s.hidden && *s.hidden != 0) continue;
            rows.push_back({std::move(s.name), std::move(s.ip), std::move(s.icon),
                            s.accept_textures, false, false});
        }
    }
    if (auto server = featured_server(data_dir, instance_id)) {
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

CoreResult<void> save_servers(const fs::path& data_dir, std::string_view instance_id,
                              const std::vector<ServerEntry>& rows) {
    auto file = servers_dat_path(data_dir, instance_id);
    if (!file) return std::unexpected(file.error());
    const fs::path folder = file->parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return std::unexpected(CoreError::io(folder, ec));

    std::vector<ServerNbt> servers;
    for (const ServerEntry& row : rows) {
        if (!row.featured)
            servers.push_back({row.name, row.ip, row.icon, row.accept_textures, std::nullopt});
    }
    const fs::path target = follow_links(*file);
    // The game's own tags and the entries the list never shows stay in the file; a file that
    // the list cannot read is kept aside.
    CurrentFile current = read_current(target);
    auto bytes = write_server_file(saved_entries(current.file.servers, servers),
                                   std::move(current.file.root));
    if (!bytes)
        return std::unexpected(CoreError::modpack("failed to write servers.dat: " + bytes.error()));
    if (current.state == FileState::Unreadable) {
        fs::path old = target;
        old += "_old";
        fs::rename(target, old, ec);
        if (ec) return std::unexpected(CoreError::io(old, ec));
    }
    if (auto written = platform::atomic_replace(target, *bytes); !written)
        return std::unexpected(CoreError::io(*file, written.error()));
    return {};
}

}  // namespace vexora
