#include "vexora-core/instance/store.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

#include "ordering/stable_sort.hpp"
#include "platform/atomic_file.hpp"
#include "platform/dir_lock.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_case.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

bool entry_exists(const path& p) {
    std::error_code ec;
    auto st = std::filesystem::status(p, ec);
    return !ec && st.type() != std::filesystem::file_type::not_found;
}

CoreResult<platform::DirLock> lock_instance(const path& dir) {
    auto lock = platform::DirLock::acquire(dir);
    if (!lock) return std::unexpected(CoreError::io(dir, lock.error()));
    return std::move(*lock);
}

// The store's answer for ids that name no folder of the layout.
CoreResult<path> checked_json_path(const path& data_dir, std::string_view id) {
    return instance_json_path(data_dir, id);
}

}  // namespace

CoreResult<platform::DirLock> lock_instance_store(const path& data_dir, std::string_view id) {
    auto dir = instance_dir(data_dir, id);
    if (!dir) return std::unexpected(dir.error());
    return lock_instance(*dir);
}

bool instance_exists(const path& data_dir, std::string_view id) {
    auto json = checked_json_path(data_dir, id);
    return json && entry_exists(*json);
}

namespace {

// The record, or none when it is not there at the read: one that another process deletes
// between a look and the read is no instance rather than a failure.
CoreResult<std::optional<Instance>> read_record_if_there(const path& data_dir,
                                                         std::string_view id) {
    auto json = checked_json_path(data_dir, id);
    if (!json) return std::unexpected(json.error());
    auto text = platform::read_file(*json);
    if (!text && text.error() == std::errc::no_such_file_or_directory) return std::nullopt;
    if (!text) return std::unexpected(CoreError::io(*json, text.error()));
    auto record = deserialize_Instance(*text);
    if (!record)
        return std::unexpected(CoreError::serialization(display_path(*json), record.error()));
    return std::move(*record);
}

}  // namespace

CoreResult<Instance> read_instance_json(const path& data_dir, std::string_view id) {
    auto json = checked_json_path(data_dir, id);
    if (!json) return std::unexpected(json.error());
    auto text = platform::read_file(*json);
    if (!text) return std::unexpected(CoreError::io(*json, text.error()));
    auto record = deserialize_Instance(*text);
    if (!record)
        return std::unexpected(CoreError::serialization(display_path(*json), record.error()));
    return std::move(*record);
}

CoreResult<void> write_instance_json(const path& data_dir, const Instance& instance) {
    auto dir = instance_dir(data_dir, instance.id);
    if (!dir) return std::unexpected(dir.error());
    std::error_code ec;
    std::filesystem::create_directories(*dir, ec);
    if (ec) return std::unexpected(CoreError::io(*dir, ec));
    // The id named a folder above, so neither fails.
    const path game = *game_dir(data_dir, instance.id);
    std::filesystem::create_directories(game, ec);
    if (ec) return std::unexpected(CoreError::io(game, ec));
    const path json = *instance_json_path(data_dir, instance.id);
    if (auto written = platform::atomic_replace(json, serialize_Instance_pretty(instance));
        !written)
        return std::unexpected(CoreError::io(json, written.error()));
    return {};
}

namespace {

// An instance is deleted by renaming its folder to a name no id has, so that its record leaves
// the listings at once and of two deleters one finds it; the rest is removed after.
constexpr std::string_view kRemovedPrefix = ".removed-";

bool is_removed_folder(std::string_view name) { return name.starts_with(kRemovedPrefix); }

// The records under `instances` in the order the folder lists them. A record that cannot be
// read fails the walk, or is passed over when `skip_unreadable`.
CoreResult<std::vector<Instance>> walk_instances(const path& data_dir, bool skip_unreadable) {
    path root = instances_dir(data_dir);
    std::vector<Instance> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(root, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory) return out;
        return std::unexpected(CoreError::io(root, ec));
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return std::unexpected(CoreError::io(root, ec));
        std::error_code kind_ec;
        if (!it->is_directory(kind_ec) || kind_ec)
            continue;  // follows links; unknown kinds are skipped
        std::string id = display_path(it->path().filename());
        if (is_removed_folder(id) || !instance_exists(data_dir, id)) continue;
        auto record = read_record_if_there(data_dir, id);
        if (record && *record) {
            out.push_back(std::move(**record));
        } else if (!record && !skip_unreadable) {
            return std::unexpected(record.error());
        }
    }
    if (ec) return std::unexpected(CoreError::io(root, ec));
    return out;
}

}  // namespace

