/*
 * Decides, for each index entry, whether it is installed, and builds the record of where it goes
 * and where it comes from. Entries take one of three ways: a path that fails the check becomes a
 * refused item, a plain file is planned directly, and a metafile must pass the side test, then the
 * choice test, before its target and address are worked out. Last, items that share a path are
 * reduced to one by rank. Nothing here touches the network or the disk.
 */
#include "packwiz/installer/install_plan.hpp"

#include <utility>

#include "modplatform/curseforge/curseforge_client.hpp"
#include "packwiz/installer/flavors.hpp"
#include "packwiz/resources/pack_location.hpp"
#include "platform/path_join.hpp"

namespace packwiz {

namespace {

std::string file_name_of(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Carries only the path and the flag. With no managed record it has rank 0.
PlanItem unsafe_item(std::string path) {
    PlanItem item;
    item.file.path = std::move(path);
    item.unsafe = true;
    return item;
}

// Whether a metafile at `path` is chosen: by flavors under unsup, else by its [option].
// Adds an optional metafile that is kept to `optional_kept`.
bool chosen(const PlanInput& in, const std::string& path, const MetaFile& meta,
            std::vector<std::string>& optional_kept) {
    // Under unsup the list of kept optional metafiles stays empty, because this branch returns
    // before adding to it. A path missing from the assignments is treated like an empty list and
    // so is selected.
    if (in.request.unsup) {
        const std::vector<std::string> none;
        auto it = in.assignments.find(path);
        return flavor_selected(it == in.assignments.end() ? none : it->second, in.request.flavors,
                               in.request.all_flavors);
    }
    if (!meta.option || !meta.option->optional) return true;
    if (!optional_selected(optional_mod_row(path, meta), in.request.optional_mods)) return false;
    optional_kept.push_back(path);
    return true;
}

// The planned file of a kept metafile, or none when it names no download location.
std::optional<PlanItem> metafile_item(const PlanInput& in, const std::string& path,
                                      const MetaFile& meta) {
    // The index check covered the metafile's own path only. The file name inside it can lead
    // elsewhere, so the resolved target is checked again.
    std::string target = resolve_relative_url(path, meta.filename);
    if (!platform::check_relative_path(target)) return unsafe_item(std::move(target));

    // When there is no update table the conditional yields a temporary, and binding it to a const
    // reference keeps it alive to the end of the function.
    const std::optional<ModrinthUpdate>& modrinth =
        meta.update ? meta.update->modrinth : std::nullopt;
    const std::optional<CurseforgeUpdate>& curseforge =
        meta.update ? meta.update->curseforge : std::nullopt;

    std::string url;
    // An explicit address wins over the CurseForge one. A file_id of 0 counts as no file, and with
    // neither source plan_install leaves the metafile out.
    if (meta.download.url) {
        url = *meta.download.url;
    } else if (curseforge && curseforge->file_id != 0) {
        url = modplatform::curseforge_cdn_url(in.request.curseforge_cdn, curseforge->file_id,
                                              meta.filename);
    } else {
        return std::nullopt;
    }

    ManagedMod mod;
    mod.name = meta.name;
    mod.filename = meta.filename;
    mod.path = target;
    mod.side = meta.side;
    mod.category = first_path_segment(target);
    if (modrinth) {
        mod.modrinth_id = modrinth->mod_id;
        if (!modrinth->version.empty()) mod.modrinth_version = modrinth->version;
    }
    // With both id sets present the source is "curseforge", but the Modrinth ids set above are
    // kept as well.
    if (curseforge) {
        mod.source = "curseforge";
        mod.curseforge_id = curseforge->project_id;
        mod.curseforge_file = curseforge->file_id;
    } else if (modrinth) {
        mod.source = "modrinth";
    }

    // target was copied into mod.path above, so it can be moved only now.
    PlanItem item;
    item.file.managed = std::move(mod);
    item.file.path = std::move(target);
    item.file.url = std::move(url);
    item.file.hash = meta.download.hash;
    item.file.hash_format = meta.download.hash_format;
    return item;
}

// One entry per path: the first keeps its place; a later one replaces it only when it ranks
// strictly higher.
void keep_one_per_path(std::vector<PlanItem>& items) {
    std::vector<PlanItem> kept;
    // Maps a path to its slot in `kept`. If a rank 1 item sits in slot 0 and a rank 2 item for the
    // same path follows, the second takes slot 0; another rank 2 item after that is dropped.
    std::map<std::string, std::size_t> at;
    for (PlanItem& item : items) {
        auto [it, fresh] = at.try_emplace(item.file.path, kept.size());
        if (fresh) {
            kept.push_back(std::move(item));
        } else if (plan_rank(item.file) > plan_rank(kept[it->second].file)) {
            kept[it->second] = std::move(item);
        }
    }
    items = std::move(kept);
}

}  // namespace

std::optional<ManagedMod> plain_content_record(std::string_view path) {
    // Only the top folder counts, so mods/extra/a.jar qualifies too. The endings are compared
    // exactly, so a.JAR does not.
    const std::string top = first_path_segment(path);
    if (top != "mods" && top != "resourcepacks" && top != "shaderpacks") return std::nullopt;
    if (!path.ends_with(".jar") && !path.ends_with(".zip")) return std::nullopt;
    ManagedMod mod;
    mod.name = file_name_of(path);
    mod.filename = mod.name;
    mod.path = std::string(path);
    mod.side = "both";
    mod.category = top;
    return mod;
}

modplatform::PackResult<Plan> plan_install(const PlanInput& in,
                                           std::map<std::string, MetaFile> metafiles,
                                           const runtime::StopToken& stop) {
    Plan plan;
    for (const IndexFile& entry : in.index.files) {
        if (stop.stop_requested()) return std::unexpected(modplatform::PackwizError::cancelled());
        // Tested before the entry's kind, so a metafile with a bad path is also reported as
        // refused.
        if (!platform::check_relative_path(entry.file)) {
            plan.items.push_back(unsafe_item(entry.file));
            continue;
        }
        // Plain files have no side or option to test and are always planned.
        if (!entry.metafile) {
            PlanItem item;
            item.file.managed = plain_content_record(entry.file);
            item.file.path = entry.file;
            item.file.url = join_pack_url(in.base, entry.file);
            item.file.hash = entry.hash;
            item.file.hash_format = effective_hash_format(in.index, entry);
            item.file.preserve = entry.preserve;
            plan.items.push_back(std::move(item));
            continue;
        }
        // The extracted node owns the metafile that `meta` refers to, so it must live until the
        // end of this pass.
        auto node = metafiles.extract(entry.file);
        if (node.empty()) continue;  // a repeated listing: the metafile was taken already
        const MetaFile& meta = node.mapped();
        // Side comes first, so that a metafile for the other side is not recorded as a kept
        // optional one.
        if (!side_keeps(in.request.side, meta.side)) continue;
        if (!chosen(in, entry.file, meta, plan.optional_mods)) continue;
        if (auto item = metafile_item(in, entry.file, meta)) plan.items.push_back(std::move(*item));
    }
    keep_one_per_path(plan.items);
    return plan;
}

}  // namespace packwiz
