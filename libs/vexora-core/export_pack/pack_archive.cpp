/*
 * Writes the archive of each of the three pack formats. build_pack_archive settles one time stamp
 * and passes it to the writer for the format. The Modrinth and CurseForge writers sort the chosen
 * content into references held in a JSON index and files carried as overrides, then both end in
 * write_pack_zip; the packwiz writer receives finished files and fills a PackZip itself. The
 * writers share no state, and the stop token goes down with the arguments as far as PackZip. An
 * error from a writer also removes the output file.
 */
#include "vexora-core/export_pack/pack_archive.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <utility>

#include "modplatform/provider/provider.hpp"
#include "packwiz/writer/pack_writer.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/content/content_clients.hpp"
#include "vexora-core/content/export_selection.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/export_pack/mod_sources.hpp"
#include "vexora-core/export_pack/pack_zip.hpp"
#include "vexora-core/export_pack/packwiz_pack.hpp"

namespace vexora {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Covers a caller's header with an empty version, which reaches this point unfilled.
std::string pack_version(const ExportMeta& header) {
    return header.version.empty() ? std::string("1.0.0") : header.version;
}

// Signed 64-bit decimal: an optional "+" or "-", then only digits.
std::optional<std::int64_t> parse_decimal(std::string_view text) {
    // For "-12" the digits to check are "12", while `text` keeps the sign for the parse further
    // down.
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Refuses an empty text and a lone sign. The text.front() below relies on this, as it needs at
    // least one character.
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // from_chars takes a "-" but not a "+"; the digits alone are parsed for "+".
    std::string_view parsed = text.front() == '-' ? text : digits;
    std::int64_t value = 0;
    // A number too large is refused, not wrapped: "9223372036854775808" is one above the largest
    // signed 64-bit value, so from_chars reports an error and the answer is empty.
    auto [end, ec] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    if (ec != std::errc{} || end != parsed.data() + parsed.size()) return std::nullopt;
    return value;
}

// PackZip is given a std::time_t, so the fractions of a second in the stamp do not reach it.
std::time_t seconds_of(ArchiveStamp stamp) { return std::chrono::system_clock::to_time_t(stamp); }

// Hands the result through and deletes `output` when it is an error. A failed removal is
// swallowed, so the first error is the one reported. Removing a file that does not exist is no
// error to fs::remove, which lets write_pack_zip and build_pack_archive both apply this to the
// same path.
CoreResult<void> removing_on_failure(const fs::path& output, CoreResult<void> result) {
    if (!result) {
        std::error_code ec;
        fs::remove(output, ec);
    }
    return result;
}

// Modrinth ------------------------------------------------------------------------------------

json mrpack_dependencies(const ExportMeta& header) {
    json deps = json::object();
    deps["minecraft"] = header.mc_version;
    // A dependency here is a loader together with its version, so without a version only Minecraft
    // is listed.
    if (!header.loader_version) return deps;
    const std::string& loader = header.loader;
    // The .mrpack format has its own ids for two of the loaders: "quilt" with version "0.26.0"
    // becomes "quilt-loader": "0.26.0". A word that matches none, such as "vanilla", gives null
    // and adds no entry.
    const char* key = loader == "fabric"     ? "fabric-loader"
                      : loader == "forge"    ? "forge"
                      : loader == "neoforge" ? "neoforge"
                      : loader == "quilt"    ? "quilt-loader"
                                             : nullptr;
    if (key != nullptr) deps[key] = *header.loader_version;
    return deps;
}

// An item ends up either as an index entry, which refers to a download, or as an override, whose
// bytes the pack carries. A result that is neither is left out without failing the export.
CoreResult<void> write_mrpack(const InstanceContext& context, const platform::Endpoints& endpoints,
                              const ExportMeta& header, const ExportSelection& selection,
                              const std::optional<std::string>& icon, const fs::path& output,
                              ArchiveStamp stamp, const runtime::StopToken& stop) {
    auto game = game_dir(context.core->data_dir, context.instance_id);
    if (!game) return std::unexpected(std::move(game.error()));
    const modplatform::ModrinthClient modrinth = content_modrinth_client(context, endpoints);
    const auto items = select_installed_content(context, selection.mods);

    json files = json::array();
    std::vector<PackOverride> overrides;
    auto resolved = build_pack_files(items, *game, modrinth, selection, stop);
    // Tested before the results are used, since a stop may have cut them short and a partial list
    // must not become a pack.
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());
    for (auto& result : resolved) {
        if (auto* entry = std::get_if<MrpackFileResult::IndexEntry>(&result.value))
            files.push_back(std::move(entry->entry));
        else if (auto* carried = std::get_if<MrpackFileResult::Override>(&result.value))
            overrides.push_back(std::move(carried->file));
    }
    // The selected files follow the items on purpose of order: write_pack_zip lets the first
    // readable override of a path win, so an item's own file goes ahead of a selected file with
    // the same path.
    std::ranges::move(selected_export_files(context, selection.files),
                      std::back_inserter(overrides));

