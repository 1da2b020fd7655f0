/*
 * Works in two phases joined by the InstallPlan. plan_assets gets the index document onto disk at
 * once, since its contents decide everything else, then compares the object store with it and
 * queues what is absent. place_virtual_assets later copies stored objects to the paths the index
 * names. It reads object files that the first phase may only have queued, so the plan's downloads
 * have to finish between the two.
 */
#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>
#include <system_error>

#include "mossbell/moj/download_adapter.hpp"
#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj/install_steps.hpp"
#include "mossbell/moj_records/assets.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_file.hpp"

namespace mossbell {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The index on disk, fetched first when it is missing or differs from what the version says.
std::expected<void, BaseError> ensure_index(InstallContext& ctx, const std::string& id,
                                            const std::optional<VersionAssetIndex>& declared,
                                            const std::filesystem::path& file) {
    // Without a declaration there is no size or hash to compare, so an index already on disk is
    // taken on check_file's word alone.
    auto present = check_file(file, declared ? declared->download.size : std::nullopt,
                              declared ? declared->download.sha1 : std::nullopt);
    if (!present) return std::unexpected(present.error());
    if (*present) return {};
    // Reached only when the file on disk will not do: with no address to fetch from, the install
    // cannot go on.
    if (!declared || declared->download.url.empty())
        return std::unexpected(BaseError{BaseError::AssetsNotFound{id}});
    // Tested after the disk check, so an index that is already good succeeds without looking at
    // the stop.
    if (auto r = check_cancelled(ctx); !r) return r;
    DownloadEntry entry;
    entry.url = declared->download.url;
    entry.file = file;
    entry.size = declared->download.size;
    entry.sha1 = declared->download.sha1;
    entry.limit = platform::kDefaultBodyLimit;  // a document, should its size be missing
    InstallDownloadHandler progress(ctx.handler);
    // Fetched here and not queued in the plan, because read_index opens the file as soon as this
    // function returns.
    auto fetched = sync_download_single(ctx.client, entry, progress, ctx.stop);
    if (!fetched) return std::unexpected(single_download_error(std::move(fetched.error())));
    return {};
}

std::expected<AssetIndex, BaseError> read_index(const std::filesystem::path& file) {
    FilePtr f(std::fopen(platform::path_text(file).c_str(), "rb"));
    if (!f)
        return std::unexpected(internal_error_of(std::error_code(errno, std::generic_category()),
                                                 platform::path_text(file)));
    auto index = read_asset_index(f.get());
    if (!index)
        return std::unexpected(
            internal_error_of(std::move(index.error()), platform::path_text(file)));
    // Dereferencing the local expected gives an lvalue, so without the move the whole index would
    // be copied.
    return std::move(*index);
}

}  // namespace

