/*
 * Carries out the packwiz jobs of an existing instance and its update to another catalog version,
 * and holds two helpers for installs from a pack file. run_modpack_job picks the path by mode:
 * share pull and reinstall prepare a context and hand it to run_packwiz_install, while sync and
 * repair go to sync_packwiz_modpack. Record changes made here go through modify_instance after the
 * install has succeeded, so they edit the record as stored and not the copy loaded at the start.
 */
#include "vexora-core/modpack/modpack_jobs.hpp"

#include <algorithm>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

#include "json/date_time.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/feature_hooks.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/export_setup/unsup_keys.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/instance_manifest.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/create_from_pack.hpp"
#include "vexora-core/modpack/instance_install.hpp"

namespace vexora {

namespace {

// Removes what the last install recorded; only paths that stay inside the game folder.
void remove_installed_files(const InstanceContext& context, const std::filesystem::path& game) {
    auto state = load_instance_manifest(context);
    if (!state) return;
    for (const auto& [relative, entry] : state->files) {
        (void)entry;
        // The paths come from a state file, so each is checked before the join: an absolute path
        // on the right of the / operator would replace the game folder, and ".." would climb out
        // of it.
        if (!platform::check_relative_path(relative)) continue;
        std::error_code ec;
        // With an error code, remove does not throw on failure, and a file that is already gone
        // counts as no error, so one bad entry does not stop the rest.
        std::filesystem::remove(game / platform::path_from_text(relative), ec);
    }
}

}  // namespace

CoreResult<void> run_modpack_job(const CoreContext& core, const platform::Endpoints& endpoints,
                                 std::string_view instance_id, ModpackWorkerMode mode,
                                 const runtime::StopToken& cancel,
                                 const runtime::ProgressSink<InstanceProgress>& progress) {
    // Leaves before the record check below, because pull_shared_modpack loads the record itself
    // and returns the same load error.
    if (mode == ModpackWorkerMode::SharePull)
        return pull_shared_modpack(core, endpoints, instance_id, cancel, progress);
    // Without a record the context would name the default pack, installed into a folder that
    // no instance owns.
    if (auto record = load_instance(core.data_dir, instance_id); !record)
        return std::unexpected(record.error());
    if (mode == ModpackWorkerMode::Reinstall)
        return reinstall_packwiz_modpack(core, endpoints, instance_id, cancel, progress);
    // Sync and Repair share this call; the comparison gives false for the first and true for the
    // second.
    return sync_packwiz_modpack(core, endpoints, instance_id, mode == ModpackWorkerMode::Repair,
                                cancel, progress);
}

CoreResult<void> reinstall_packwiz_modpack(
    const CoreContext& core, const platform::Endpoints& endpoints, std::string_view instance_id,
    const runtime::StopToken& cancel, const runtime::ProgressSink<InstanceProgress>& progress) {
    InstanceContext context = instance_context(core, instance_id);
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return std::unexpected(game.error());
    // Must run before the state file is deleted below, since the list of files to remove is read
    // from it. The cancel token is first handed on at the install, so from here on the old files
    // are gone even when that install fails or is stopped.
    remove_installed_files(context, *game);
    // A state path that cannot be worked out skips this step and a failed delete is ignored; the
    // install below is forced either way.
    if (auto state = packwiz_state_path(core.data_dir, instance_id)) {
        std::error_code ec;
        std::filesystem::remove(*state, ec);
    }
    auto installed = run_packwiz_install(context, endpoints, true, cancel,
                                         relay_sync_progress(std::string(instance_id), progress));
    if (!installed) return std::unexpected(installed.error());
    return {};
}

CoreResult<void> pull_shared_modpack(const CoreContext& core, const platform::Endpoints& endpoints,
                                     std::string_view instance_id, const runtime::StopToken& cancel,
                                     const runtime::ProgressSink<InstanceProgress>& progress) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    if (!instance->share) return std::unexpected(CoreError::modpack("this instance is not shared"));
    // A copy, so the install works with the share as it was at the start; the record is read again
    // afterwards for the baseline.
    const PackShare share = *instance->share;

    // The first configuration with the share's id is taken. When none matches, config stays empty,
    // unsup is false and the job ends right after the install.
    std::optional<ExportConfig> config;
    for (auto& c : load_export_configs(core.data_dir, instance_id)) {
        if (c.id == share.config_id) {
            config = std::move(c);
            break;
        }
    }
    // False without a configuration, so the next test reads config only when one was found.
    const bool unsup = config && config->unsup;
    std::optional<std::string> public_key;
    if (unsup && config->sign) {
        // An empty sign_format asks for the "signify" key. A failure to get the key ends the pull
        // before anything is installed.
        auto key = instance_unsup_public_key(
            core.data_dir, instance_id,
            config->sign_format.empty() ? "signify" : config->sign_format);
        if (!key) return std::unexpected(key.error());
        if (!is_blank(*key)) public_key = std::move(*key);
    }

    InstanceContext context = instance_context(core, instance_id);
    // Only this local context is changed: the share's address and the configuration's unsup
    // settings replace the instance's own for this one install.
    context.pack_url = share.pack_url;
    context.unsup = unsup;
    context.unsup_public_key = std::move(public_key);
    auto installed = run_packwiz_install(context, endpoints, true, cancel,
                                         relay_sync_progress(std::string(instance_id), progress));
    if (!installed) return std::unexpected(installed.error());
    if (!config) return {};