CoreResult<std::vector<Instance>> list_instances(const path& data_dir) {
    auto out = walk_instances(data_dir, false);
    if (!out) return out;
    std::vector<std::string> keys;
    std::vector<std::size_t> order(out->size());
    for (std::size_t i = 0; i < out->size(); ++i) {
        order[i] = i;
        keys.push_back(platform::unicode_full_lower((*out)[i].name));
    }
    const auto& records = *out;
    ordering::stable_sort(order, [&](std::size_t a, std::size_t b) {
        if (records[a].featured != records[b].featured) return records[a].featured;
        if (records[a].pinned != records[b].pinned) return records[a].pinned;
        return keys[a] < keys[b];
    });
    std::vector<Instance> sorted;
    sorted.reserve(out->size());
    for (std::size_t i : order) sorted.push_back(std::move((*out)[i]));
    return sorted;
}

CoreResult<std::vector<Instance>> list_readable_instances(const path& data_dir) {
    return walk_instances(data_dir, true);
}

CoreResult<Instance> load_instance(const path& data_dir, std::string_view id) {
    if (!instance_exists(data_dir, id))
        return std::unexpected(CoreError::instance_not_found(std::string(id)));
    auto record = read_record_if_there(data_dir, id);
    if (!record) return std::unexpected(record.error());
    // Deleted since the look.
    if (!*record) return std::unexpected(CoreError::instance_not_found(std::string(id)));
    return std::move(**record);
}

CoreResult<void> save_instance(const path& data_dir, const Instance& instance) {
    if (!instance_exists(data_dir, instance.id))
        return std::unexpected(CoreError::instance_not_found(instance.id));
    auto lock = lock_instance(*instance_dir(data_dir, instance.id));
    if (!lock) return std::unexpected(lock.error());
    // Deleted while this waited: saving would make its folder again.
    if (!instance_exists(data_dir, instance.id))
        return std::unexpected(CoreError::instance_not_found(instance.id));
    return write_instance_json(data_dir, instance);
}

namespace {

// Creators hold the lock of `instances` from the choice of an id until its record is written,
// so that two of them never take one id.
CoreResult<platform::DirLock> lock_instances_root(const path& data_dir) {
    path root = instances_dir(data_dir);
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) return std::unexpected(CoreError::io(root, ec));
    return lock_instance(root);
}

// The record is made only where none is (platform::atomic_create): that claims the id, also
// against creators in other processes.
CoreResult<Instance> store_new(const path& data_dir, Instance instance) {
    if (!platform::is_plain_component(instance.id) || is_removed_folder(instance.id))
        return std::unexpected(CoreError::instance_not_found(instance.id));
    if (instance_exists(data_dir, instance.id))
        return std::unexpected(CoreError::instance_exists(instance.id));
    const path dir = *instance_dir(data_dir, instance.id);
    const path game = *game_dir(data_dir, instance.id);
    // A full disk or a refused write leaves no folder without a record. Only the empty folders
    // this made go: a creator of the same id elsewhere may have put its record there meanwhile.
    const bool made_dir = !entry_exists(dir);
    const auto failed = [&](const path& where, std::error_code code) {
        if (made_dir) {
            std::error_code ignored;
            std::filesystem::remove(game, ignored);
            std::filesystem::remove(dir, ignored);
        }
        return std::unexpected(CoreError::io(where, code));
    };
    std::error_code ec;
    std::filesystem::create_directories(game, ec);
    if (ec) return failed(game, ec);
    const path json = *instance_json_path(data_dir, instance.id);
    if (auto made = platform::atomic_create(json, serialize_Instance_pretty(instance)); !made) {
        if (made.error() == std::errc::file_exists)
            return std::unexpected(CoreError::instance_exists(instance.id));
        return failed(json, made.error());
    }
    return instance;
}

// A slug of the name: its lower-cased letters and digits, every other run a single '-'.
std::string id_slug(std::string_view name) {
    std::string lowered = platform::unicode_full_lower(trim_unicode(name));
    std::string slug;
    for (std::size_t i = 0; i < lowered.size();) {
        unsigned char c = static_cast<unsigned char>(lowered[i]);
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        char out = keep ? static_cast<char>(c) : '-';
        if (!(out == '-' && !slug.empty() && slug.back() == '-')) slug += out;
        i += std::min(len, lowered.size() - i);
    }
    auto first = slug.find_first_not_of('-');
    slug = first == std::string::npos ? std::string()
                                      : slug.substr(first, slug.find_last_not_of('-') - first + 1);
    return slug.empty() ? std::string("instance") : slug;
}