std::expected<void, BaseError> plan_assets(InstallContext& ctx, const VersionMetadata& version,
                                           InstallPlan& plan) {
    const BaseInstaller& installer = ctx.installer;
    // The id inside the index declaration wins; the plain assets field counts only when there is
    // no declaration.
    std::optional<std::string> id =
        version.asset_index ? std::optional(version.asset_index->id) : version.assets;
    // Set before the early return, so a version without an index still gets a game_assets folder.
    plan.game_assets = installer.assets_dir;
    if (!id) {
        // A version from before asset indexes: nothing to place.
        plan.assets_index_name = "legacy";
        return {};
    }
    plan.assets_index_name = *id;
    InstallEvent start{InstallEvent::LoadAssets{*id}};
    ctx.handler.on_event(start);

    // The id comes from the version's document and becomes a file name: id "5" gives
    // indexes/5.json. A join that is refused ends the step before any fetch.
    auto index_file = platform::checked_join(installer.assets_dir / "indexes", *id + ".json");
    if (!index_file) return std::unexpected(unsafe_path_error(*id));
    if (auto r = ensure_index(ctx, *id, version.asset_index, *index_file); !r) return r;
    auto index = read_index(*index_file);
    if (!index) return std::unexpected(index.error());

    const bool lay_out = index->virtual_ || index->map_to_resources;
    const std::filesystem::path virtual_dir =
        installer.assets_dir / "virtual" / platform::path_from_text(*id);
    // Replaces the default set above: a game that wants named files is pointed at the laid-out
    // tree instead of the assets root.
    if (lay_out) plan.game_assets = virtual_dir;

    // Several paths may share one object: each object is checked and fetched once.
    std::vector<FileCheck> checks;
    // Runs parallel to checks: both grow together, once per distinct object, so index i means the
    // same object in either.
    std::vector<std::string> hashes;
    std::set<std::string> seen;
    const std::filesystem::path objects = installer.assets_dir / "objects";
    for (const auto& [name, object] : index->objects) {
        std::string hash = object.hash.to_hex();
        // The first two hex digits name the subfolder: a hash starting "ab12" lies in objects/ab/
        // under its full hash.
        std::filesystem::path file =
            objects / platform::path_from_text(hash.substr(0, 2)) / platform::path_from_text(hash);
        // Has to come before the duplicate test. Two names sharing one hash need two targets but
        // one download; with the order swapped, the second name would never be laid out.
        if (lay_out) {
            if (auto r = check_relative_path_str(name); !r) return std::unexpected(r.error());
            plan.virtual_assets.push_back(
                {file, virtual_dir / platform::path_from_text(name), object.size, object.hash});
        }
        if (!seen.insert(hash).second) continue;
        // The path is given away here, which is why the virtual entry above took its copy first.
        checks.push_back({std::move(file), object.size, object.hash});
        hashes.push_back(std::move(hash));
    }
    auto present = check_files(checks);
    if (!present) return std::unexpected(present.error());
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if ((*present)[i]) continue;
        // The address follows the same two-digit layout as the objects folder.
        std::string url = fmt::format("{}/{}/{}", installer.endpoints.mojang_resources,
                                      hashes[i].substr(0, 2), hashes[i]);
        queue_download(plan, std::move(url), checks[i].file, checks[i].size, checks[i].sha1);
    }
    // Counts index entries, not distinct objects: two names for one hash report 2, though at most
    // one download was queued.
    InstallEvent done{
        InstallEvent::LoadedAssets{*id, static_cast<std::uint32_t>(index->objects.size())}};
    ctx.handler.on_event(done);
    return {};
}

// Stops at the first failure and leaves the files already placed. A later run checks every target
// again and copies only those that do not pass.
std::expected<void, BaseError> place_virtual_assets(const InstallPlan& plan) {
    std::vector<FileCheck> checks;
    checks.reserve(plan.virtual_assets.size());
    for (const auto& a : plan.virtual_assets) checks.push_back({a.target, a.size, a.sha1});
    auto present = check_files(checks);
    if (!present) return std::unexpected(present.error());
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if ((*present)[i]) continue;
        // checks was built from virtual_assets in order, so the same index finds the object to
        // copy from.
        const VirtualAsset& a = plan.virtual_assets[i];
        std::error_code ec;
        std::filesystem::create_directories(a.target.parent_path(), ec);
        if (ec)
            return std::unexpected(
                internal_error_of(ec, platform::path_text(a.target.parent_path())));
        // Copied beside the target and renamed, so a cut-short copy never passes for the asset;
        // the name is this copy's own, as two launches may lay out the same index at once.
        const std::filesystem::path temp =
            a.target.parent_path() / platform::path_from_text(platform::staged_name(a.target));
        std::filesystem::copy_file(a.object, temp,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        // Runs only after a complete copy; the test below then catches a failure of either call.
        if (!ec) std::filesystem::rename(temp, a.target, ec);
        if (ec) {
            // A separate code, so that the clean-up does not overwrite the error about to be
            // reported.
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return std::unexpected(internal_error_of(
                ec, fmt::format("copy asset: {}", platform::path_text(a.target))));
        }
    }
    return {};
}

}  // namespace mossbell
