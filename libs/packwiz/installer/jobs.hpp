#pragma once
// The installer's per-file work on the worker pool: whether a planned file must be fetched,
// fetching and reading a metafile, and downloading, verifying and placing one file. Each job
// turns every failure into its item's result; the three pools hand the results back in input
// order.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/client/http_client.hpp"
#include "modplatform/client/pacer.hpp"
#include "modplatform/client/pack_download.hpp"
#include "modplatform/client/pack_progress.hpp"
#include "modplatform/error/pack_error.hpp"
#include "modplatform/pool/run_pack_parallel.hpp"
#include "packwiz/formats/metafile.hpp"
#include "packwiz/installer/install_request.hpp"
#include "packwiz/state/manifest.hpp"
#include "runtime/progress.hpp"

namespace packwiz {

// Digests ------------------------------------------------------------------------------------

// A digest a pack gives for something it names.
struct PackDigest {
    std::string hash;
    std::string format;  // the effective hash-format
};

// Not empty, under "sha1", "sha256" or "sha512" (exactly): the digests that are checked.
bool is_verifiable_digest(std::string_view hash, std::string_view format);

// Checks `bytes` against `digest`, the hashes compared without regard to ASCII case. An
// unverifiable digest passes unless `required` (the pack's signature was verified, so every
// digest below it must hold). HashMismatch for `path` otherwise: expected the hash as given,
// got hash_hex of the bytes under the digest's format.
modplatform::PackResult<void> check_pack_digest(std::string_view path, const PackDigest& digest,
                                                std::string_view bytes, bool required);

// Existence check ----------------------------------------------------------------------------

// Whether `file` must be fetched: always when nothing can be read at game_dir/path; never when
// it exists and is marked preserve; otherwise with `force`, or unless the previous state
// records the path with a hash that is not empty and equals the planned one byte for byte.
// Reads one file's metadata, never its content.
bool job_check_existing(const PlannedFile& file, const std::filesystem::path& game_dir,
                        const Manifest& previous, bool force);

struct CheckContext {
    const InstallRequest& request;  // its game_dir
    const Manifest& previous;
    bool force = false;
};

// One answer per planned file, in plan order (true: download it). Every file is checked: a
// stop does not cut the checks short.
modplatform::PackResult<std::vector<bool>> check_existing_parallel(
    std::span<const PlannedFile> files, std::size_t concurrency, const CheckContext& context);

// Metafiles ----------------------------------------------------------------------------------

// The MetaFile at `index_path` (as index.toml lists it) below `base`, the folder of pack.toml.
// A path that fails platform::check_relative_path is Other "unsafe path in pack: {}" and is not
// fetched. With `digest` (a signed pack) the fetched bytes must match it (check_pack_digest,
// required) or the result is HashMismatch for the index path. A fetch failure is the fetch's
// error; a text that does not read is Parse with the index path.
modplatform::PackResult<MetaFile> job_fetch_metafile(
    const modplatform::PackwizClient& client, std::string_view base, std::string_view index_path,
    const std::optional<PackDigest>& digest = std::nullopt);

struct MetafileItem {
    std::string path;  // as index.toml lists it
    // The entry's hash and effective hash-format, given only when they must be checked.
    std::optional<PackDigest> digest;
};

struct MetafileContext {
    const modplatform::PackwizClient& client;
    std::string base;  // url_base_dir of the pack location
};

// job_fetch_metafile for every item, one result per item in input order. No cancel, no
// progress; an empty list returns at once.
modplatform::PackResult<std::vector<modplatform::PackResult<MetaFile>>> fetch_metafiles_parallel(
    std::span<const MetafileItem> items, std::size_t concurrency, const MetafileContext& context);

// The metafiles in input order, or the first error in input order, whichever finished first.
modplatform::PackResult<std::vector<MetaFile>> collect_metafile_results(
    std::vector<modplatform::PackResult<MetaFile>> results);

// Downloads ----------------------------------------------------------------------------------

struct DownloadOutcome {
    enum class Kind {
        Downloaded,
        Skipped,  // a stop was requested when the item was taken; nothing was fetched
        Failed,
    };
    Kind kind = Kind::Downloaded;
    std::string reason;  // Failed: why, as the install state records it

    static DownloadOutcome downloaded() { return {Kind::Downloaded, {}}; }
    static DownloadOutcome skipped() { return {Kind::Skipped, {}}; }
    static DownloadOutcome failed(std::string reason) { return {Kind::Failed, std::move(reason)}; }
    friend bool operator==(const DownloadOutcome&, const DownloadOutcome&) = default;
};

struct DownloadContext {
    const modplatform::PackwizClient& client;
    const InstallRequest& request;       // its game_dir; its pack_url decides file:// use
    std::span<const PlannedFile> files;  // the plan; items are positions in it
    // The pack's signature was verified: a file without a verifiable digest is not written.
    bool require_digests = false;
    modplatform::Pause pause = modplatform::thread_pause();  // the waits between attempts
    // A web file's body beyond this fails as it arrives ("GET {url} -> the body exceeds ...").
    std::uint64_t file_limit = modplatform::kLargestPackFile;
};

// Downloads files[index], verifies it and places it at game_dir/path through a sibling
// "<name>.part.<pid>.<n>" renamed over the target: a web file through the download engine,
// its digest checked as bytes arrive. Skipped when a stop is already requested.
// Up to 3 attempts with pauses of 400 and 800 ms; the stop is checked before each attempt and
// each body chunk ("the operation was cancelled"). Failure reasons: a Network error's text
// alone ("GET {url} -> 503 Service Unavailable"), "hash mismatch", "unverifiable hash" (under
// require_digests), "unsafe path", "local file in a web pack" (a file:// url when the pack
// was not read from file://), or another error's display text.
DownloadOutcome job_download_file(const DownloadContext& context, std::size_t index,
                                  const runtime::StopToken& stop);

// job_download_file for every position of `indices`, one outcome per position in input order.
// On the calling thread, as each file finishes: progress {"Downloading {file name}", k
// finished so far, indices.size(), phase 2}. Every job sees `stop`.
modplatform::PackResult<std::vector<DownloadOutcome>> download_files_parallel(
    std::span<const std::size_t> indices, std::size_t concurrency, const runtime::StopToken& stop,
    const DownloadContext& context,
    const runtime::ProgressSink<modplatform::PackProgress>& progress);

}  // namespace packwiz
