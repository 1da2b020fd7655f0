/*
 * Builds the files of a packwiz pack in memory and returns them as pairs of path and bytes. Mods
 * and then plain files go through one Collector, which records their paths and hashes; the index
 * is made from its entries, pack.toml carries the hash of the index, and the signature is made
 * from the pack.toml text. That chain fixes the order of the steps: a text changed after the next
 * link was computed would leave a stale hash or signature. The first serialization error ends the
 * call without a result.
 */
#include "packwiz/writer/pack_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "modplatform/client/hash_hex.hpp"
#include "ordering/stable_sort.hpp"
#include "packwiz/formats/index_file.hpp"
#include "packwiz/formats/metafile.hpp"
#include "packwiz/formats/pack_file.hpp"

namespace packwiz {
namespace {

// What the unsup extensions of a written pack declare themselves to be.
constexpr std::string_view kUnsupVersion = "1.2.5";

std::string sha256(std::string_view bytes) { return modplatform::hash_hex("sha256", bytes); }

// The working state of one call.
struct Collector {
    // Shared by all folders, so two mods whose names give the same slug get different ones even
    // when their folders differ.
    std::set<std::string> slugs;
    std::set<std::string> paths;
    std::vector<IndexFile> entries;
    // Flavors by metafile path with a leading slash; filled just for an unsup export and handed on
    // when unsup.toml is written.
    std::map<std::string, std::vector<std::string>> assignments;
    std::vector<PackFileData> files;

    // The caller must have claimed the path in `paths` first; nothing is checked here. The entry
    // copies the path and hashes the bytes before both are moved into `files`, so the two pushes
    // cannot be swapped.
    void add(std::string path, std::string bytes, bool metafile) {
        entries.push_back({.file = path,
                           .hash = sha256(bytes),
                           .hash_format = std::nullopt,
                           .alias = std::nullopt,
                           .metafile = metafile,
                           .preserve = false});
        files.push_back({std::move(path), std::move(bytes)});
    }

