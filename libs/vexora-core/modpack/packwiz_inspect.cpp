/*
 * Reads a pack without installing it and turns its metafiles into the choices a user can make.
 * Both inspections run the same sequence: pack.toml, then the index, then a hook, then the
 * metafiles, each step needing what the earlier ones stored in one shared structure. The plain
 * inspection leaves the hook empty and filters the metafiles into rows; the flavor inspection uses
 * it to fetch unsup.toml and hands every metafile to the group builder. The first error ends the
 * sequence, and a blank address ends it early with an empty result.
 */
#include "vexora-core/modpack/packwiz_inspect.hpp"

#include <optional>
#include <string>
#include <utility>

#include "modplatform/client/http_client.hpp"
#include "packwiz/formats/index_file.hpp"
#include "packwiz/formats/metafile.hpp"
#include "packwiz/formats/unsup_file.hpp"
#include "packwiz/installer/jobs.hpp"
#include "packwiz/resources/fetch.hpp"
#include "packwiz/resources/pack_location.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/modpack/create_from_pack.hpp"

namespace vexora {

namespace {

// What both inspections read of a pack: pack.toml, the client they read it with, its folder
// and every metafile of the index with its path, in index order.
struct ReadPack {
    // Also carries the concurrency limit, so it is set up before the first request.
    modplatform::PackwizClient client;
    packwiz::Pack pack;
    // The address that the index, unsup.toml and the metafiles are joined to.
    std::string base;
    // Runs parallel to `metafiles`: the entry at i in one belongs to the entry at i in the other.
    // Both inspections index the two lists together, so filtering or sorting only one would pair
    // paths with the wrong metafiles.
    std::vector<std::string> paths;
    std::vector<packwiz::MetaFile> metafiles;
};

bool blank(std::string_view text) { return platform::trim_unicode_space(text).empty(); }

CoreResult<packwiz::Pack> read_pack_toml(ReadPack& read, std::string_view url) {
    auto fetched = packwiz::fetch_pack_toml(read.client, url);
    if (!fetched) return std::unexpected(core_error_from_packwiz(fetched.error()));
    return std::move(fetched->pack);
}

// Needs `base` and `pack` filled in, since pack.toml names the index file.
CoreResult<std::vector<std::string>> read_metafile_paths(const ReadPack& read) {
    auto text =
        packwiz::fetch_text(read.client, packwiz::join_pack_url(read.base, read.pack.index.file));
    if (!text) return std::unexpected(core_error_from_packwiz(text.error()));
    auto index = packwiz::parse_index_toml(*text);
    if (!index) {
        // The message says "index.toml" even when pack.toml gives the index another name.
        return std::unexpected(core_error_from_packwiz(
            modplatform::PackwizError::parse("index.toml", index.error().display())));
    }
    std::vector<std::string> paths;
    for (const packwiz::IndexFile& entry : index->files) {
        // Plain files of the index are left out, as they carry no metafile to read options from.
        if (entry.metafile) paths.push_back(entry.file);
    }
    return paths;
}

CoreResult<std::vector<packwiz::MetaFile>> read_metafiles(const ReadPack& read) {
    // Built in the order of `paths`, which the pairing by position relies on.
    std::vector<packwiz::MetafileItem> items;
    items.reserve(read.paths.size());
    for (const std::string& path : read.paths) items.push_back({path, std::nullopt});
    const packwiz::MetafileContext context{read.client, read.base};
    auto results = packwiz::fetch_metafiles_parallel(items, read.client.concurrency, context);
    if (!results) return std::unexpected(core_error_from_packwiz(results.error()));
    // Folds the separate results into one list, or into one error: a single unreadable metafile
    // fails the inspection.
    auto metafiles = packwiz::collect_metafile_results(std::move(*results));
    if (!metafiles) return std::unexpected(core_error_from_packwiz(metafiles.error()));
    return std::move(*metafiles);
}

// The reading shared by both commands, with a hook between index.toml and the metafiles for
// the flavor inspection's unsup.toml. None for a blank url: nothing is fetched then.
template <class BetweenIndexAndMetafiles>
CoreResult<std::optional<ReadPack>> read_pack(const CoreContext& core, std::string_view url,
                                              BetweenIndexAndMetafiles&& between) {
    // No instance exists yet, so a placeholder id stands in. Only the address and the concurrency
    // of this context are used here, the latter replaced by the value from the settings.
    InstanceContext context = instance_context_for_url(core, "__inspect__", url);
    context.download_concurrency = pack_download_concurrency(core.data_dir);
    // An empty optional is a success, distinct from an error; callers have to test both layers
    // before using the pack.
    if (blank(context.pack_url)) return std::optional<ReadPack>();

    ReadPack read{.client = modplatform::build_http_client(),
                  .pack = {},
                  .base = {},
                  .paths = {},
                  .metafiles = {}};
    read.client.concurrency = context.download_concurrency;
    auto pack = read_pack_toml(read, context.pack_url);
    if (!pack) return std::unexpected(pack.error());
    read.pack = std::move(*pack);
    // Has to be set before the index is read, because its address is joined to this one.
    read.base = packwiz::url_base_dir(context.pack_url);
    auto paths = read_metafile_paths(read);
    if (!paths) return std::unexpected(paths.error());
    read.paths = std::move(*paths);
    // At this point the pack, base and paths are filled in, while `metafiles` is still empty. A
    // failure here saves fetching the metafiles.
    if (auto done = between(read); !done) return std::unexpected(done.error());
    auto metafiles = read_metafiles(read);
    if (!metafiles) return std::unexpected(metafiles.error());
    read.metafiles = std::move(*metafiles);
    return std::optional<ReadPack>(std::move(read));
}

bool client_side(std::string_view side) {
    // A metafile that names no side counts as meant for the client; "server" is refused.
    return side.empty() || side == "client" || side == "both";
}

// unsup.toml only for a pack that names an unsup version; one that cannot be fetched counts as
// none, one that does not parse fails.
CoreResult<packwiz::UnsupToml> read_unsup_toml(const ReadPack& read) {
    const auto& unsup = read.pack.versions.unsup;
    // An empty value stands for "no unsup data", so callers need no separate case for packs
    // without it.
    if (!unsup || blank(*unsup)) return packwiz::UnsupToml{};
    auto text = packwiz::fetch_text(read.client, packwiz::join_pack_url(read.base, "unsup.toml"));
    if (!text) return packwiz::UnsupToml{};
    auto parsed = packwiz::parse_unsup_toml(*text);
    if (!parsed) {
        return std::unexpected(core_error_from_packwiz(
            modplatform::PackwizError::parse("unsup.toml", parsed.error().display())));
    }
    return std::move(*parsed);
}

}  // namespace

CoreResult<std::vector<OptionalMod>> inspect_packwiz(const CoreContext& core,
                                                     std::string_view url) {
    auto read = read_pack(core, url, [](const ReadPack&) -> CoreResult<void> { return {}; });
    if (!read) return std::unexpected(read.error());
    std::vector<OptionalMod> rows;
    // Blank address: no pack was read, and there is nothing to list.
    if (!*read) return rows;

    for (std::size_t i = 0; i < (*read)->paths.size(); ++i) {
        const std::string& path = (*read)->paths[i];
        const packwiz::MetaFile& meta = (*read)->metafiles[i];
        // All three conditions must hold: a metafile without an option table, or with one not
        // marked optional, is always installed and offers no choice.
        if (!client_side(meta.side) || !meta.option || !meta.option->optional) continue;
        const packwiz::OptionalModRow row = packwiz::optional_mod_row(path, meta);
        // The index path serves as the id. The category comes from the place of the metafile's
        // target file, resolved against that path, rather than from the metafile's own folder.
        rows.push_back({.id = path,
                        .name = meta.name,
                        .description = row.description,
                        .optional = true,
                        .is_default = meta.option->default_,
                        .side = meta.side,
                        .category = packwiz::first_path_segment(
                            packwiz::resolve_relative_url(path, meta.filename))});
    }
    return rows;
}

CoreResult<std::vector<packwiz::FlavorGroup>> inspect_packwiz_flavors(const CoreContext& core,
                                                                      std::string_view url) {
    // Declared outside the hook, which fills it by reference, because the groups are built only
    // after the reading has ended.
    packwiz::UnsupToml unsup;
    auto read = read_pack(core, url, [&](const ReadPack& pack) -> CoreResult<void> {
        auto parsed = read_unsup_toml(pack);
        if (!parsed) return std::unexpected(parsed.error());
        unsup = std::move(*parsed);
        return {};
    });
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::vector<packwiz::FlavorGroup>{};

    std::vector<packwiz::OptionalModRow> rows;
    rows.reserve((*read)->paths.size());
    // Unlike the plain inspection, nothing is filtered here by side or option; the group builder
    // gets a row for each metafile.
    for (std::size_t i = 0; i < (*read)->paths.size(); ++i) {
        rows.push_back(packwiz::optional_mod_row((*read)->paths[i], (*read)->metafiles[i]));
    }
    return packwiz::build_flavor_groups(unsup, rows).groups;
}

}  // namespace vexora
