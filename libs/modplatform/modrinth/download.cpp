/*
 * Downloads pack files and archives for the installers, into memory or onto disk, and checks their
 * hashes. The three download functions start from the same retry settings, add their own target,
 * limit and digests, and leave the transfer itself to pack_download. Digests picked by
 * version_digests can be handed to the two file downloads, which check while streaming; bytes
 * already in memory go through verify_download_hash instead.
 */
#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "modplatform/client/hash_hex.hpp"
#include "modplatform/client/pack_download.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/file_info.hpp"
#include "platform/path_text.hpp"
#include "platform/process_id.hpp"

namespace modplatform {

namespace {

constexpr std::uint32_t kAttempts = 4;
// The pause grows by this step after each failed attempt: 0.5, 1 and 1.5 s, so four attempts wait
// 3 s in all.
constexpr std::chrono::milliseconds kPauseStep{500};

PackDownload modrinth_download(const std::string& url) {
    PackDownload download;
    download.url = url;
    download.attempts = kAttempts;
    download.pause_step = kPauseStep;
    download.refuse_empty = true;
    download.status_subject = "download";
    return download;
}

}  // namespace

PackResult<std::string> download_bytes_with_retry(const ModrinthClient& client,
                                                  const std::string& url,
                                                  const runtime::StopToken& stop,
                                                  const runtime::ProgressSink<>& on_progress) {
    PackDownload download = modrinth_download(url);
    download.limit = kLargestPackBodyInMemory;
    auto got = pack_download(client.web_client, download, {client.pause, stop, on_progress});
    if (!got) return std::unexpected(std::move(got.error()));
    return std::move(got->bytes);
}

std::vector<mossbell::Digest> version_digests(const std::optional<std::string>& sha512,
                                              const std::optional<std::string>& sha1) {
    // An empty string counts as no hash. At most one digest is returned, even when both are given,
    // and an empty result leaves nothing to compare. The order of preference must stay that of
    // verify_download_hash, or the two would check different hashes.
    if (sha512 && !sha512->empty()) return {{mossbell::DigestKind::Sha512, *sha512}};
    if (sha1 && !sha1->empty()) return {{mossbell::DigestKind::Sha1, *sha1}};
    return {};
}

PackResult<std::string> download_file_with_retry(
    const ModrinthClient& client, const std::string& url, const std::filesystem::path& target,
    std::vector<mossbell::Digest> digests, const runtime::StopToken& stop, std::uint64_t limit) {
    PackDownload download = modrinth_download(url);
    download.file = target;
    download.limit = limit;
    download.digests = std::move(digests);
    // Asked for apart from the digests to check, because the caller gets the SHA-512 back even
    // when only a SHA-1, or nothing, was there to compare.
    download.reported = {mossbell::DigestKind::Sha512};
    auto got = pack_download(client.web_client, download, {client.pause, stop, {}});
    if (!got) return std::unexpected(std::move(got.error()));
    for (auto& digest : got->digests)
        if (digest.kind == mossbell::DigestKind::Sha512) return std::move(digest.hex);
    return std::unexpected(PackwizError::other("download -> no SHA-512 computed"));
}

PackResult<std::shared_ptr<std::FILE>> download_archive_with_retry(
    const ModrinthClient& client, const std::string& url, const std::filesystem::path& target,
    std::vector<mossbell::Digest> digests, const runtime::StopToken& stop,
    const runtime::ProgressSink<>& on_progress) {
    // A cache folder that cannot be written costs the copy, never the install: the archive then
    // streams to the system's temporary folder and is unlinked once open, so nothing stays.
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    // The write check is reached only once the folder is known to exist; either failure selects
    // the temporary folder.
    const bool cached = !ec && platform::may_write(target.parent_path());
    std::filesystem::path file = target;
    if (!cached) {
        std::error_code tmp_ec;
        const auto tmp = std::filesystem::temp_directory_path(tmp_ec);
        if (tmp_ec) return std::unexpected(PackwizError::io(target.parent_path(), tmp_ec));
        // Process id and clock reading keep downloads of the same archive by other processes or
        // calls from sharing one temporary name.
        file = tmp / platform::path_from_text(
                         fmt::format("vexora-pack-{}-{}-{}", platform::current_process_id(),
                                     std::chrono::steady_clock::now().time_since_epoch().count(),
                                     platform::path_text(target.filename())));
    }
    PackDownload download = modrinth_download(url);
    download.file = file;
    download.digests = std::move(digests);
    download.keep_open = true;
    auto got = pack_download(client.web_client, download, {client.pause, stop, on_progress});
    // Comes after the download has opened the file and before the error check, so a failed
    // download is cleaned up too. The result in ec is not read: a leftover temporary file does not
    // fail the call.
    if (!cached) std::filesystem::remove(file, ec);
    if (!got) return std::unexpected(std::move(got.error()));
    // Turns a success without a handle into an error, so a caller that gets a value can read from
    // it without a null check.
    if (!got->open) return std::unexpected(PackwizError::other("download -> no open file"));
    return std::move(got->open);
}

std::expected<void, std::string> verify_download_hash(const ResolvedVersion& version,
                                                      std::string_view bytes) {
    std::string_view format;
    std::string_view expected;
    // One hash decides: when a SHA-512 is present and differs, a matching SHA-1 is not consulted.
    if (version.sha512 && !version.sha512->empty()) {
        format = "sha512";
        expected = *version.sha512;
    } else if (version.sha1 && !version.sha1->empty()) {
        format = "sha1";
        expected = *version.sha1;
    } else {
        // Without a hash to compare, the bytes are accepted unread.
        return {};
    }
    if (same_digest(hash_hex(format, bytes), expected)) return {};
    return std::unexpected(std::string("hash mismatch (corrupt download)"));
}

}  // namespace modplatform