    std::string take_slug(std::string_view filename) {
        const std::string base = metafile_slug(filename);
        std::string slug = base;
        // The count starts at 2: Sodium.jar and then sodium.zip give sodium and sodium-2. The
        // numbered name is looked up as well, since another file may already have taken it.
        for (std::uint64_t n = 2; slugs.contains(slug); ++n) slug = fmt::format("{}-{}", base, n);
        slugs.insert(slug);
        return slug;
    }
};

std::optional<ModOption> metafile_option(const std::optional<PackModOption>& option) {
    if (!option) return std::nullopt;
    return ModOption{.optional = true,
                     .default_ = option->default_on,
                     .description = option->description.empty()
                                        ? std::nullopt
                                        : std::optional<std::string>(option->description)};
}

MetaFile platform_metafile(const PackMod& mod) {
    MetaFile meta{.name = mod.name,
                  .filename = mod.filename,
                  .side = mod.side,
                  .download = {},
                  .update = Update{},
                  .option = metafile_option(mod.option)};
    // An embedded source matches neither branch and would keep an empty download; add_mod() deals
    // with that kind before it gets here.
    if (const auto* mr = std::get_if<ModrinthSource>(&mod.source)) {
        meta.download = {
            .url = mr->url, .hash_format = "sha512", .hash = mr->sha512, .mode = std::nullopt};
        meta.update->modrinth = ModrinthUpdate{.mod_id = mr->project_id, .version = mr->version_id};
    } else if (const auto* cf = std::get_if<CurseforgeSource>(&mod.source)) {
        // No URL for CurseForge: the mode, together with the project and file ids below, stands in
        // for it.
        meta.download = {.url = std::nullopt,
                         .hash_format = "sha1",
                         .hash = cf->sha1,
                         .mode = "metadata:curseforge"};
        meta.update->curseforge =
            CurseforgeUpdate{.project_id = cf->project_id, .file_id = cf->file_id};
    }
    return meta;
}

// Steps for one mod; an error is the TOML writer's refusal of its metafile.
modplatform::PackResult<void> add_mod(Collector& out, const PackMod& mod, bool unsup) {
    if (std::holds_alternative<EmbeddedSource>(mod.source)) {
        std::string path = mod.folder + "/" + mod.filename;
        // The set takes a copy of the path, so it can still be moved below. A path already taken
        // drops the mod without an error: the first one wins.
        if (!out.paths.insert(path).second) return {};
        out.add(std::move(path), mod.content, false);
        return {};
    }
    // The slug stays taken even when its path turns out to clash.
    const std::string slug = out.take_slug(mod.filename);
    std::string path = mod.folder + "/" + slug + ".pw.toml";
    if (!out.paths.insert(path).second) return {};
    if (unsup && !mod.flavors.empty()) out.assignments["/" + path] = mod.flavors;

    auto text = write_metafile_toml(platform_metafile(mod));
    if (!text)
        return std::unexpected(
            modplatform::PackwizError::other("serialize metafile: " + text.error()));
    out.add(std::move(path), std::move(*text), true);
    return {};
}

Versions pack_versions(const PackHeader& header, bool unsup) {
    Versions v;
    v.minecraft = header.minecraft;
    if (header.loader) {
        // A loader without a known version gets an empty string rather than no value, so its field
        // is still set.
        std::string version = header.loader_version.value_or("");
        switch (*header.loader) {
            case PackLoader::NeoForge:
                v.neoforge = std::move(version);
                break;
            case PackLoader::Forge:
                v.forge = std::move(version);
                break;
            case PackLoader::Fabric:
                v.fabric = std::move(version);
                break;
            case PackLoader::Quilt:
                v.quilt = std::move(version);
                break;
        }
    }
    // An unsup export puts its own version over whatever the header carries; otherwise the
    // header's value passes through as it is.
    if (unsup) {
        v.unsup = std::string(kUnsupVersion);
    } else {
        v.unsup = header.unsup;
    }
    return v;
}

}  // namespace

std::string metafile_slug(std::string_view filename) {
    // Just the last extension goes, so the dots of a version become dashes: "Foo (Fabric)
    // v1.2.jar" gives foo-fabric-v1-2. A name with no ASCII letter or digit before its last dot,
    // such as ".jar", ends as "mod".
    const auto dot = filename.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos ? filename : filename.substr(0, dot);
    std::string slug;
    for (const char c : stem) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Each byte of a non-ASCII character becomes "-": runs collapse to one anyway.
        const char mapped =
            alnum ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '-';
        if (mapped == '-' && (slug.empty() || slug.back() == '-')) continue;
        slug += mapped;
    }
    // Runs have already collapsed, so there is at most one dash to take off.
    if (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug.empty() ? "mod" : slug;
}

modplatform::PackResult<std::vector<PackFileData>> write_packwiz_pack(
    const PackHeader& header, const std::vector<PackMod>& mods,
    const std::vector<PackFileData>& files, const std::optional<std::string>& icon,
    const std::optional<UnsupExport>& unsup) {
    Collector out;
    for (const PackMod& mod : mods) {
        if (auto added = add_mod(out, mod, unsup.has_value()); !added) {
            return std::unexpected(std::move(added.error()));
        }
    }
    // These come after the mods, so on a shared path the mod's file stays and this one is left out
    // of both the index and the result.
    for (const PackFileData& file : files) {
        if (out.paths.insert(file.path).second) out.add(file.path, file.bytes, false);
    }

    Index index;
    index.hash_format = "sha256";
    index.files = out.entries;
    // The index lists files by path whatever the order of the input; out.files keeps the order of
    // collection.
    ordering::stable_sort(index.files, {}, &IndexFile::file);
    auto index_text = write_index_toml(index);
    if (!index_text) {
        return std::unexpected(
            modplatform::PackwizError::other("serialize index.toml: " + index_text.error()));
    }

    // The index hash is taken over the exact text returned below as index.toml, so that text must
    // not be changed afterwards or moved out before this.
    const Pack pack{
        .name = header.name,
        .author = header.author,
        .version = header.version,
        .pack_format = std::string(kPackFormat),
        .index = {.file = "index.toml", .hash_format = "sha256", .hash = sha256(*index_text)},
        .versions = pack_versions(header, unsup.has_value())};
    auto pack_text = write_pack_toml(pack);
    if (!pack_text) {
        return std::unexpected(
            modplatform::PackwizError::other("serialize pack.toml: " + pack_text.error()));
    }

    std::vector<PackFileData> result;
    // Room for up to five files besides the collected ones: unsup.sig, unsup.toml, pack.toml,
    // index.toml and icon.png.
    result.reserve(out.files.size() + 5);
    if (unsup && unsup->signing) {
        // Signing reads pack_text, so it has to come before the text is moved into the result.
        const UnsupSigning& s = *unsup->signing;
        result.push_back({"unsup.sig", sign_pack_toml(s.seed, s.key_number, s.form, *pack_text)});
    }
    if (unsup)
        result.push_back({"unsup.toml", write_unsup_toml(unsup->flavor_groups, out.assignments)});
    result.push_back({"pack.toml", std::move(*pack_text)});
    result.push_back({"index.toml", std::move(*index_text)});
    if (icon) result.push_back({"icon.png", *icon});
    std::ranges::move(out.files, std::back_inserter(result));
    return result;
}

}  // namespace packwiz
