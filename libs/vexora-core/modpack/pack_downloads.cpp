/*
 * Carries out the work for single pack files: each job checks its item, fixes the target, accepts
 * a file already in place and otherwise downloads through one shared helper. The CurseForge job
 * has to resolve its item first, because the file name, and with it the target, comes from that
 * lookup. A failure at any step becomes a text in that item's result. The batch functions add no
 * logic of their own: they hand the jobs to run_pack_parallel, and the jobs share nothing here but
 * a const context.
 */
#include "vexora-core/modpack/pack_downloads.hpp"

#include <fmt/format.h>

#include "modplatform/client/hash_hex.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/modpack/game_files.hpp"
#include "vexora-core/modpack/part_files.hpp"

namespace vexora {

namespace {

constexpr std::string_view kHashMismatch = "hash mismatch (corrupt download)";

bool web_address(std::string_view url) {
    const auto scheme_is = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    return scheme_is("http://") || scheme_is("https://");
}

// One pack file, streamed into a part file beside its target and checked as it arrives: only
// web addresses are ever fetched, nothing from the disk. The SHA-512 of what was written, or
// the reason the file failed.
std::expected<std::string, std::string> fetch_pack_file(const modplatform::ModrinthClient& client,
                                                        const std::string& url,
                                                        const std::filesystem::path& target,
                                                        std::vector<mossbell::Digest> digests,
                                                        const runtime::StopToken& cancelled) {
    // The refusal is built as a network error of the client's own type, so its text has the same
    // form as that of a failed request.
    if (!web_address(url))
        return std::unexpected(modplatform::PackwizError::network(
                                   fmt::format("download -> not a web address: {}", url))
                                   .message());
    auto written =
        modplatform::download_file_with_retry(client, url, target, std::move(digests), cancelled);
    if (written) return std::move(*written);
    // Sorts the client's error into the texts the results use: a mismatch gets the fixed text and
    // loses the client's own message, Io and Other both count as disk failures, and the remaining
    // kinds keep their message unchanged.
    switch (written.error().kind()) {
        case modplatform::PackwizError::Kind::HashMismatch:
            return std::unexpected(std::string(kHashMismatch));
        case modplatform::PackwizError::Kind::Other:
        case modplatform::PackwizError::Kind::Io:
            return std::unexpected(
                fmt::format("could not write to disk: {}", written.error().message()));
        default:
            return std::unexpected(written.error().message());
    }
}

std::string write_failure(const CoreError& error) {
    return fmt::format("could not write to disk: {}", error.message());
}

}  // namespace

void report_pack_phase(const runtime::ProgressSink<modplatform::PackProgress>& progress,
                       std::uint8_t phase, std::string message) {
    // An empty sink is allowed, and the report is then dropped.
    if (progress) progress(modplatform::PackProgress{std::move(message), 0, 0, phase});
}

// Modrinth pack files -------------------------------------------------------------------------

PackFileResult job_download_mrpack_file(const MrpackDownloadContext& context,
                                        const MrpackDownload& item,
                                        const runtime::StopToken& cancelled) {
    if (cancelled.stop_requested()) return PackFileResult::failed("cancelled");
    // The format requires the hash, and downloaded code is never written unverified.
    if (!item.sha512 || item.sha512->empty())
        return PackFileResult::failed("no SHA-512 in modpack index");
    // Comes before the URL test, so an entry without a URL still ends as unchanged when the right
    // file is already there.
    if (file_matches_sha512(context.game_dir, item.path, item.sha512))
        return PackFileResult::unchanged();
    if (!item.url) return PackFileResult::failed("no download URL in modpack index");
    // A path the pack may not name is refused before any request.
    if (!platform::check_relative_path(item.path)) {
        // Called for its refusal text, not to write. The error is taken without a test, so
        // write_game_file must refuse every path that check_relative_path refuses.
        auto refused = write_game_file(context.game_dir, item.path, {});
        return PackFileResult::failed(write_failure(refused.error()));
    }
    // The index's SHA-512 goes along as the digest to check against, while the value returned is
    // the hash of what was written.
    auto digest = fetch_pack_file(context.modrinth, *item.url,
                                  context.game_dir / platform::path_from_text(item.path),
                                  {{mossbell::DigestKind::Sha512, *item.sha512}}, cancelled);
    if (!digest) return PackFileResult::failed(std::move(digest.error()));
    return PackFileResult::downloaded(std::move(*digest));
}

modplatform::PackResult<std::vector<PackFileResult>> download_mrpack_files(
    std::span<const MrpackDownload> items, std::size_t concurrency,
    const MrpackDownloadContext& context, const runtime::ItemDone& on_done,
    const runtime::StopToken& stop) {
    // The lambda holds `context` by reference, so the context has to live until the pool has
    // finished with every item.
    return modplatform::run_pack_parallel(
        items, concurrency,
        [&](std::size_t, const MrpackDownload& item, const runtime::StopToken& cancelled) {
            return job_download_mrpack_file(context, item, cancelled);
        },
        on_done, stop);
}

// CurseForge pack files -----------------------------------------------------------------------

CfFileResult job_download_curseforge_file(const CfDownloadContext& context, const CfDownload& item,
                                          const runtime::StopToken& cancelled) {
    CfFileResult result;
    // Stands in until the file name is known: project 12 and file 34 give "curseforge:12:34", so a
    // job that is cancelled or whose lookup fails can still be told apart from the others.
    result.target = fmt::format("curseforge:{}:{}", item.project_id, item.file_id);
    // Both helpers return a copy of `result` with the target it has at that moment, so the place
    // of a call decides which name the outcome carries.
    const auto fail = [&](std::string reason) {
        result.failed = true;
        result.text = std::move(reason);
        return result;
    };
    const auto pass = [&](std::string sha512) {
        result.failed = false;
        result.text = std::move(sha512);
        return result;
    };
    if (cancelled.stop_requested()) return fail("cancelled");
    auto file = modplatform::curseforge_resolve_file(
        context.curseforge, std::to_string(item.project_id), std::to_string(item.file_id));
    if (!file) return fail(file.error().message());
    // Every file of a CurseForge pack lands in mods, under a name of one plain component.
    if (!platform::is_plain_component(file->filename))
        return fail(fmt::format("unsafe file name '{}'", file->filename));
    // From here on outcomes carry this name, such as "mods/a.jar"; it is also the key into the
    // previous state and the path below the game folder. The name check has to come first, since a
    // name with a separator could lead out of mods.
    result.target = "mods/" + file->filename;

    // The file is compared with the hash recorded last time, not with the platform's. Standing
    // ahead of the branches below, this lets an unchanged file pass even when it is manual-only or
    // the platform gives no hash for it.
    if (const auto before = context.previous_files.find(result.target);
        before != context.previous_files.end() &&
        file_matches_sha512(context.game_dir, result.target, before->second.hash))
        return pass(before->second.hash);

    const std::filesystem::path on_disk =
        context.game_dir / platform::path_from_text(result.target);
    // A manual-only file is never requested: either the user has already put it at the target, or
    // the job fails.
    if (file->manual_only) {
        std::error_code code;
        // Starts out as an error, so an absent file, a folder at that path and a failed read all
        // end in the same "manual download required" answer.
        std::expected<std::string, std::error_code> bytes = std::unexpected(code);
        if (std::filesystem::is_regular_file(on_disk, code)) bytes = platform::read_file(on_disk);
        if (!bytes) return fail("manual download required (author disabled third-party downloads)");
        if (auto problem = check_manual_download(*bytes, file->filename, file->sha1)) {
            // With the wrong file gone, the next run asks for the manual download again instead of
            // meeting the same file. A failed removal is ignored, and the check's message is
            // reported either way.
            std::filesystem::remove(on_disk, code);
            return fail(std::move(*problem));
        }
        // Hashed from the bytes just checked, without a second read, so the state records a
        // SHA-512 here as it does for downloads.
        return pass(modplatform::hash_hex("sha512", *bytes));
    }

    // One hash is enough, and an empty string counts as none: an empty SHA-512 beside a filled
    // SHA-1 passes, two empty ones do not.
    const bool hashed =
        (file->sha512 && !file->sha512->empty()) || (file->sha1 && !file->sha1->empty());
    if (!hashed) return fail("no hash for the file from CurseForge");
    // The file's address is a plain download link that takes no API key, and the Modrinth
    // client's download is the one pack file download of every installer (its attempts and
    // pauses, the digests checked as bytes arrive, the SHA-512 the pack records): the
    // CurseForge client only resolves the file and has no download of its own.
    auto digest =
        fetch_pack_file(context.modrinth, file->url, on_disk,
                        modplatform::version_digests(file->sha512, file->sha1), cancelled);
    if (!digest) return fail(std::move(digest.error()));
    // Even when only a SHA-1 was there to check against, the hash recorded is the SHA-512 of the
    // written bytes, which the comparison with the previous state relies on in a later run.
    return pass(std::move(*digest));
}

modplatform::PackResult<std::vector<CfFileResult>> download_curseforge_files(
    std::span<const CfDownload> items, std::size_t concurrency, const CfDownloadContext& context,
    const runtime::ItemDone& on_done, const runtime::StopToken& stop) {
    // Works as the Modrinth batch does: the item's position is not needed by the job, and each job
    // gets the pool's own stop token rather than `stop` directly.
    return modplatform::run_pack_parallel(
        items, concurrency,
        [&](std::size_t, const CfDownload& item, const runtime::StopToken& cancelled) {
            return job_download_curseforge_file(context, item, cancelled);
        },
        on_done, stop);
}

}  // namespace vexora
