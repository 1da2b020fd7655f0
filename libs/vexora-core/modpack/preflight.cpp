/*
 * Reads a pack archive ahead of the install and lists the optional files to offer and the
 * CurseForge files to fetch by hand. Each entry point opens the archive itself and parses its
 * index or manifest, then asks CurseForge for what a manifest lacks: readable names and whether a
 * file is manual only. The second list resolves its files with one batch request, falling back to
 * single lookups, while project titles are asked for one by one. Archive and parse errors fail the
 * call; a failed lookup only costs a row or a better name or page.
 */
#include "vexora-core/modpack/preflight.hpp"

#include <fmt/format.h>

#include <chrono>
#include <expected>
#include <map>

#include "modplatform/records/curseforge_records.hpp"
#include "platform/http_status.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/modpack/cf_manifest.hpp"
#include "vexora-core/modpack/display_names.hpp"
#include "vexora-core/modpack/mrpack_index.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

namespace {

constexpr int kBatchTries = 5;
constexpr std::chrono::milliseconds kBatchBackoffStep{600};

CoreResult<CfManifest> read_cf_manifest(const PackArchive& archive) {
    auto text = read_archive_entry(archive, "manifest.json");
    if (!text) return std::unexpected(std::move(text.error()));
    auto manifest = parse_cf_manifest(*text);
    // The parser's error is plain text, so it is wrapped here with the name of the document it
    // concerns.
    if (!manifest)
        return std::unexpected(CoreError::modpack("parse manifest.json: " + manifest.error()));
    return std::move(*manifest);
}

// The project's title when the lookup works and the title is not blank.
std::optional<std::string> project_title(
    const std::optional<modplatform::CurseforgeProject>& project) {
    if (project && !is_blank(project->title)) return project->title;
    return std::nullopt;
}

// Drops the error, since callers have a fallback for a missing project and need no reason.
std::optional<modplatform::CurseforgeProject> lookup_project(
    const modplatform::CurseforgeClient& client, std::int64_t project_id) {
    auto project = modplatform::curseforge_project(client, std::to_string(project_id));
    if (!project) return std::nullopt;
    return std::move(*project);
}

// Goes from the best name to the poorest: the project title, a name made from the file name, then
// "Mod 1234" for project 1234. The second request is sent only when the first gives no usable
// title, so this function cannot fail.
std::string optional_file_name(const modplatform::CurseforgeClient& client, const CfFile& file) {
    if (auto title = project_title(lookup_project(client, file.project_id))) return *title;
    auto resolved = modplatform::curseforge_resolve_file(client, std::to_string(file.project_id),
                                                         std::to_string(file.file_id));
    if (resolved) return display_name_from_file(resolved->filename);
    return fmt::format("Mod {}", file.project_id);
}

// One POST /mods/files for every file id of the manifest, paced, with up to five tries on 429.
// The texts of its failures are never shown; they only say that the single lookups take over.
std::expected<std::vector<modplatform::ResolvedVersion>, std::string> batch_lookup(
    const modplatform::CurseforgeClient& client, const CfManifest& manifest) {
    // A key made only of white space counts as none, and the x-api-key header is then left out.
    const bool keyed = !platform::trim_unicode_space(client.api_key).empty();
    const std::string base = modplatform::curseforge_api_base(client);
    if (base.empty()) return std::unexpected("no CurseForge API base");
    // Each try below dereferences the pacer, so a client without one has to stop here; the single
    // lookups then take over.
    if (!client.pacer) return std::unexpected("the CurseForge client has no pacing");
    const std::string url = base + "/mods/files";

    std::vector<std::string> ids;
    for (const CfFile& file : manifest.files) ids.push_back(std::to_string(file.file_id));
    platform::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers.push_back({"Accept", "application/json"});
    request.headers.push_back({"Content-Type", "application/json"});
    if (keyed) request.headers.push_back({"x-api-key", client.api_key});
    // Doubled braces are fmt's escape for literal ones: the ids 11 and 22 give
    // {"fileIds":[11,22]}. The ids are formatted integers, so they need no JSON escaping.
    request.body = fmt::format("{{\"fileIds\":[{}]}}", fmt::join(ids, ","));

    for (int attempt = 1; attempt <= kBatchTries; ++attempt) {
        client.pacer->throttle();
        auto response = client.web_client.send(request);
        // A transport error ends the batch at once; only status 429 leads to another try.
        if (!response) return std::unexpected(std::move(response.error().message));
        if (response->status == 429) {
            // A delay named by the server wins. Without one the wait grows with the attempt: 600
            // ms after the first 429, 1200 ms after the second, 1800 ms after the third. A delay
            // of zero skips the wait, but throttle still paces the next try.
            const auto wait =
                modplatform::retry_after_secs(*response)
                    .transform([](std::chrono::seconds s) { return std::chrono::milliseconds(s); })
                    .value_or(kBatchBackoffStep * attempt);
            if (wait.count() > 0) client.pacer->wait(wait);
            continue;
        }
        if (response->status < 200 || response->status > 299) {
            return std::unexpected(
                fmt::format("curseforge {} -> {}", url, platform::status_text(response->status)));
        }
        auto files = modplatform::curseforge::deserialize_ApiFiles(response->body);
        if (!files) return std::unexpected(files.error().to_string());
        std::vector<modplatform::ResolvedVersion> resolved;
        for (modplatform::curseforge::ApiFile& file : files->data) {
            // Both ids are copied out first, because file is moved into the conversion below and
            // the cache key still needs them.
            const std::int64_t mod_id = file.mod_id;
            const std::int64_t file_id = file.id;
            resolved.push_back(modplatform::curseforge_file_to_resolved(
                client.endpoints.curseforge_cdn, std::move(file)));
            // The entry curseforge_resolve_file reads, so a later install asks nothing.
            if (mod_id != 0) {
                modplatform::curseforge_cache_write_resolved(
                    client.cache_dir, fmt::format("f-{}-{}", mod_id, file_id), resolved.back());
            }
        }
        return resolved;
    }
    return std::unexpected(fmt::format("curseforge {} -> {} (gave up after {} tries)", url,
                                       platform::status_text(429), kBatchTries));
}

// The batch answer when it holds any file, else one lookup per file; failures are left out.
std::map<std::string, modplatform::ResolvedVersion> resolve_manifest_files(
    const modplatform::CurseforgeClient& client, const CfManifest& manifest) {
    std::vector<modplatform::ResolvedVersion> found;
    // One file in the answer is enough to accept the batch; files it lacks are not looked up
    // singly. An error and an empty answer both lead to the loop below.
    if (auto batch = batch_lookup(client, manifest); batch && !batch->empty()) {
        found = std::move(*batch);
    } else {
        for (const CfFile& file : manifest.files) {
            auto one = modplatform::curseforge_resolve_file(client, std::to_string(file.project_id),
                                                            std::to_string(file.file_id));
            if (one) found.push_back(std::move(*one));
        }
    }
    // Keyed by the file id as text, so callers can walk the manifest in its own order whatever
    // order the answers came in. If an id occurs twice, the later entry wins.
    std::map<std::string, modplatform::ResolvedVersion> by_id;
    for (auto& version : found) by_id.insert_or_assign(version.version_id, std::move(version));
    return by_id;
}

std::string download_page(const std::optional<modplatform::CurseforgeProject>& project,
                          std::string_view curseforge_web, const CfFile& file) {
    // Trailing slashes are cut so that the joined address has no empty segment: a page ending in
    // "/mods/foo//" and file 7 give "/mods/foo/download/7". The view points into project, which
    // outlives it.
    if (project && project->url) {
        std::string_view page = *project->url;
        while (!page.empty() && page.back() == '/') page.remove_suffix(1);
        return fmt::format("{}/download/{}", page, file.file_id);
    }
    return fmt::format("{}/projects/{}/files/{}", curseforge_web, file.project_id, file.file_id);
}

}  // namespace

