/*
 * Reads a pack's index out of its archive, picks the files this client needs, downloads them and
 * writes a new manifest for the instance. The picked downloads and their results are two lists
 * matched by position, so neither may be reordered between the steps. The new manifest is filled
 * first from the download results and then by the override extraction, which looks at those
 * entries to tell which files this run placed. Removal of files that left the pack compares the
 * old manifest with the finished list, so it follows both. Saving the manifest is the last step
 * that can fail.
 */
#include "vexora-core/modpack/mrpack_install.hpp"

#include <array>
#include <string_view>
#include <tuple>

#include "json/codec.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/modpack/files_left_pack.hpp"
#include "vexora-core/modpack/install_target.hpp"
#include "vexora-core/modpack/managed_mods.hpp"
#include "vexora-core/modpack/mrpack_index.hpp"
#include "vexora-core/modpack/overrides.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/modpack/pack_downloads.hpp"

namespace vexora {
namespace {

// Body of the version lookup. The hashes must be of the kind named in `algorithm`; callers set the
// hashes alone and let the default stand.
struct VersionFilesRequest {
    std::vector<std::string> hashes;
    std::string algorithm = "sha512";
};

}  // namespace
}  // namespace vexora

// The record form has to be specialised outside `vexora`, so that namespace is closed above and
// opened again below.
template <>
struct json::Record<vexora::VersionFilesRequest> {
    using T = vexora::VersionFilesRequest;
    static constexpr auto fields =
        std::tuple{field("hashes", &T::hashes), field("algorithm", &T::algorithm)};
};

template <>
struct json::Record<vexora::VersionFileIds> {
    using T = vexora::VersionFileIds;
    static constexpr std::string_view name = "VersionFileIds";
    static constexpr auto fields =
        std::tuple{field("project_id", &T::project_id), field("id", &T::id)};
};

namespace vexora {

// The table's order decides, not the map's. With "fabric-loader" = "0.15.0" and "forge" = "47.2.0"
// the map sorts fabric-loader first, yet the result is Forge with "47.2.0".
std::pair<LoaderKind, std::optional<std::string>> mrpack_loader(
    const std::map<std::string, std::string>& dependencies) {
    static constexpr std::array<std::pair<std::string_view, LoaderKind>, 4> kLoaders{{
        {"neoforge", LoaderKind::NeoForge},
        {"forge", LoaderKind::Forge},
        {"fabric-loader", LoaderKind::Fabric},
        {"quilt-loader", LoaderKind::Quilt},
    }};
    for (const auto& [key, kind] : kLoaders) {
        // The map compares plain strings and takes no string_view as a key, hence the temporary
        // string.
        if (auto found = dependencies.find(std::string(key)); found != dependencies.end())
            return {kind, found->second};
    }
    return {LoaderKind::Vanilla, std::nullopt};
}

VersionFileAnswer lookup_version_files(const modplatform::ModrinthClient& client,
                                       const std::vector<std::string>& sha512s) {
    if (sha512s.empty()) return {};
    platform::HttpRequest request;
    request.method = "POST";
    request.url = client.endpoints.modrinth_api + "/v2/version_files";
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = json::to_text(VersionFilesRequest{sha512s}, json::Layout::Compact);
    auto response = client.web_client.send(request);
    // The lookup only names sources: any failure leaves every file "local".
    if (!response || response->status < 200 || response->status > 299) return {};
    auto answer = json::read_text<VersionFileAnswer>(response->body);
    return answer ? std::move(*answer) : VersionFileAnswer{};
}

void record_mrpack_mod(packwiz::Manifest& state, const std::string& path,
                       const std::optional<std::string>& sha512, const VersionFileAnswer& answer) {
    // Without a hash there is nothing to look up, so the answer is not consulted and the file is
    // recorded as "local".
    if (sha512) {
        if (auto found = answer.find(*sha512); found != answer.end()) {
            ManagedModIds ids;
            ids.modrinth_id = found->second.project_id;
            ids.modrinth_version = found->second.id;
            add_managed_mod(state, path, "modrinth", ids);
            return;
        }
    }
    add_managed_mod(state, path, "local");
}

namespace {

// What one run will fetch. `downloads` fixes the positions that the progress callback and the
// results refer to; `chosen_optional` later becomes the manifest's optional_mods.
struct Selection {
    std::vector<MrpackDownload> downloads;
    std::vector<std::string> chosen_optional;  // in index order
};

// For a required A, an optional B not chosen, an unsupported C and an optional chosen D, the
// downloads are A, D and chosen_optional is D alone.
Selection select_files(const mrpack::Index& index, const std::set<std::string>& chosen) {
    Selection selection;
    for (const mrpack::IndexFile& file : index.files) {
        switch (mrpack::client_need(file)) {
            case mrpack::ClientNeed::Unsupported:
                // `continue` here moves the loop on to the next file, while `break` below only
                // leaves the switch and goes on to queue the file.
                continue;
            case mrpack::ClientNeed::Optional:
                // The choice is tested from the index's side, so a chosen path that the index no
                // longer lists as optional drops out without an error.
                if (!chosen.contains(file.path)) continue;
                selection.chosen_optional.push_back(file.path);
                break;
            case mrpack::ClientNeed::Required:
                break;
        }
        MrpackDownload item{.path = file.path, .url = std::nullopt, .sha512 = file.hashes.sha512};
        // A file without an address is queued all the same, with an empty url, so that it keeps a
        // position and gets a result like the others.
        if (!file.downloads.empty()) item.url = file.downloads.front();
        selection.downloads.push_back(std::move(item));
    }
    return selection;
}

// Covers the whole index, including files that select_files leaves out, so the lookup does not
// depend on the user's choice.
std::vector<std::string> index_sha512s(const mrpack::Index& index) {
    std::vector<std::string> hashes;
    for (const mrpack::IndexFile& file : index.files)
        if (file.hashes.sha512) hashes.push_back(*file.hashes.sha512);
    return hashes;
}

void report(const runtime::ProgressSink<modplatform::PackProgress>& on_progress,
            modplatform::PackProgress progress) {
    if (on_progress) on_progress(progress);
}

}  // namespace

// Faults of the archive, its index or the target end the call before the lookup is sent or a
// download starts. After that a single failed file is only recorded, and the result is still the
// pack's info.
CoreResult<InstalledPackInfo> install_mrpack(
    const MrpackInstallOptions& options, PackBytes archive,
    const modplatform::ModrinthClient& client, const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress) {
    auto pack = open_pack_archive(std::move(archive));
    if (!pack) return std::unexpected(std::move(pack.error()));
    auto text = read_archive_entry(*pack, "modrinth.index.json");
    if (!text) return std::unexpected(std::move(text.error()));
    auto index = read_mrpack_index(*text);
    if (!index) return std::unexpected(std::move(index.error()));

    auto target = pack_install_target(options.data_dir, options.instance_id);
    if (!target) return std::unexpected(std::move(target.error()));
    // Both names refer into `target`, which therefore has to stay alive and unmoved until the end
    // of the function.
    const std::filesystem::path& game = target->game;
    const packwiz::Manifest& previous = target->previous;

    const auto& deps = index->dependencies;
    InstalledPackInfo info;
    info.name = index->name.empty() ? options.instance_id : index->name;
    info.version = options.version_label;
    if (auto mc = deps.find("minecraft"); mc != deps.end()) info.minecraft_version = mc->second;
    std::tie(info.loader, info.loader_version) = mrpack_loader(deps);

    // Asked once for all files, before the downloads; the answer is used only when each installed
    // file is recorded below.
    const VersionFileAnswer answer = lookup_version_files(client, index_sha512s(*index));
    const Selection selection = select_files(*index, options.chosen_optional);

    const MrpackDownloadContext context{.game_dir = game, .modrinth = client};
    // A plain counter is enough because progress is reported on the calling thread alone. It
    // counts completions, not positions: if the file at position 4 ends first, its path is
    // reported as number 1.
    std::uint64_t finished = 0;
    const auto on_done = [&](std::size_t position) {
        report(on_progress,
               {selection.downloads[position].path, ++finished, selection.downloads.size(), 2});
    };
    auto results = download_mrpack_files(selection.downloads, options.download_concurrency, context,
                                         on_done, stop);
    if (!results) return std::unexpected(core_error_from_packwiz(results.error()));
    // Looked at again even when no job saw it: a late request still stops the install before
    // anything is extracted, removed or recorded.
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());