    // A braced list made only of pairs that begin with a string becomes a JSON object; an element
    // of another shape would turn the whole list into an array.
    json index = {
        {"dependencies", mrpack_dependencies(header)},
        {"files", std::move(files)},
        {"formatVersion", 1},
        {"game", "minecraft"},
        {"name", header.name},
        {"versionId", pack_version(header)},
    };
    return write_pack_zip(output, "modrinth.index.json", index, overrides, icon, stamp, stop);
}

// CurseForge ----------------------------------------------------------------------------------

std::string cf_loader_id(const ExportMeta& header) {
    const std::string& loader = header.loader;
    const std::string name =
        loader == "fabric" || loader == "quilt" || loader == "neoforge" ? loader : "forge";
    // "fabric" with version "0.16.9" gives "fabric-0.16.9"; without a version the bare name is
    // used.
    return header.loader_version ? fmt::format("{}-{}", name, *header.loader_version) : name;
}

// Takes no endpoints because it looks nothing up: an item already has its CurseForge ids, or its
// file is carried.
CoreResult<void> write_cf_zip(const InstanceContext& context, const ExportMeta& header,
                              const ExportSelection& selection,
                              const std::optional<std::string>& icon, const fs::path& output,
                              ArchiveStamp stamp, const runtime::StopToken& stop) {
    auto game = game_dir(context.core->data_dir, context.instance_id);
    if (!game) return std::unexpected(std::move(game.error()));

    json files = json::array();
    std::vector<PackOverride> overrides;
    for (const auto& item : select_installed_content(context, selection.mods)) {
        // The path is joined to the game folder and to "overrides/" further on, and one that
        // climbs with ".." would leave both. Such an item is skipped, even when it has ids.
        if (!platform::check_relative_path(item.path)) continue;
        if (modplatform::provider_named(item.source) == modplatform::Provider::Curseforge &&
            item.project_id && item.version_id) {
            // The manifest holds the ids as numbers, so both texts must parse. If one does not, as
            // with "abc", the item falls through and is carried as a file instead of being lost.
            const auto project = parse_decimal(*item.project_id);
            const auto file = parse_decimal(*item.version_id);
            // An item listed in `selection.optional` is written with "required" false; one that is
            // not listed is required.
            if (project && file) {
                // Referred to by id: the file itself is never read.
                files.push_back({{"fileID", *file},
                                 {"projectID", *project},
                                 {"required", !selection.optional.contains(item.path)}});
                // Without this the item would be both referred to and carried.
                continue;
            }
        }
        fs::path file = *game / platform::path_from_text(item.path);
        // The size itself is not used; asking for it shows whether the file can be read. One that
        // cannot is left out and the export goes on.
        if (readable_file_size(file)) overrides.push_back({item.path, std::move(file)});
    }
    // Placed after the items, so that on a shared path the item's file is the one kept.
    std::ranges::move(selected_export_files(context, selection.files),
                      std::back_inserter(overrides));

    // The value of "overrides" names the folder inside the archive and has to match the prefix
    // write_pack_zip puts before each path. json::array is spelt out so that "modLoaders" stays an
    // array around its single object.
    json manifest = {
        {"author", header.author},
        {"files", std::move(files)},
        {"manifestType", "minecraftModpack"},
        {"manifestVersion", 1},
        {"minecraft",
         {{"modLoaders", json::array({{{"id", cf_loader_id(header)}, {"primary", true}}})},
          {"version", header.mc_version}}},
        {"name", header.name},
        {"overrides", "overrides"},
        {"version", pack_version(header)},
    };
    return write_pack_zip(output, "manifest.json", manifest, overrides, icon, stamp, stop);
}

// packwiz -------------------------------------------------------------------------------------