    // Read again because the share can be changed or removed while the install runs. A share that
    // is gone by then ends the job as a success, as the files are already in place.
    auto reloaded = load_instance(core.data_dir, instance_id);
    if (!reloaded) return std::unexpected(reloaded.error());
    if (!reloaded->share) return {};
    const PackShare current = *reloaded->share;
    // Both the hook table and the function in it may be unset; the pull then ends without a
    // baseline.
    if (!core.hooks || !core.hooks->rebuild_published_baseline) return {};
    const PublishedBaseline baseline = core.hooks->rebuild_published_baseline(
        core, endpoints, *reloaded, *config, current.pack_url, current.params);
    // Without a published version the stored fields keep their earlier values instead of being
    // overwritten with nothing.
    if (!baseline.published_version) return {};

    // Only the share's published fields, onto the record as it is stored now.
    auto saved = modify_instance(core.data_dir, instance_id, [&](Instance& stored) {
        // The share can also vanish between the reload and this edit, so it is tested once more on
        // the stored record.
        if (!stored.share) return;
        stored.share->published_version = baseline.published_version;
        stored.share->published_signature = baseline.published_signature;
        stored.share->published_index_hash = baseline.published_index_hash;
        stored.share->last_published = json::utc_now();
        // These are the parameters the baseline was built with, not the stored ones, which may
        // have changed since the reload.
        stored.share->published_params = current.params;
    });
    if (!saved) return std::unexpected(saved.error());
    return {};
}

CoreResult<void> update_instance_modpack(
    const CoreContext& core, const platform::Endpoints& endpoints, std::string_view instance_id,
    const std::optional<std::string>& version_id, const runtime::StopToken& cancel,
    const runtime::ProgressSink<modplatform::PackProgress>& progress) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());

    // One edited copy serves both the install request and the record, so the two name the same
    // version. The given id goes into version_id for Modrinth and file_id for CurseForge; for
    // another kind of source it has no effect.
    PackSource pack = instance->pack;
    if (version_id) {
        if (auto* m = std::get_if<PackSource::Modrinth>(&pack.value))
            m->version_id = *version_id;
        else if (auto* c = std::get_if<PackSource::Curseforge>(&pack.value))
            c->file_id = *version_id;
    }

    const modplatform::ModrinthClient modrinth = modrinth_client(core.data_dir, endpoints);
    const modplatform::CurseforgeClient curseforge = curseforge_client(core, endpoints);

    ModpackInstallRequest request;
    request.data_dir = core.data_dir;
    request.instance_id = std::string(instance_id);
    request.pack = pack;
    // The field is set only when the record holds a list of optional mods; the set drops
    // duplicates.
    if (instance->optional_mods)
        request.chosen_optional =
            std::set<std::string>(instance->optional_mods->begin(), instance->optional_mods->end());
    request.download_concurrency = pack_download_concurrency(core.data_dir);

    auto installed = install_instance_modpack(request, modrinth, curseforge, cancel, progress);
    if (!installed) return std::unexpected(installed.error());

    // The record read before the install is not saved: changes made meanwhile are kept.
    auto saved = modify_instance(core.data_dir, instance_id, [&](Instance& stored) {
        stored.minecraft_version = installed->minecraft_version;
        stored.loader = installed->loader;
        stored.loader_version = installed->loader_version
                                    ? LoaderVersion::exact(*installed->loader_version)
                                    : LoaderVersion::stable();
        stored.pack = pack;
    });
    if (!saved) return std::unexpected(saved.error());
    return {};
}

std::string install_file_display_name(std::string_view name, std::string_view file_path) {
    if (!is_blank(name)) return std::string(name);
    // The last component as a path reader sees it: empty parts and "." skipped, ".." or no
    // component at all naming no file.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The bound includes the size itself, so an empty path or a trailing slash gives one last
    // empty part, which is dropped below. After the final part start is size + 1 and the loop
    // ends.
    while (start <= file_path.size()) {
        std::size_t end = file_path.find('/', start);
        if (end == std::string_view::npos) end = file_path.size();
        std::string_view part = file_path.substr(start, end - start);
        // A "." is dropped only after another part: "packs/./a.zip" gives "packs" and "a.zip",
        // while "./" keeps its "." as the only part and so names no file.
        if (!part.empty() && !(part == "." && !parts.empty())) parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty() || parts.back() == "." || parts.back() == "..") return "modpack";
    std::string_view last = parts.back();
    // Tested on the whole component before the extension is cut, so bad bytes in the extension
    // alone also give "modpack".
    if (!utf8::is_well_formed(last)) return "modpack";
    std::size_t dot = last.rfind('.');
    // Only the last dot splits: "pack.v2.zip" becomes "pack.v2", while ".mrpack" and "pack" stay
    // whole.
    if (dot == std::string_view::npos || dot == 0) return std::string(last);
    return std::string(last.substr(0, dot));
}

CoreResult<PackBytes> read_pack_file(const std::filesystem::path& file_path) {
    return PackBytes::open_file(file_path);
}

}  // namespace vexora
