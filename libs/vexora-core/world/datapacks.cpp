#include "vexora-core/world/datapacks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "modplatform/modrinth/modrinth_client.hpp"
#include "ordering/stable_sort.hpp"
#include "platform/atomic_file.hpp"
#include "platform/endpoints.hpp"
#include "platform/file_info.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_case.hpp"
#include "platform/unicode_space.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/content/content_clients.hpp"
#include "vexora-core/content/content_installer.hpp"
#include "vexora-core/content/project_detail.hpp"
#include "vexora-core/content/version_resolution.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/world/datapack_index.hpp"
#include "vexora-core/world/worlds.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDisabled = ".disabled";

CoreError invalid_name() { return CoreError::modpack("invalid datapack name"); }

bool ends_with_disabled(std::string_view name) { return name.ends_with(kDisabled); }

fs::path datapacks_folder(const fs::path& saves, std::string_view world) {
    return saves / platform::path_from_text(world) / "datapacks";
}

// The base name less every trailing ".zip", "_" and "-" as spaces, trimmed.
std::string derived_name(std::string_view base) {
    while (base.ends_with(".zip")) base.remove_suffix(4);
    std::string out(base);
    std::replace(out.begin(), out.end(), '_', ' ');
    std::replace(out.begin(), out.end(), '-', ' ');
    return std::string(platform::trim_unicode_space(out));
}

DatapackEntry entry_of(const fs::directory_entry& entry, const std::string& filename,
                       const std::vector<TrackedDatapack>* records) {
    DatapackEntry row;
    row.filename = filename;
    row.enabled = !ends_with_disabled(filename);
    const std::string base = datapack_enabled_name(filename);
    std::error_code ec;
    row.is_dir = fs::is_directory(entry.path(), ec);
    if (row.is_dir) {
        row.size_bytes = directory_size(entry.path());
    } else {
        // The listing's own size: a link reports itself, not its target.
        const auto info = platform::path_info(entry.path(), platform::Links::no_follow);
        if (info && info->size > 0) row.size_bytes = info->size;
    }
    const TrackedDatapack* match = nullptr;
    if (records) {
        for (const auto& record : *records) {
            if (record.filename == base || record.filename == filename) {
                match = &record;
                break;
            }
        }
    }
    if (match && match->title) {
        row.name = *match->title;
    } else {
        std::string derived = derived_name(base);
        row.name = derived.empty() ? base : std::move(derived);
    }
    if (match) {
        row.source = match->source;
        row.project_id = match->project_id;
        row.version_id = match->version_id;
        row.title = match->title;
        row.description = match->description;
        row.icon_url = match->icon_url;
    }
    return row;
}

}  // namespace

std::string datapack_enabled_name(std::string_view name) {
    while (name.ends_with(kDisabled)) name.remove_suffix(kDisabled.size());
    return std::string(name);
}

std::string datapack_operation_key(const std::optional<std::string>& operation_id,
                                   std::string_view instance_id, std::string_view project_id) {
    if (operation_id) return *operation_id;
    return fmt::format("datapack-{}-{}", instance_id, project_id);
}

std::vector<DatapackEntry> list_datapacks(const fs::path& data_dir, std::string_view instance_id,
                                          std::string_view world) {
    if (!is_safe_file_name(world)) return {};
    auto saves = saves_dir(data_dir, instance_id);
    auto index_path = datapacks_index_path(data_dir, instance_id);
    if (!saves || !index_path) return {};
    const DatapackIndex index = load_datapack_index(*index_path);
    auto found = index.worlds.find(std::string(world));
    const std::vector<TrackedDatapack>* records =
        found == index.worlds.end() ? nullptr : &found->second;

    std::vector<DatapackEntry> rows;
    std::error_code ec;
    fs::directory_iterator it(datapacks_folder(*saves, world), ec);
    if (ec) return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = platform::path_text(it->path().filename());
        if (name.starts_with('.') || !utf8::is_well_formed(name)) continue;
        rows.push_back(entry_of(*it, name, records));
    }
    std::vector<std::pair<std::string, DatapackEntry>> keyed;
    keyed.reserve(rows.size());
    for (auto& row : rows)
        keyed.emplace_back(platform::unicode_full_lower(row.name), std::move(row));
    ordering::stable_sort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    rows.clear();
    for (auto& [sort_key, row] : keyed) rows.push_back(std::move(row));
    return rows;
}

CoreResult<void> check_datapack_install(const CoreContext& core, const DatapackInstall& request) {
    if (auto dir = instance_dir(core.data_dir, request.instance_id); !dir)
        return std::unexpected(std::move(dir.error()));
    if (!is_safe_file_name(request.world)) return std::unexpected(invalid_name());
    return {};
}