std::string id_candidate(const std::string& slug, std::uint64_t n) {
    return n < 2 ? slug : fmt::format("{}-{}", slug, n);
}

}  // namespace

CoreResult<Instance> create_instance_with_new_id(const path& data_dir, Instance instance,
                                                 std::string_view name) {
    const std::string slug = id_slug(name);
    for (std::uint64_t n = 1;; ++n) {
        instance.id = id_candidate(slug, n);
        if (instance_exists(data_dir, instance.id)) continue;
        auto stored = store_new(data_dir, instance);
        // Taken since the look: by another creator, maybe of another process.
        if (!stored && stored.error().is(CoreError::Kind::InstanceExists)) continue;
        return stored;
    }
}

CoreResult<Instance> create_instance(const path& data_dir, Instance instance) {
    auto lock = lock_instances_root(data_dir);
    if (!lock) return std::unexpected(lock.error());
    return store_new(data_dir, std::move(instance));
}

CoreResult<Instance> create_instance_named(const path& data_dir, Instance instance,
                                           std::string_view name) {
    auto lock = lock_instances_root(data_dir);
    if (!lock) return std::unexpected(lock.error());
    instance.name = unique_instance_name(data_dir, name);
    const std::string id_name = instance.name;
    return create_instance_with_new_id(data_dir, std::move(instance), id_name);
}

CoreResult<Instance> modify_instance(const path& data_dir, std::string_view id,
                                     const std::function<void(Instance&)>& change) {
    if (!instance_exists(data_dir, id))
        return std::unexpected(CoreError::instance_not_found(std::string(id)));
    auto lock = lock_instance(*instance_dir(data_dir, id));
    if (!lock) return std::unexpected(lock.error());
    auto read = read_record_if_there(data_dir, id);
    if (!read) return std::unexpected(read.error());
    // Deleted while this waited for the lock.
    if (!*read) return std::unexpected(CoreError::instance_not_found(std::string(id)));
    Instance* record = &**read;
    change(*record);
    // A record whose id names another folder is saved there, as any save of it would be.
    auto written = record->id == id ? write_instance_json(data_dir, *record)
                                    : save_instance(data_dir, *record);
    if (!written) return std::unexpected(written.error());
    return std::move(*record);
}

CoreResult<void> delete_instance_files(const path& data_dir, std::string_view id) {
    auto record = load_instance(data_dir, id);
    if (!record) return std::unexpected(record.error());
    if (record->featured)
        return std::unexpected(CoreError::modpack("Featured packs can't be deleted"));
    path dir = *instance_dir(data_dir, id);
    std::error_code ec;
    const auto gone = [&] {
        return std::unexpected(CoreError::instance_not_found(std::string(id)));
    };
    if (!entry_exists(dir)) return gone();
    // Renamed first, under the instance's lock so that no change of it is half made; a
    // deleter that comes second finds no instance.
    const path removed =
        dir.parent_path() / platform::path_from_text(fmt::format(
                                "{}{}-{}", kRemovedPrefix, id,
                                std::chrono::system_clock::now().time_since_epoch().count()));
    {
        auto lock = lock_instance(dir);
        if (!lock) return entry_exists(dir) ? std::unexpected(lock.error()) : gone();
        std::filesystem::rename(dir, removed, ec);
    }
    if (ec == std::errc::no_such_file_or_directory) return gone();
    if (ec) return std::unexpected(CoreError::io(dir, ec));
    std::filesystem::remove_all(removed, ec);
    if (ec) return std::unexpected(CoreError::io(removed, ec));
    return {};
}

std::string new_instance_id(const path& data_dir, std::string_view name) {
    const std::string slug = id_slug(name);
    for (std::uint64_t n = 1;; ++n) {
        std::string candidate = id_candidate(slug, n);
        if (!instance_exists(data_dir, candidate)) return candidate;
    }
}

std::string unique_instance_name(const path& data_dir, std::string_view name) {
    auto listed = list_instances(data_dir);
    std::vector<std::string> names;
    if (listed)
        for (const auto& i : *listed) names.push_back(i.name);
    auto taken = [&](std::string_view n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    if (!taken(name)) return std::string(name);
    for (std::uint64_t n = 2;; ++n) {
        std::string candidate = fmt::format("{} ({})", name, n);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace vexora