CoreResult<std::vector<OptionalMod>> preflight_mrpack_or_zip(
    modplatform::Provider provider, const PackBytes& archive,
    const modplatform::CurseforgeClient& client) {
    auto pack = open_pack_archive(archive);
    if (!pack) return std::unexpected(std::move(pack.error()));
    // Every provider other than Curseforge is read as a pack with a Modrinth index, and this
    // branch sends no requests.
    if (provider != modplatform::Provider::Curseforge) {
        auto text = read_archive_entry(*pack, "modrinth.index.json");
        if (!text) return std::unexpected(std::move(text.error()));
        auto index = read_mrpack_index(*text);
        if (!index) return std::unexpected(std::move(index.error()));
        return optional_entries_of_index(*index);
    }
    auto manifest = read_cf_manifest(*pack);
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    std::vector<OptionalMod> rows;
    for (const CfFile& file : manifest->files) {
        // Required files leave the user no choice; skipping them before the name lookup also saves
        // their requests.
        if (file.required) continue;
        OptionalMod row;
        // preflight_curseforge_files builds its ids with the same cf_file_key, so an optional file
        // that must also be fetched by hand carries one id in both lists.
        row.id = cf_file_key(file);
        row.name = optional_file_name(client, file);
        row.optional = true;
        row.side = "both";
        row.category = "mods";
        rows.push_back(std::move(row));
    }
    return rows;
}

CoreResult<std::vector<PreflightFile>> preflight_curseforge_files(
    modplatform::Provider provider, const PackBytes& archive,
    const modplatform::CurseforgeClient& client) {
    if (provider != modplatform::Provider::Curseforge) return std::vector<PreflightFile>{};
    auto pack = open_pack_archive(archive);
    if (!pack) return std::unexpected(std::move(pack.error()));
    auto manifest = read_cf_manifest(*pack);
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    // Without files there is nothing to resolve, and returning here avoids a batch request with an
    // empty id list.
    if (manifest->files.empty()) return std::vector<PreflightFile>{};

    const auto resolved = resolve_manifest_files(client, *manifest);
    std::vector<PreflightFile> rows;
    for (const CfFile& file : manifest->files) {
        const auto found = resolved.find(std::to_string(file.file_id));
        // A file that could not be resolved is passed over just like one that can be downloaded
        // normally. The project lookup comes after this test, so it is made for manual-only files
        // alone.
        if (found == resolved.end() || !found->second.manual_only) continue;
        const modplatform::ResolvedVersion& version = found->second;
        const auto project = lookup_project(client, file.project_id);
        PreflightFile row;
        row.id = cf_file_key(file);
        row.project_id = std::to_string(file.project_id);
        row.file_id = std::to_string(file.file_id);
        row.filename = version.filename;
        row.name = project_title(project).value_or(display_name_from_file(version.filename));
        row.url = download_page(project, client.endpoints.curseforge_web, file);
        // Optional files are listed too, and this flag tells them apart from those the pack needs.
        row.required = file.required;
        row.sha1 = version.sha1;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vexora
