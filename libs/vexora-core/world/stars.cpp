/*
 * Reads and changes the star lists that an instance keeps in one JSON file. Loading turns any
 * failure into empty lists, while toggling reports its errors. A toggle reads the whole file,
 * changes one list and replaces the file, holding that file's lock from the read to the write.
 */
#include "vexora-core/world/stars.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

namespace {

// Accepts singular and plural spellings. The pointer leads into the `stars` passed in, so it must
// not outlive that object; null means an unknown kind.
std::vector<std::string>* select_list(Stars& stars, std::string_view kind) {
    if (kind == "world" || kind == "worlds") return &stars.worlds;
    if (kind == "server" || kind == "servers") return &stars.servers;
    if (kind == "screenshot" || kind == "screenshots") return &stars.screenshots;
    return nullptr;
}

Stars load_stars_file(const std::filesystem::path& file) {
    auto text = platform::read_file(file);
    if (!text) return {};
    auto stars = json::read_text<Stars>(*text);
    if (!stars) return {};
    return std::move(*stars);
}

}  // namespace

Stars load_stars(const std::filesystem::path& data_dir, std::string_view instance_id) {
    auto file = instance_stars_path(data_dir, instance_id);
    if (!file) return {};
    return load_stars_file(*file);
}

CoreResult<bool> toggle_star(const CoreContext& core, std::string_view instance_id,
                             std::string_view kind, const std::string& key) {
    Stars probe;
    if (select_list(probe, kind) == nullptr)
        return std::unexpected(CoreError::modpack(fmt::format("unknown star kind: {}", kind)));
    auto file = instance_stars_path(core.data_dir, instance_id);
    if (!file) return std::unexpected(file.error());

    std::error_code ec;
    std::filesystem::create_directories(file->parent_path(), ec);
    if (ec) return std::unexpected(CoreError::io(file->parent_path(), ec));

    // Two toggles at once would otherwise each write over the other's change.
    auto lock = core.record_locks->lock(*file);
    // Read only once the lock is held: a copy loaded earlier could lack a toggle written in the
    // meantime.
    Stars stars = load_stars_file(*file);
    std::vector<std::string>& list = *select_list(stars, kind);
    bool starred = false;
    if (auto it = std::ranges::find(list, key); it != list.end()) {
        list.erase(it);
    } else {
        list.push_back(key);
        starred = true;
    }
    if (auto written = platform::atomic_replace(*file, json::to_text(stars, json::Layout::Pretty));
        !written)
        return std::unexpected(CoreError::io(*file, written.error()));
    return starred;
}

}  // namespace vexora
