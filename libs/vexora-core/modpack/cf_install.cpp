/*
 * Installs a CurseForge modpack zip into an instance: it reads manifest.json, downloads the listed
 * files, unpacks the overrides folder, removes files that left the pack and saves the new state.
 * Two packwiz manifests carry this: previous is the state found at the target, and next is built
 * up along the way, from the chosen optional files to the download results. Removal compares
 * previous with next.files, so it has to come after the downloads and overrides. The state is
 * saved last, so an earlier failure returns without writing it.
 */
#include "vexora-core/modpack/cf_install.hpp"

#include <fmt/format.h>

#include <vector>

#include "packwiz/state/manifest.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/modpack/files_left_pack.hpp"
#include "vexora-core/modpack/install_target.hpp"
#include "vexora-core/modpack/managed_mods.hpp"
#include "vexora-core/modpack/overrides.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/modpack/pack_downloads.hpp"

namespace vexora {

// The first loader marked primary wins, else the first one listed; an empty list gives a default
// choice.
CfLoaderChoice cf_loader_choice(const CfMinecraft& minecraft) {
    const CfLoader* chosen = nullptr;
    for (const CfLoader& loader : minecraft.mod_loaders) {
        if (loader.primary) {
            chosen = &loader;
            break;
        }
    }
    if (chosen == nullptr && !minecraft.mod_loaders.empty())
        chosen = &minecraft.mod_loaders.front();
    if (chosen == nullptr) return {};
    const std::string& id = chosen->id;
    // Split at the first hyphen only, so a version may hold more of them: "neoforge-21.1.5-beta"
    // gives "neoforge" and "21.1.5-beta". An id with no hyphen is all loader name and has no
    // version.
    const auto hyphen = id.find('-');
    if (hyphen == std::string::npos) return {parse_loader(id), std::nullopt};
    return {parse_loader(std::string_view(id).substr(0, hyphen)), id.substr(hyphen + 1)};
}

namespace {

// The required files and the chosen optional ones, in manifest order; the chosen keys land in
// the new state's `optional`.
std::vector<CfDownload> plan_downloads(const CfManifest& manifest,
                                       const std::set<std::string>& chosen,
                                       packwiz::Manifest& next) {
    std::vector<CfDownload> jobs;
    for (const CfFile& file : manifest.files) {
        if (!file.required) {
            // The chosen set has to hold keys in the form cf_file_key makes; a chosen key that
            // matches no optional file in the manifest is ignored.
            std::string key = cf_file_key(file);
            if (!chosen.contains(key)) continue;
            next.optional_mods.push_back(std::move(key));
        }
        jobs.push_back({file.project_id, file.file_id});
    }
    return jobs;
}

}  // namespace

// A file that fails to download does not fail the install: it is recorded in the state and the
// call still succeeds. Errors are returned for an unreadable archive or manifest, a download step
// that fails as a whole, a stop, the overrides or the saving of the state.
CoreResult<InstalledPackInfo> install_curseforge_zip(
    const CfInstallOptions& options, PackBytes archive,
    const modplatform::CurseforgeClient& curseforge, const modplatform::ModrinthClient& modrinth,
    const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress) {
    // The sink may be empty; this wrapper then drops the report, while the report_pack_phase calls
    // below test it themselves.
    const auto progress = [&](modplatform::PackProgress report) {
        if (on_progress) on_progress(report);
    };

    auto pack = open_pack_archive(std::move(archive));
    if (!pack) return std::unexpected(std::move(pack.error()));
    auto text = read_archive_entry(*pack, "manifest.json");
    if (!text) return std::unexpected(std::move(text.error()));
    auto manifest = parse_cf_manifest(*text);
    if (!manifest)
        return std::unexpected(CoreError::modpack("parse manifest.json: " + manifest.error()));

    auto target = pack_install_target(options.data_dir, options.instance_id);
    if (!target) return std::unexpected(std::move(target.error()));
    const std::filesystem::path& game = target->game;
    const packwiz::Manifest& previous = target->previous;

    // Used only for the returned info: nothing here installs the loader.
    const CfLoaderChoice loader = cf_loader_choice(manifest->minecraft);

    packwiz::Manifest next;
    next.pack_version = options.version_label;
    next.minecraft_version = manifest->minecraft.version;
    const std::string display_name = manifest->name.empty() ? "Modpack" : manifest->name;

    const std::vector<CfDownload> jobs = plan_downloads(*manifest, options.chosen_optional, next);
    const CfDownloadContext context{game, curseforge, modrinth, previous.files};
    std::uint64_t finished = 0;
    const auto on_done = [&](std::size_t) {
        ++finished;
        progress({fmt::format("{} \u2014 {}/{} files", display_name, finished, jobs.size()),
                  finished, jobs.size(), 2});
    };
    auto results =
        download_curseforge_files(jobs, options.download_concurrency, context, on_done, stop);
    if (!results) return std::unexpected(core_error_from_packwiz(results.error()));
    // Results can come back although a stop was requested, so it is asked here, before overrides
    // are unpacked or old files removed.
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());

    // Result i belongs to job i; the project and file ids recorded below rely on that order.
    for (std::size_t i = 0; i < results->size(); ++i) {
        CfFileResult& result = (*results)[i];
        if (result.failed) {
            next.failed.push_back(result.target);
            next.failures.push_back({result.target, std::move(result.text)});
            continue;
        }
        // The text of a file that arrived is its hash; for a failed one, above, the same field
        // holds the reason.
        next.files[result.target] = packwiz::FileRecord{std::move(result.text), "sha512"};
        ManagedModIds ids;
        ids.curseforge_id = jobs[i].project_id;
        ids.curseforge_file = jobs[i].file_id;
        add_managed_mod(next, result.target, "curseforge", ids);
    }

    progress({"Extracting overrides", 0, 0, 2});
    if (auto extracted = extract_pack_folder(*pack, manifest->overrides.value_or("overrides"), game,
                                             previous, next);
        !extracted) {
        return std::unexpected(std::move(extracted.error()));
    }

    if (on_progress) report_pack_phase(on_progress, 3, "Removing files that left the pack");
    remove_files_left_pack(game, previous, next.files);

    // One failed file is enough to mark the state incomplete, but it is still saved, with the
    // failures in it.
    next.complete = next.failed.empty();
    if (auto saved = packwiz::save_manifest(next, target->state_path); !saved) {
        return std::unexpected(core_error_from_packwiz(saved.error()));
    }
    if (on_progress) report_pack_phase(on_progress, 4, "Modpack ready");

    InstalledPackInfo info;
    // A nameless pack is returned under the instance id, not under the "Modpack" used in the
    // progress texts.
    info.name = manifest->name.empty() ? options.instance_id : manifest->name;
    info.version = options.version_label;
    info.minecraft_version = manifest->minecraft.version;
    info.loader_version = loader.version;
    info.loader = loader.loader;
    return info;
}

}  // namespace vexora
