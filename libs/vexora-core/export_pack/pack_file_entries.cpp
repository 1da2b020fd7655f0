/*
 * Sorts each selected content item into one of three results: an index entry for Modrinth to
 * serve, an override the pack carries itself, or skipped. build_pack_files spreads the items over
 * a worker pool, and each worker calls resolve_pack_file, which checks the path, then measures the
 * file, then asks Modrinth. The workers share their inputs by const reference and hand back
 * values, so the results need no lock here.
 */
#include "vexora-core/export_pack/pack_file_entries.hpp"

#include <utility>

#include "modplatform/pool/run_pack_parallel.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"

namespace vexora {

namespace {

// The export's lookups run 16 at a time whatever the download concurrency says.
constexpr std::size_t kWorkers = 16;

// Both hashes must be set before the call, since they are dereferenced unchecked;
// resolve_pack_file tests them first.
nlohmann::json index_entry(const InstalledContent& item,
                           const modplatform::ResolvedVersion& version, std::uint64_t size,
                           const ExportSelection& selection) {
    // Byte for byte: a key differing only in case names another path.
    const char* env = selection.optional.contains(item.path) ? "optional" : "required";
    // json::array spells the list out, so the single address stays a one-element array. Client and
    // server get the same env value.
    return nlohmann::json{
        {"downloads", nlohmann::json::array({version.url})},
        {"env", {{"client", env}, {"server", env}}},
        {"fileSize", size},
        {"hashes", {{"sha1", *version.sha1}, {"sha512", *version.sha512}}},
        {"path", item.path},
    };
}

}  // namespace

std::optional<std::uint64_t> readable_file_size(const std::filesystem::path& file) {
    auto fd = platform::open_file(file, platform::OpenMode::read, {.non_blocking = true});
    if (!fd) return std::nullopt;
    // Asked of the open descriptor, not of the path, so kind and size describe the very file that
    // was opened.
    auto info = platform::file_info(fd->get());
    if (!info || info->kind != platform::FileKind::regular) return std::nullopt;
    return info->size;
}

MrpackFileResult resolve_pack_file(const InstalledContent& item,
                                   const std::filesystem::path& game_dir,
                                   const modplatform::ModrinthClient& modrinth,
                                   const ExportSelection& selection) {
    // A path from a pack or another launcher must not reach outside the game folder.
    if (!platform::check_relative_path(item.path)) return {MrpackFileResult::Skipped{}};
    std::filesystem::path file = game_dir / platform::path_from_text(item.path);
    // An empty file gives an engaged optional holding 0, so it is kept; only a missing value skips
    // the item.
    const auto size = readable_file_size(file);
    if (!size) return {MrpackFileResult::Skipped{}};

    if (modplatform::provider_named(item.source) == modplatform::Provider::Modrinth &&
        item.version_id) {
        // The outer test is for a failed lookup, the inner one for no such version. Either of
        // them, or a missing hash, falls through to the override below, so a lookup problem makes
        // the pack larger instead of failing the export.
        auto version = modplatform::modrinth_resolve_version(modrinth, *item.version_id);
        if (version && *version && (*version)->sha1 && (*version)->sha512)
            return {MrpackFileResult::IndexEntry{index_entry(item, **version, *size, selection)}};
    }
    return {MrpackFileResult::Override{PackOverride{item.path, std::move(file)}}};
}

std::vector<MrpackFileResult> build_pack_files(const std::vector<InstalledContent>& items,
                                               const std::filesystem::path& game_dir,
                                               const modplatform::ModrinthClient& modrinth,
                                               const ExportSelection& selection,
                                               const runtime::StopToken& stop) {
    auto resolve = [&](std::size_t, const InstalledContent& item, const runtime::StopToken& s) {
        if (s.stop_requested()) return MrpackFileResult{MrpackFileResult::Skipped{}};
        return resolve_pack_file(item, game_dir, modrinth, selection);
    };
    auto results = modplatform::run_pack_parallel(items, kWorkers, resolve, {}, stop);
    if (results) return std::move(*results);
    // The pool could not run (no thread to be had): the same results, one at a time.
    std::vector<MrpackFileResult> one_by_one;
    one_by_one.reserve(items.size());
    // After a stop, each remaining item still adds its Skipped result, so the list keeps one
    // result per item in item order.
    for (const auto& item : items) one_by_one.push_back(resolve(0, item, stop));
    return one_by_one;
}

}  // namespace vexora