    // Built from nothing instead of from `previous`, so an entry survives only when a step below
    // records it again.
    packwiz::Manifest next;
    next.pack_version = options.version_label;
    next.minecraft_version = info.minecraft_version;
    for (std::size_t i = 0; i < selection.downloads.size(); ++i) {
        const MrpackDownload& item = selection.downloads[i];
        const PackFileResult& result = (*results)[i];
        // The meaning of `result.text` depends on the kind: a SHA-512 for a downloaded file, the
        // reason for a failed one.
        switch (result.kind) {
            case PackFileResult::Kind::Downloaded:
                next.files[item.path] = {result.text, "sha512"};
                record_mrpack_mod(next, item.path, item.sha512, answer);
                break;
            case PackFileResult::Kind::Unchanged:
                // No new hash is taken from the result here; the index's own is recorded, or an
                // empty text when the index gives none.
                next.files[item.path] = {item.sha512.value_or(""), "sha512"};
                record_mrpack_mod(next, item.path, item.sha512, answer);
                break;
            case PackFileResult::Kind::Failed:
                // A failed file gets no entry in next.files or as a managed mod; its path alone
                // goes to `failed`, and path with reason to `failures`.
                next.failed.push_back(item.path);
                next.failures.push_back({item.path, result.text});
                break;
        }
    }

    report(on_progress, {"Extracting overrides", 0, 0, 2});
    // One pass over both folders: a path client-overrides also holds is written once, from there.
    const std::string folders[] = {"overrides", "client-overrides"};
    if (auto extracted = extract_pack_folders(*pack, folders, game, previous, next); !extracted)
        return std::unexpected(std::move(extracted.error()));

    // report() tests the sink itself; report_pack_phase is called directly, so the test is made
    // here.
    if (on_progress) report_pack_phase(on_progress, 3, "Removing files that left the pack");
    // next.files must hold downloads and overrides by now, since it stands for what the pack still
    // contains.
    remove_files_left_pack(game, previous, next.files);

    // Depends on the downloads alone: one failure out of 50 files leaves the state incomplete
    // although the call succeeds.
    next.complete = next.failed.empty();
    // Holds the choice and not the outcome, so a chosen file whose download failed is still
    // listed.
    next.optional_mods = selection.chosen_optional;
    if (auto saved = packwiz::save_manifest(next, target->state_path); !saved)
        return std::unexpected(core_error_from_packwiz(saved.error()));

    if (on_progress) report_pack_phase(on_progress, 4, "Modpack ready");
    return info;
}

}  // namespace vexora
