/*
 * Each kind of work here is a job for one item plus a wrapper that runs that job over a span
 * through run_pack_parallel. The existence check gives one flag per planned file, while the
 * download wrapper takes positions in the same plan, so outcomes are matched to files by index and
 * not by path. Local and web files take separate routes, copy_local and fetch_web, which meet
 * again in job_download_file as a DownloadOutcome. The jobs run side by side and share their
 * context by reference, so they must only read it.
 */
#include "packwiz/installer/jobs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "modplatform/client/hash_hex.hpp"
#include "modplatform/client/pack_download.hpp"
#include "packwiz/resources/fetch.hpp"
#include "packwiz/resources/pack_location.hpp"
#include "platform/atomic_file.hpp"
#include "platform/file_info.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_file.hpp"

namespace packwiz {

namespace {

constexpr std::uint32_t kAttempts = 3;
constexpr std::chrono::milliseconds kPauseStep{400};

// A local file of a pack read from disk: its bytes checked, then written beside the target
// and renamed over it.
modplatform::PackResult<void> copy_local(const DownloadContext& context, const PlannedFile& file,
                                         const std::filesystem::path& source) {
    // The whole file is read and checked before anything is created, so a mismatch leaves the game
    // folder as it was.
    auto bytes = platform::read_file(source);
    if (!bytes) return std::unexpected(modplatform::PackwizError::io(source, bytes.error()));
    const PackDigest digest{file.hash, file.hash_format};
    if (auto checked = check_pack_digest(file.path, digest, *bytes, context.require_digests);
        !checked)
        return checked;
    const std::filesystem::path target =
        context.request.game_dir / platform::path_from_text(file.path);
    const std::filesystem::path folder = target.parent_path();
    std::error_code code;
    // The error_code form does not throw, and a folder that already exists leaves the code clear,
    // so only a real failure returns here.
    std::filesystem::create_directories(folder, code);
    if (code) return std::unexpected(modplatform::PackwizError::io(folder, code));
    if (auto written = platform::write_staged(target, *bytes); !written)
        return std::unexpected(modplatform::PackwizError::io(target, written.error()));
    return {};
}

// The formats must stay in step with is_verifiable_digest: fetch_web dereferences this result on
// the strength of that test alone. The match is exact, so "SHA256" gives nullopt.
std::optional<mossbell::DigestKind> digest_kind(std::string_view format) {
    if (format == "sha1") return mossbell::DigestKind::Sha1;
    if (format == "sha256") return mossbell::DigestKind::Sha256;
    if (format == "sha512") return mossbell::DigestKind::Sha512;
    return std::nullopt;
}

// A web file, streamed by the download engine into a part file beside its target, its digest
// checked as bytes arrive, in up to 3 attempts of any failure but a mismatch.
modplatform::PackResult<void> fetch_web(const DownloadContext& context, const PlannedFile& file,
                                        const runtime::StopToken& stop) {
    modplatform::PackDownload download;
    download.url = file.url;
    download.file = context.request.game_dir / platform::path_from_text(file.path);
    download.limit = context.file_limit;
    // Without a verifiable digest the list stays empty and the engine has nothing to compare. A
    // pack that requires digests never gets this far with such a file, since job_download_file
    // refuses it first.
    if (is_verifiable_digest(file.hash, file.hash_format))
        download.digests.push_back({*digest_kind(file.hash_format), file.hash});
    download.attempts = kAttempts;
    download.pause_step = kPauseStep;
    download.retry_every_failure = true;
    const modplatform::PackDownloadHooks hooks{context.pause, stop, {}};
    auto got = modplatform::pack_download(context.client.client, download, hooks);
    if (!got) return std::unexpected(std::move(got.error()));
    return {};
}

// The result ends up in the install state, so a change of wording here changes what is recorded. A
// mismatch drops both hashes and keeps a fixed text.
std::string failure_reason(const modplatform::PackwizError& error) {
    switch (error.kind()) {
        case modplatform::PackwizError::Kind::Network:
            return error.text();
        case modplatform::PackwizError::Kind::HashMismatch:
            return "hash mismatch";
        default:
            return error.message();
    }
}

std::string_view file_name(std::string_view path) {
    // "mods/a.jar" has its last slash at 4 and gives "a.jar"; a path without a slash comes back
    // whole. The view points into the caller's string, which must outlive it.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Digests ------------------------------------------------------------------------------------

bool is_verifiable_digest(std::string_view hash, std::string_view format) {
    return !hash.empty() && (format == "sha1" || format == "sha256" || format == "sha512");
}

modplatform::PackResult<void> check_pack_digest(std::string_view path, const PackDigest& digest,
                                                std::string_view bytes, bool required) {
    const bool verifiable = is_verifiable_digest(digest.hash, digest.format);
    // Past this line an unverifiable digest can only fail, because it is required; the hash is
    // then computed just to fill the error.
    if (!verifiable && !required) return {};
    std::string got = modplatform::hash_hex(digest.format, bytes);
    if (verifiable && modplatform::same_digest(got, digest.hash)) return {};
    return std::unexpected(
        modplatform::PackwizError::hash_mismatch(std::string(path), digest.hash, std::move(got)));
}

// Existence check ----------------------------------------------------------------------------

bool job_check_existing(const PlannedFile& file, const std::filesystem::path& game_dir,
                        const Manifest& previous, bool force) {
    // A path the pack may not name is never looked at; the download job refuses it.
    if (!platform::check_relative_path(file.path)) return true;
    // The path is turned into a target only after the check above, so a refused path is not even
    // looked up on disk.
    const std::filesystem::path target = game_dir / platform::path_from_text(file.path);
    const bool missing = !platform::path_info(target, platform::Links::follow);
    if (missing) return true;
    // This must stay above the force test: swapped, a forced install would fetch a preserved file
    // again and replace the user's copy.
    if (file.preserve) return false;
    if (force) return true;
    // The planned hash is compared with the recorded one, not with the bytes on disk, so a file
    // edited by hand under an unchanged hash is left alone. No record, or a record with an empty
    // hash, means fetch.
    const auto recorded = previous.files.find(file.path);
    return recorded == previous.files.end() || recorded->second.hash.empty() ||
           recorded->second.hash != file.hash;
}

modplatform::PackResult<std::vector<bool>> check_existing_parallel(
    std::span<const PlannedFile> files, std::size_t concurrency, const CheckContext& context) {
    // The jobs share the previous manifest without a lock, which holds as long as they do no more
    // than look paths up in it.
    return modplatform::run_pack_parallel(
        files, concurrency, [&](std::size_t, const PlannedFile& file, const runtime::StopToken&) {
            return job_check_existing(file, context.request.game_dir, context.previous,
                                      context.force);
        });
}

// Metafiles ----------------------------------------------------------------------------------

modplatform::PackResult<MetaFile> job_fetch_metafile(const modplatform::PackwizClient& client,
                                                     std::string_view base,
                                                     std::string_view index_path,
                                                     const std::optional<PackDigest>& digest) {
    // Refused before the join, so such a path never becomes part of an address.
    if (!platform::check_relative_path(index_path))
        return std::unexpected(
            modplatform::PackwizError::other(fmt::format("unsafe path in pack: {}", index_path)));
    const std::string url = join_pack_url(base, index_path);
    // A digest covers the exact bytes, so they are fetched as bytes and reach the parser only
    // after the check below.
    auto text = digest ? fetch_bytes(client, url) : fetch_text(client, url);
    if (!text) return std::unexpected(std::move(text.error()));
    if (digest) {
        // Passing true means an entry with an empty hash or another format fails as a mismatch and
        // does not slip through.
        if (auto checked = check_pack_digest(index_path, *digest, *text, true); !checked)
            return std::unexpected(std::move(checked.error()));
    }
    auto meta = parse_metafile(*text);
    if (!meta)
        return std::unexpected(
            modplatform::PackwizError::parse(std::string(index_path), meta.error().display()));
    return std::move(*meta);
}

modplatform::PackResult<std::vector<modplatform::PackResult<MetaFile>>> fetch_metafiles_parallel(
    std::span<const MetafileItem> items, std::size_t concurrency, const MetafileContext& context) {
    // The results are nested: the outer one is for the run as a whole, the inner one for a single
    // metafile, so one bad metafile does not discard the others.
    return modplatform::run_pack_parallel(
        items, concurrency, [&](std::size_t, const MetafileItem& item, const runtime::StopToken&) {
            return job_fetch_metafile(context.client, context.base, item.path, item.digest);
        });
}

modplatform::PackResult<std::vector<MetaFile>> collect_metafile_results(
    std::vector<modplatform::PackResult<MetaFile>> results) {
    std::vector<MetaFile> metafiles;
    metafiles.reserve(results.size());
    // The results are taken by value because each metafile is moved out. The first error drops
    // those already gathered, so a caller gets either the full list or none.
    for (auto& result : results) {
        if (!result) return std::unexpected(std::move(result.error()));
        metafiles.push_back(std::move(*result));
    }
    return metafiles;
}

// Downloads ----------------------------------------------------------------------------------

DownloadOutcome job_download_file(const DownloadContext& context, std::size_t index,
                                  const runtime::StopToken& stop) {
    // Lets files still waiting after a stop end at once. A stop during a web transfer comes back
    // from fetch_web as an error instead, and so counts as Failed, not Skipped.
    if (stop.stop_requested()) return DownloadOutcome::skipped();
    const PlannedFile& file = context.files[index];
    if (!platform::check_relative_path(file.path)) return DownloadOutcome::failed("unsafe path");
    // Any file:// address counts here, also one that names no local file.
    if (file.url.starts_with("file://") && !is_file_location(context.request.pack_url))
        return DownloadOutcome::failed("local file in a web pack");
    const PackDigest digest{file.hash, file.hash_format};
    // Needed before the fetch: fetch_web simply leaves out a digest it can't verify, so without
    // this line the file would be written unchecked.
    if (context.require_digests && !is_verifiable_digest(digest.hash, digest.format))
        return DownloadOutcome::failed("unverifiable hash");

    const auto local = file_url_to_path(file.url);
    auto placed = local ? copy_local(context, file, *local) : fetch_web(context, file, stop);
    if (!placed) return DownloadOutcome::failed(failure_reason(placed.error()));
    return DownloadOutcome::downloaded();
}

modplatform::PackResult<std::vector<DownloadOutcome>> download_files_parallel(
    std::span<const std::size_t> indices, std::size_t concurrency, const runtime::StopToken& stop,
    const DownloadContext& context,
    const runtime::ProgressSink<modplatform::PackProgress>& progress) {
    // A plain counter is enough because on_done runs on the calling thread, not on the workers.
    std::uint64_t finished = 0;
    const auto on_done = [&](std::size_t position) {
        ++finished;
        if (!progress) return;
        // The position counts within indices, not within the plan. With indices {4, 7}, position 1
        // means files[7]; if it finishes first, progress still says 1 of 2, as the count follows
        // finishing order.
        const PlannedFile& file = context.files[indices[position]];
        progress(modplatform::PackProgress{fmt::format("Downloading {}", file_name(file.path)),
                                           finished, indices.size(), 2});
    };
    return modplatform::run_pack_parallel(
        indices, concurrency,
        [&](std::size_t, const std::size_t& index, const runtime::StopToken& token) {
            return job_download_file(context, index, token);
        },
        on_done, stop);
}

}  // namespace packwiz