CoreResult<std::string> install_datapack_task(const CoreContext& core,
                                              const platform::Endpoints& endpoints,
                                              const DatapackInstall& request,
                                              const runtime::StopToken& stop,
                                              const runtime::ProgressSink<ContentProgress>& sink) {
    if (auto checked = check_datapack_install(core, request); !checked)
        return std::unexpected(std::move(checked.error()));
    auto saves = saves_dir(core.data_dir, request.instance_id);
    auto index_path = datapacks_index_path(core.data_dir, request.instance_id);
    if (!saves) return std::unexpected(std::move(saves.error()));
    if (!index_path) return std::unexpected(std::move(index_path.error()));

    std::optional<std::string> older;
    {
        const DatapackIndex index = load_datapack_index(*index_path);
        if (auto found = index.worlds.find(request.world); found != index.worlds.end()) {
            for (const auto& record : found->second) {
                if (record.project_id == request.project_id) {
                    older = record.filename;
                    break;
                }
            }
        }
    }

    const InstanceContext context = instance_context(core, request.instance_id);
    auto version = request.version_id
                       ? resolve_content_version(context, endpoints, request.source.provider,
                                                 request.project_id, *request.version_id)
                       : latest_content_version(context, endpoints, request.source.provider,
                                                request.project_id, "datapack");
    if (!version) return std::unexpected(std::move(version.error()));
    if (!*version)
        return std::unexpected(CoreError::modpack(
            fmt::format("No datapack version for Minecraft {}", content_game_version(context))));
    const modplatform::ResolvedVersion& chosen = **version;
    if (!is_safe_file_name(chosen.filename)) return std::unexpected(invalid_name());

    auto bytes = modplatform::download_bytes_with_retry(
        content_modrinth_client(context, endpoints), chosen.url, stop,
        [&sink, &request](const runtime::Progress& p) {
            if (sink) sink(ContentProgress{p.current, request.operation_key, p.total});
        });
    if (!bytes) return std::unexpected(core_error_from_packwiz(bytes.error()));
    if (!modplatform::verify_download_hash(chosen, *bytes))
        return std::unexpected(CoreError::modpack("Downloaded file failed hash verification"));

    const fs::path folder = datapacks_folder(*saves, request.world);
    if (auto written =
            write_content_file(folder / platform::path_from_text(chosen.filename), *bytes);
        !written)
        return std::unexpected(std::move(written.error()));
    bytes->clear();
    bytes->shrink_to_fit();

    if (older && *older != chosen.filename)
        (void)remove_world_datapack(*saves, request.world, *older, *index_path, *core.record_locks);

    TrackedDatapack record{request.source.text, request.project_id, chosen.version_id,
                           chosen.filename,     std::nullopt,       std::nullopt,
                           std::nullopt};
    if (auto detail =
            fetch_project_detail(context, endpoints, request.project_id, request.source.provider)) {
        record.title = detail->title;
        record.description = detail->description;
        record.icon_url = detail->icon_url;
    }

    {
        auto held = core.record_locks->lock(*index_path);
        DatapackIndex index = load_datapack_index(*index_path);
        auto& records = index.worlds[request.world];
        std::erase_if(records, [&](const TrackedDatapack& r) {
            return r.filename == chosen.filename || r.project_id == request.project_id;
        });
        records.push_back(std::move(record));
        (void)save_datapack_index(*index_path, index);
    }
    return chosen.filename;
}

CoreResult<void> set_datapack_enabled(const fs::path& data_dir, std::string_view instance_id,
                                      std::string_view world, std::string_view filename,
                                      bool enabled) {
    auto saves = saves_dir(data_dir, instance_id);
    if (!saves) return std::unexpected(std::move(saves.error()));
    if (!is_safe_file_name(world) || !is_safe_file_name(filename))
        return std::unexpected(invalid_name());
    const fs::path folder = datapacks_folder(*saves, world);
    const fs::path current = folder / platform::path_from_text(filename);
    std::string target_name;
    if (enabled) {
        target_name = datapack_enabled_name(filename);
    } else {
        if (ends_with_disabled(filename)) return {};
        target_name = fmt::format("{}.disabled", filename);
    }
    std::error_code ec;
    if (!fs::exists(current, ec)) return {};
    if (target_name == filename) return {};
    const fs::path target = folder / platform::path_from_text(target_name);
    fs::rename(current, target, ec);
    if (ec) return std::unexpected(CoreError::io(target, ec));
    return {};
}

CoreResult<void> remove_world_datapack(const fs::path& saves, std::string_view world,
                                       std::string_view name, const fs::path& index_path,
                                       RecordLocks& locks) {
    if (!is_safe_file_name(world) || !is_safe_file_name(name))
        return std::unexpected(invalid_name());
    const fs::path target = datapacks_folder(saves, world) / platform::path_from_text(name);
    std::error_code ec;
    // The entry itself: a link shared by global files goes, never what it points to.
    const auto status = fs::symlink_status(target, ec);
    if (!ec && fs::exists(status)) {
        if (fs::is_directory(status))
            fs::remove_all(target, ec);
        else
            fs::remove(target, ec);
        if (ec) return std::unexpected(CoreError::io(target, ec));
    }

    auto held = locks.lock(index_path);
    DatapackIndex index = load_datapack_index(index_path);
    auto found = index.worlds.find(std::string(world));
    if (found == index.worlds.end()) return {};
    const std::string enabled = datapack_enabled_name(name);
    std::erase_if(found->second, [&](const TrackedDatapack& r) {
        return r.filename == name || r.filename == enabled;
    });
    (void)save_datapack_index(index_path, index);
    return {};
}

CoreResult<void> remove_datapack(const CoreContext& core, std::string_view instance_id,
                                 std::string_view world, std::string_view name) {
    auto saves = saves_dir(core.data_dir, instance_id);
    if (!saves) return std::unexpected(std::move(saves.error()));
    auto index_path = datapacks_index_path(core.data_dir, instance_id);
    if (!index_path) return std::unexpected(std::move(index_path.error()));
    return remove_world_datapack(*saves, world, name, *index_path, *core.record_locks);
}

}  // namespace vexora