CoreResult<void> write_packwiz_zip(const InstanceContext& context,
                                   const platform::Endpoints& endpoints, const ExportMeta& header,
                                   const ExportSelection& selection,
                                   const std::optional<std::string>& icon,
                                   const UnsupSigner& signer, const fs::path& output,
                                   ArchiveStamp stamp, const runtime::StopToken& stop) {
    const std::string_view prefix = signer.unsup ? "unsup export" : "packwiz export";
    // Makes a Modpack error such as "unsup export: ..." from a message. A cancellation must not
    // pass through here, as it would lose its kind and look like a failed export.
    auto failed = [&](std::string text) {
        return std::unexpected(CoreError::modpack(fmt::format("{}: {}", prefix, text)));
    };

    // A stop ends the lookups between two of them, as the .mrpack path's.
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());
    auto resolved =
        resolve_instance_mod_sources(context, endpoints, header, selection, signer, stop);
    // The lookups have no error to return, so a stop shows only in the token. What they answered
    // after a stop is meant to be dropped.
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());
    auto files = write_resolved_packwiz_pack(std::move(resolved), selection, icon, signer);
    // Asked before the error is looked at, so that a stopped export is reported as cancelled even
    // if writing the pack failed too.
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());
    if (!files) return failed(files.error().message());

    auto zip = PackZip::create(output, seconds_of(stamp), stop);
    if (!zip) return std::unexpected(std::move(zip.error()));
    for (const auto& file : *files) {
        auto added = zip->add_bytes(file.path, file.bytes);
        // Returned as it is to keep the Cancelled kind; other errors get the prefix on the next
        // line.
        if (!added && added.error().is(CoreError::Kind::Cancelled)) return added;
        if (!added) return failed(added.error().text());
    }
    if (auto done = zip->finish(); !done) {
        // Only a Modpack error is given the prefix. Other kinds, Cancelled among them, go back
        // unchanged.
        if (done.error().is(CoreError::Kind::Modpack)) return failed(done.error().text());
        return done;
    }
    return {};
}

}  // namespace

// The common ending of the Modrinth and CurseForge writers. The index goes in first, then the
// icon, then the overrides, and finish() comes last because nothing can be added to a closed
// archive.
CoreResult<void> write_pack_zip(const fs::path& output, std::string_view index_name,
                                const json& index, const std::vector<PackOverride>& overrides,
                                const std::optional<std::string>& icon, ArchiveStamp stamp,
                                const runtime::StopToken& stop) {
    std::string text;
    try {
        // In strict mode dump throws on text that is not valid UTF-8, such as a pack name with a
        // stray 0xFF byte, instead of altering it. This comes before the archive is created, so
        // such a name costs no ZIP work.
        text = index.dump(2, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception& e) {
        return removing_on_failure(
            output, std::unexpected(CoreError::serialization("modpack index", e.what())));
    }
    auto zip = PackZip::create(output, seconds_of(stamp), stop);
    if (!zip) return removing_on_failure(output, std::unexpected(std::move(zip.error())));
    // The lambda gives all the steps one way out, so whichever fails, the removal below sees its
    // error.
    auto written = [&]() -> CoreResult<void> {
        if (auto added = zip->add_bytes(index_name, text); !added) return added;
        if (icon)
            if (auto added = zip->add_bytes("icon.png", *icon); !added) return added;
        // The first override of a path that can be read wins; later ones of that path are left out.
        for (const auto& item : overrides)
            if (auto added = zip->add_file("overrides/" + item.rel_path, item.file); !added)
                return added;
        // The outcome of closing the archive counts like that of any entry: if it fails, the
        // output is removed.
        return zip->finish();
    }();
    return removing_on_failure(output, std::move(written));
}

// A given `stamp` fixes the entry times, so that they do not depend on when the export runs;
// without one the present time is used.
CoreResult<void> build_pack_archive(const InstanceContext& context,
                                    const platform::Endpoints& endpoints, ExportFormat format,
                                    const ExportMeta& header, const ExportSelection& selection,
                                    const std::optional<std::string>& icon,
                                    const UnsupSigner& signer, const fs::path& output,
                                    std::optional<ArchiveStamp> stamp,
                                    const runtime::StopToken& stop) {
    // Read once: every entry of the archive carries the same time.
    const ArchiveStamp when = stamp.value_or(std::chrono::system_clock::now());
    switch (format) {
        case ExportFormat::Modrinth:
            // The writer runs as an argument, so it has returned and its locals, a PackZip among
            // them, are destroyed before the removal. That matters on Windows, where an open file
            // can refuse to be deleted.
            return removing_on_failure(output, write_mrpack(context, endpoints, header, selection,
                                                            icon, output, when, stop));
        case ExportFormat::Curseforge:
            return removing_on_failure(
                output, write_cf_zip(context, header, selection, icon, output, when, stop));
        case ExportFormat::Packwiz:
            // write_packwiz_zip removes nothing on its own error paths, so its half-written output
            // is deleted here.
            return removing_on_failure(
                output, write_packwiz_zip(context, endpoints, header, selection, icon, signer,
                                          output, when, stop));
    }
    // Reached only with a value outside the three formats. No writer has run by then, so there is
    // nothing to remove.
    return std::unexpected(CoreError::modpack("unknown export format"));
}

}  // namespace vexora
