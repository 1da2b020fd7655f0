/*
 * Keeps an instance's export configurations as one JSON list in a file. Saving, removing and
 * upserting first take the instance lock, then work on the whole list in memory and write all of
 * it back, so concurrent changes follow one another instead of overwriting each other. All writes
 * share one path that moves an unreadable file aside and then replaces the file atomically.
 * Loading takes no lock and turns every failure into an empty list.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/clock.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace {

using std::filesystem::path;

// An unreadable file and text that does not decode both give nullopt. The list decodes as a whole,
// so one bad element loses the good ones beside it too.
std::optional<std::vector<ExportConfig>> read_configs(const path& file) {
    auto text = platform::read_file(file);
    if (!text) return std::nullopt;
    auto configs = json::read_text<std::vector<ExportConfig>>(*text);
    if (!configs) return std::nullopt;
    return std::move(*configs);
}

// The file, with the instance folder made and locked for a read-change-write.
struct LockedFile {
    path file;
    // The lock lasts as long as this object, so callers keep the result in a local until their
    // write is done.
    platform::DirLock lock;
};

// The path is worked out first, so a refused instance id returns before any folder is made.
CoreResult<LockedFile> lock_configs(const path& data_dir, std::string_view instance_id) {
    auto file = export_configs_path(data_dir, instance_id);
    if (!file) return std::unexpected(file.error());
    std::error_code ec;
    std::filesystem::create_directories(file->parent_path(), ec);
    if (ec) return std::unexpected(CoreError::io(file->parent_path(), ec));
    auto lock = lock_instance_store(data_dir, instance_id);
    if (!lock) return std::unexpected(lock.error());
    return LockedFile{std::move(*file), std::move(*lock)};
}

// A file that is there but gives no list holds what the user saved in some other state (or
// a newer launcher's form): it is moved aside rather than lost to the list written over it.
CoreResult<void> keep_unreadable_aside(const path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as there
    // and is moved aside itself.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return {};
    if (read_configs(file)) return {};
    path aside = file;
    // += extends the file name where /= would add a folder level, giving for example
    // export_configs.json.unreadable-1700000000000.
    aside += platform::path_from_text(".unreadable-" + std::to_string(unix_millis()));
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::unexpected(CoreError::io(file, ec));
    return {};
}

// The caller must hold the instance lock. If moving the old file aside fails, nothing is written
// and the old content stays where it was.
CoreResult<void> write_configs(const path& file, const std::vector<ExportConfig>& configs) {
    if (auto aside = keep_unreadable_aside(file); !aside) return aside;
    auto text = json::to_text(configs, json::Layout::Pretty);
    if (auto written = platform::atomic_replace(file, text); !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return {};
}

std::uint64_t now_unix_seconds() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // A clock set before 1970 gives 0 instead of wrapping to a huge unsigned number.
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

bool has_id(const std::vector<ExportConfig>& list, std::string_view id) {
    return std::ranges::any_of(list, [&](const ExportConfig& c) { return c.id == id; });
}

// "export-<seconds>", or the first of "-2", "-3", ... after it that the list does not hold, so
// two configurations saved within one second do not replace each other.
std::string generated_id(const std::vector<ExportConfig>& list, std::uint64_t now) {
    std::string base = "export-" + std::to_string(now);
    if (!has_id(list, base)) return base;
    // Ends because the list is finite: with "export-100" and "export-100-2" taken, n = 3 gives
    // "export-100-3".
    for (std::uint64_t n = 2;; ++n) {
        std::string candidate = base + "-" + std::to_string(n);
        if (!has_id(list, candidate)) return candidate;
    }
}

}  // namespace

std::vector<ExportConfig> load_export_configs(const path& data_dir, std::string_view instance_id) {
    auto file = export_configs_path(data_dir, instance_id);
    if (!file) return {};
    return read_configs(*file).value_or(std::vector<ExportConfig>{});
}

CoreResult<void> save_export_configs(const path& data_dir, std::string_view instance_id,
                                     const std::vector<ExportConfig>& configs) {
    auto locked = lock_configs(data_dir, instance_id);
    if (!locked) return std::unexpected(locked.error());
    return write_configs(locked->file, configs);
}

CoreResult<void> remove_export_config(const path& data_dir, std::string_view instance_id,
                                      std::string_view config_id) {
    auto locked = lock_configs(data_dir, instance_id);
    if (!locked) return std::unexpected(locked.error());
    auto configs = read_configs(locked->file).value_or(std::vector<ExportConfig>{});
    // Drops each entry with this id. An unknown id is no error, and the list is written back all
    // the same.
    std::erase_if(configs, [&](const ExportConfig& c) { return c.id == config_id; });
    return write_configs(locked->file, configs);
}

CoreResult<ExportConfig> upsert_export_config(const path& data_dir, std::string_view instance_id,
                                              ExportConfig config) {
    // The clock is read before the lock is taken, so waiting for another writer does not move the
    // time.
    return upsert_export_config(data_dir, instance_id, std::move(config), now_unix_seconds());
}

CoreResult<ExportConfig> upsert_export_config(const path& data_dir, std::string_view instance_id,
                                              ExportConfig config, std::uint64_t now_seconds) {
    auto locked = lock_configs(data_dir, instance_id);
    if (!locked) return std::unexpected(locked.error());
    auto configs = read_configs(locked->file).value_or(std::vector<ExportConfig>{});

    // The id must be settled before the search below. A generated one matches nothing and so leads
    // to an append.
    if (is_blank(config.id)) config.id = generated_id(configs, now_seconds);
    auto stored =
        std::ranges::find_if(configs, [&](const ExportConfig& c) { return c.id == config.id; });
    // The caller's non-zero time wins, then the stored one, then now: sent 0 over a stored 100 at
    // time 200 keeps 100, over a stored 0 it becomes 200.
    if (config.created_at == 0)
        config.created_at =
            stored != configs.end() && stored->created_at != 0 ? stored->created_at : now_seconds;
    if (stored != configs.end()) {
        *stored = config;
    } else {
        configs.push_back(config);
    }
    if (auto written = write_configs(locked->file, configs); !written)
        return std::unexpected(written.error());
    // Returned with its final id and time, which the caller may not have known.
    return config;
}

}  // namespace vexora
