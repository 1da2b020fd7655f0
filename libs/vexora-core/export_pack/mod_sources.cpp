#include "vexora-core/export_pack/mod_sources.hpp"

#include <optional>

#include "platform/endpoints.hpp"
#include "platform/path_join.hpp"
#include "vexora-core/content/content_clients.hpp"
#include "vexora-core/content/export_selection.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/modpack/mod_source_job.hpp"

namespace vexora {

namespace {

// The pack's lookups run 16 at a time, whatever download concurrency the user chose.
constexpr std::size_t kLookupWorkers = 16;

std::optional<packwiz::PackLoader> writer_loader(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string key;
    for (const char c : text) {
        if (c == '_') continue;
        key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (key == "neoforge") return packwiz::PackLoader::NeoForge;
    if (key == "forge") return packwiz::PackLoader::Forge;
    if (key == "fabric") return packwiz::PackLoader::Fabric;
    if (key == "quilt") return packwiz::PackLoader::Quilt;
    return std::nullopt;
}

packwiz::PackHeader writer_header(const ExportMeta& header) {
    packwiz::PackHeader out;
    out.name = header.name;
    out.author = header.author;
    out.version = header.version.empty() ? "1.0.0" : header.version;
    out.minecraft = header.mc_version;
    out.loader_version = header.loader_version;
    out.loader = writer_loader(header.loader);
    return out;
}

// The paths come from pack state and user_content.json, that is from packs and other
// launchers: one that climbs out of the game folder must not pull a file of the user into a
// shared pack, nor name an entry that climbs out of whoever installs it. The writer names the
// file folder "/" filename, so that has to be plain as well.
bool safe_item(const InstalledContent& item) {
    if (!platform::check_relative_path(item.path)) return false;
    const std::size_t last = item.path.find_last_of('/');
    const std::string folder = last == std::string::npos ? "mods" : item.path.substr(0, last);
    return platform::check_relative_path(folder + "/" + item.filename);
}

ModSourceItem source_item(const InstalledContent& item) {
    return ModSourceItem{item.name,   item.filename,   item.path,      item.side,
                         item.source, item.project_id, item.version_id};
}

}  // namespace

ResolvedPackInput resolve_instance_mod_sources(
    const InstanceContext& context, const platform::Endpoints& endpoints, const ExportMeta& header,
    const ExportSelection& selection, const UnsupSigner& signer, const runtime::StopToken& stop) {
    ResolvedPackInput out;
    out.header = writer_header(header);

    std::vector<ModSourceItem> items;
    for (const InstalledContent& item : select_installed_content(context, selection.mods))
        if (safe_item(item)) items.push_back(source_item(item));

    const auto game = game_dir(context.core->data_dir, context.instance_id);
    if (game && !items.empty()) {
        const modplatform::ModrinthClient modrinth = content_modrinth_client(context, endpoints);
        // Without a CurseForge key no manual-only check is made: numeric ids are referred to.
        auto curseforge = curseforge_client_requiring_key(context, endpoints);

        ModSourceContext job{*game, modrinth, curseforge ? &*curseforge : nullptr,
                             {},    {},       signer.unsup};
        for (const auto& [key, option] : selection.optional)
            job.optional.emplace(key, ExportOptional{option.default_on, option.description});
        if (signer.unsup) job.flavor_assignments = selection.flavor_assignments;

        auto resolved = resolve_mod_sources(items, kLookupWorkers, job, stop);
        std::vector<std::optional<packwiz::PackMod>> results;
        if (resolved) {
            results = std::move(*resolved);
        } else {
            // The pool could not run (no thread to be had): the same jobs on this thread.
            for (const ModSourceItem& item : items)
                if (!stop.stop_requested()) results.push_back(job_resolve_mod_source(job, item));
        }
        for (auto& mod : results)
            if (mod) out.mods.push_back(std::move(*mod));
    }

    out.extra_files = selected_export_entries(context, selection.files);
    return out;
}

}  // namespace vexora
